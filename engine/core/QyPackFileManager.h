#pragma once
// The list of registered packs, and the lookup of file names in them.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyManagerBase.h"

class QyFile;
class QyPackFile;
class QyPackedFile;

/// Priority of the pack-file manager: right after the file manager (-999),
/// before every other manager.
inline constexpr std::int32_t QY_PACK_FILE_MANAGER_PRIORITY = -998;

/// Keeps the registered packs, the most recently registered first, and opens
/// files out of them: a pack registered later hides a file of the same name
/// in a pack registered earlier. It registers no node classes. Registration
/// and shutdown happen on the main thread while no other thread reads packs;
/// opening and reading packed files is safe from any thread.
class QyPackFileManager : public QyManagerBase {
 public:
  QyPackFileManager();
  /// Lets go of every pack that is still registered.
  ~QyPackFileManager() override;

  /// The pack-file manager; a fatal error when none exists.
  static QyPackFileManager& Get();
  /// The pack-file manager, or null.
  static QyPackFileManager* Find() { return ms_pInstance; }

  /// Nothing to do; 1.
  int Init() override;
  /// Lets go of every pack: each is deleted with its file and directory, at
  /// once or, while packed files are still open on it, when the last closes.
  void Shutdown() override;

  /// Reads the directory of an open pack and registers it in front of the
  /// others; the pack then owns the file. Null on failure, when the file
  /// stays with the caller.
  QyPackFile* AddPack(const QyString& name, QyFile* file);
  /// A new packed file from the first pack (latest registered first) holding
  /// the name, or null. The caller owns it.
  QyPackedFile* OpenFile(const char* name);

  /// The most recently registered pack, or null; the others follow through
  /// `GetNextPack`.
  QyPackFile* GetFirstPack() const { return m_pHead; }
  static QyPackFile* GetNextPack(const QyPackFile* pack);

 private:
  void ReleasePacks();

  static QyPackFileManager* ms_pInstance;
  QyPackFile* m_pHead = nullptr;
};
