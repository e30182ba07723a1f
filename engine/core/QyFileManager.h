#pragma once
// The engine's one place for opening files by name and loading data packages.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyFileThread.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefFileHandle;
class QyDefFileNode;
class QyDefNode;
class QyFile;
class QyPcDiskFile;
class QyTextFile;

/// Priority of the file manager: the first manager to come up.
inline constexpr std::int32_t QY_FILE_MANAGER_PRIORITY = -999;

/// Bit of a load request's flags that asks for the package's scene
/// definitions to be instanced.
inline constexpr std::uint32_t QY_LOAD_INSTANCE_SCENES = 0x4;

/// Opens files by name and loads data packages.
///
/// Opening: from the packs of the pack-file manager (when there is one)
/// first, then, while loose files are allowed, from the disk. Every name is
/// first rewritten against the application's base paths (see
/// `QyApp::GetBasePath`): every occurrence of base path 1 is removed (letter
/// case ignored), then the text is cut to begin at the first occurrence of
/// base path 2 (letter case ignored, also inside a longer word). The pack key
/// is base path 1 + "/" + that text; the disk path is that text, relative to
/// the working folder. On disk '\' becomes '/' and each component is matched
/// ignoring the case of ASCII letters, since the data were made on a
/// case-insensitive file system. The application's file access options steer
/// the disk: bit 0 (1) fixes the data root, so a disk open is not retried
/// with the name as passed in; bit 1 (2) allows loose files.
///
/// Loading: `LoadFile` routes project (".Qvp") and workspace (".Qvw") names
/// to their managers and loads everything else as a data package (name +
/// ".Qpc", see `QyDefFileNode`), synchronously on the calling thread. Every
/// loaded package stays in the manager's definition list, so a second request
/// by the same name (letter case ignored) answers the package already loaded.
///
/// Failures give a null result or false, without a message. Main thread only:
/// one load runs at a time (the file being loaded is a single field).
class QyFileManager : public QyManagerBase {
 public:
  /// Copies the class identity from the class's descriptor; priority -999.
  /// The first file manager made becomes the one `Get` answers.
  QyFileManager();
  ~QyFileManager() override;

  /// The file manager; a fatal error when none exists.
  static QyFileManager& Get();
  /// The file manager, or null.
  static QyFileManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyFileManager);

  /// Names the manager "QyFileManager", lists the `QyDefFileNode` class (so
  /// package roots are found by tag) and sets the class's editor icon; 1.
  int Init() override;
  /// Detaches every loaded package that only the definition list and the
  /// package's own block hold (reference count exactly 2), then clears the
  /// name.
  void Shutdown() override;

  // --- Opening files
  // ---------------------------------------------------------------

  /// The packed file of the name's pack key, else, when `allowDisk` is set or
  /// loose files are allowed, the disk file opened for reading; null when
  /// neither opens. The caller owns the file.
  QyFile* OpenFile(const char* name, bool allowDisk);

  /// `OpenFile` wrapped for line-end conversion (style 0), or null. The
  /// caller owns the file.
  QyTextFile* OpenTextFile(const char* name, bool allowDisk);

  /// `OpenFile` with loose files allowed for this one call; the access
  /// options are left as they were.
  QyFile* OpenWithDiskAccess(const char* name);

  /// The disk file created for writing (an existing file is emptied), or null.
  /// The caller owns it.
  QyPcDiskFile* CreateDiskFile(const char* name);

  /// True when a pack holds the name's pack key; otherwise, while loose files
  /// are allowed, when the disk path exists as a file or folder, or (unless
  /// the data root is fixed) the name as passed in does.
  bool FileExists(const char* name);

  /// The disk path under which the name opens for reading (its disk path, or
  /// unless the data root is fixed the name as passed in, spelled as on
  /// disk), or the empty text. Packs are not asked.
  QyString GetExistingPath(const char* name);

  // --- Data packages
  // ---------------------------------------------------------------

  /// Loads a data file by name:
  /// - a name whose extension (from its last '.') is ".QVP" in any letter
  ///   case goes to `QyProjectManager::LoadByName`, ".QVW" to
  ///   `QyWorkspaceManager::Load`;
  /// - a package already loaded by that name (letter case ignored) is
  ///   answered again, and nothing else happens (nothing is instanced, the
  ///   instance handle is left alone);
  /// - otherwise the package `name` + ".Qpc" is loaded at once
  ///   (`OnThreadCallback`): `flags` are ORed into its load flags, and with
  ///   `QY_LOAD_INSTANCE_SCENES` its scene definitions are instanced under
  ///   `window` (as scene roots) or else under `parent` (as first children),
  ///   the last instance written to `instance` when given.
  /// Returns the definition (no reference for the caller: the package lives
  /// on in the definition list), or null. The window and parent handles are
  /// let go before returning.
  QyDefNode* LoadFile(const char* name, std::uint32_t flags, QyNodePtr window, QyNodePtr parent,
                      QyNodePtr* instance);

  /// Loads the package that a request names; the result is stored in the
  /// request (null on any failure, with nothing of the package kept). A name
  /// over `MAX_PACKAGE_NAME` characters is refused.
  void OnThreadCallback(QyDefFileHandle& request);

  /// The extension of data packages, ".Qpc".
  static QyString GetDataExtension();

  /// Longest package name (without its extension) that a load accepts: the
  /// name and ".Qpc" fill a 512-byte buffer.
  static constexpr std::uint32_t MAX_PACKAGE_NAME = 507;

  /// The package being loaded, from the moment its version is accepted until
  /// its load ends; null otherwise. Definition builders that refer to other
  /// chunks of the same package read it.
  QyDefFileNode* GetLoadingFile() const { return m_pLoadingFile; }

  /// The loader thread object; no thread is ever started for it.
  QyFileThread& GetThread() { return m_Thread; }

 private:
  // The disk open behind every open: the disk path of `name`, then, unless the
  // data root is fixed, `name` as passed in. Null when neither opens; `path`
  // (when given) receives the path that opened.
  static QyPcDiskFile* OpenDiskFile(const char* name, bool forWriting, QyString* path = nullptr);

  static QyFileManager* ms_pInstance;

  QyNodePtr m_ptrNode;
  QyDefFileNode* m_pLoadingFile = nullptr;
  QyFileThread m_Thread;
};
