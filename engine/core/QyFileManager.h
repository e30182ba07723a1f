#pragma once
// The engine's one place for opening files by name.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

class QyFile;
class QyPcDiskFile;

/// Priority of the file manager: the first manager to come up.
inline constexpr std::int32_t QY_FILE_MANAGER_PRIORITY = -999;

/// Opens files by name: from the packs of the pack-file manager (when there is
/// one) first, then, while loose
/// files are allowed, from the disk.
///
/// Every name is first rewritten against the application's base paths (see
/// `QyApp::GetBasePath`): every occurrence of base path 1 is removed (letter
/// case ignored), then the text is cut to begin at the first occurrence of base
/// path 2 (letter case ignored, also inside a longer word). The pack key is
/// base path 1 + "/" + that text; the disk path is that text, relative to the
/// working folder. On disk '\' becomes '/' and each component is matched
/// ignoring the case of ASCII letters, since the data were made on a
/// case-insensitive file system.
///
/// The application's file access options steer the disk: bit 0 (1) fixes the
/// data root, so a disk open is not retried with the name as passed in; bit 1
/// (2) allows loose files. Failures give a null result or false, without a
/// message. Main thread only.
class QyFileManager : public QyManagerBase {
 public:
  QyFileManager();
  ~QyFileManager() override;

  /// The file manager; a fatal error when none exists.
  static QyFileManager& Get();
  /// The file manager, or null.
  static QyFileManager* Find() { return ms_pInstance; }

  /// The packed file of the name's pack key, else, when `allowDisk` is set or
  /// loose files are allowed, the disk file opened for reading; null when
  /// neither opens. The caller owns the file.
  QyFile* OpenFile(const char* name, bool allowDisk);

  /// The disk file created for writing (an existing file is emptied), or null.
  /// The caller owns it.
  QyPcDiskFile* CreateDiskFile(const char* name);

  /// True when a pack holds the name's pack key; otherwise, while loose files
  /// are allowed, when the disk path exists as a file or folder, or (unless
  /// the data root is fixed) the name as passed in does.
  bool FileExists(const char* name);

 private:
  // The disk open behind every open: the disk path of `name`, then, unless the
  // data root is fixed, `name` as passed in. Null when neither opens.
  static QyPcDiskFile* OpenDiskFile(const char* name, bool forWriting);

  static QyFileManager* ms_pInstance;
};
