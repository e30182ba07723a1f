#pragma once
// The list of registered packs, and the lookup of file names in them.

#include "engine/common/QyString.h"

class QyFile;
class QyPackFile;
class QyPackedFile;

/// Keeps the registered packs, the most recently registered first, and opens
/// files out of them: a pack registered later hides a file of the same name
/// in a pack registered earlier. Registration and shutdown happen on the main
/// thread while no other thread reads packs.
class QyPackFileManager {
 public:
  /// Manager priority: brought up right after the file manager (-999).
  static constexpr int kPriority = -998;

  QyPackFileManager();
  /// Lets go of every pack that is still registered.
  ~QyPackFileManager();
  QyPackFileManager(const QyPackFileManager&) = delete;
  QyPackFileManager& operator=(const QyPackFileManager&) = delete;

  /// Nothing to do; 1.
  int Init();
  /// Lets go of every pack: each is deleted with its file and directory, at
  /// once or, while packed files are still open on it, when the last closes.
  int Shutdown();

  /// Reads the directory of an open pack and registers it in front of the
  /// others; the pack then owns the file. Null on failure, when the file
  /// stays with the caller.
  QyPackFile* AddPack(const QyString& name, QyFile* file);
  /// A new packed file from the first pack (latest registered first) holding
  /// the name, or null. The caller owns it.
  QyPackedFile* OpenFile(const char* name);

  /// The most recently registered pack, or null; the others follow through
  /// `GetNextPack`.
  QyPackFile* GetFirstPack() const { return m_head; }
  static QyPackFile* GetNextPack(const QyPackFile* pack);

 private:
  QyPackFile* m_head = nullptr;
};
