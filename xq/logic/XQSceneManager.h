#pragma once
// The stored scenes of a chapter and the eight slots that run them.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "xq/logic/XQSceneEntry.h"

class XQLogicCore;
class XQLogicObject;
class XQSaveGameChunkHeader;
class XQSaveGameChunkWriter;

/// Scenes that run at once, one per scene process.
inline constexpr std::uint32_t MAX_CONCURRENT_SCENES = 8;
/// Characters of the name area per stored scene.
inline constexpr std::uint32_t XQ_SCENE_NAME_AREA_PER_SCENE = 256;

/// Owned by the chapter core: the compiled code of every stored scene (back
/// to back in one code area, names in one name area) and the eight scene
/// entries, bound to the scene processes. One at a time: the constructor
/// asserts "!ms_ptrLogicCore" and "ptrLogicCore"; the destructor takes every
/// scene's code away from its process (nothing is left running on freed
/// code) and clears the core.
///
/// Save record, 964 bytes, little-endian: 8 entry records of 120 bytes, then
/// int32 the number of bound entries. Entry record: 0 int32 stored-scene
/// index (-1 none), 4 int32 process id, 8 8 bookings of {int32 string-table
/// offset of the object name, int32 booking value, int32 state}, 104 uint32
/// booking count, 108 int32 0, 112 int32 active, 116 int32 1 when the
/// process had code. Unused bookings and entries are zero.
class XQSceneManager {
 public:
  static constexpr std::size_t kRecordSize = MAX_CONCURRENT_SCENES * XQSceneEntry::kRecordSize + 4;

  explicit XQSceneManager(XQLogicCore* ptrLogicCore);
  ~XQSceneManager();
  XQSceneManager(const XQSceneManager&) = delete;
  XQSceneManager& operator=(const XQSceneManager&) = delete;

  /// New zeroed header array, code area ("m_sceneArray") and name area of 256
  /// characters per scene ("m_sceneNames"); the old scenes are cleared.
  void AllocateStoredScenes(std::uint32_t numScenes, std::uint32_t codeBytes);
  /// Starts a stored scene: where its code is to be written (the code write
  /// position). Asserts "sceneName", "strlen( sceneName ) > 0",
  /// "m_numStoredScenes < m_numStoredSceneSlots" and, before copying the
  /// name, "m_sceneNamesNextWritePos <= m_sizeSceneNames"; null when one fails.
  unsigned char* AddStoredScene(const char* sceneName);
  /// The room left in the code area.
  std::uint32_t GetStoredSceneRoom() const { return m_sizeSceneArray - m_sceneArrayNextWritePos; }
  /// Records the length of the scene just added, advances the code write
  /// position ("m_sceneArrayNextWritePos <= m_sizeSceneArray") and counts the
  /// scene. Nothing is counted when the code does not fit.
  void SetStoredSceneLength(std::uint32_t bytes);
  /// Frees the three areas and resets every entry (no "scene_status" change).
  void ClearStoredScenes();

  /// Index -1 gives null; other indices assert "idx < m_numStoredScenes".
  const XQStoredSceneHeader* GetStoredScene(std::int32_t idx) const;
  /// Null gives -1; the header must lie in the array.
  std::int32_t GetStoredSceneIndex(const XQStoredSceneHeader* header) const;
  std::uint32_t GetNumStoredScenes() const { return m_numStoredScenes; }
  /// The stored scene whose code holds the address, or -1.
  std::int32_t FindStoredSceneOfCode(const void* bytes) const;

  /// Binds the next entry to a scene process's logic object and tells its
  /// typed part the entry. Asserts "ptrLOB", "m_numSceneEntriesInitialised <
  /// MAX_CONCURRENT_SCENES" and "ptrLOB->GetType() == XQ_LFC_TYPE_SCENE_MANAGER".
  void InitSceneEntry(XQLogicObject* ptrLOB);
  /// Takes every entry's scene away (as `XQSceneEntry::Reset`) and unbinds
  /// it, so the scene processes can be made again and bound anew.
  void UnbindSceneEntries();

  /// 1 when started, 0 when a scene of that name already runs. Fatal: no free
  /// entry, no stored scene of that name (ignoring case).
  std::int32_t StartScene(const char* name);
  void StopScene(const char* name);
  void StopAllScenes();
  /// Finishes every active entry whose process no longer has code.
  void Update();
  /// The entry running the scene, or -1.
  std::int32_t FindSceneEntryByName(const char* name) const;
  /// The name of a running scene that has the object booked with a state
  /// other than 0; null when none.
  const char* FindSceneOfObject(const char* objectName) const;

  /// Writes the 964-byte record.
  void SaveSceneEntries(unsigned char* record, XQSaveGameChunkWriter& chunk) const;
  /// Reads the record (`size` bytes at `record`; fewer than 964 is refused).
  /// False for an entry count above 8 (nothing changed) or at the first
  /// entry that `XQSceneEntry::Load` refuses, with the entries before it
  /// loaded.
  bool LoadSceneEntries(const unsigned char* record, std::size_t size, const XQSaveGameChunkHeader& chunk);

  XQSceneEntry& GetSceneEntry(std::uint32_t i) { return m_sceneEntries[i]; }
  const XQSceneEntry& GetSceneEntry(std::uint32_t i) const { return m_sceneEntries[i]; }
  std::uint32_t GetNumSceneEntriesInitialised() const { return m_numSceneEntriesInitialised; }
  const unsigned char* GetSceneArray() const { return m_sceneArray.get(); }
  std::uint32_t GetSceneArrayUsed() const { return m_sceneArrayNextWritePos; }

  /// The logic core. Asserts "ms_ptrLogicCore".
  static XQLogicCore* GetLogicCore();

 private:
  std::unique_ptr<XQStoredSceneHeader[]> m_sceneHeaders;
  std::uint32_t m_numStoredSceneSlots = 0;
  std::uint32_t m_numStoredScenes = 0;
  std::unique_ptr<unsigned char[]> m_sceneArray;
  std::uint32_t m_sizeSceneArray = 0;
  std::uint32_t m_sceneArrayNextWritePos = 0;
  std::unique_ptr<char[]> m_sceneNames;
  std::uint32_t m_sizeSceneNames = 0;
  std::uint32_t m_sceneNamesNextWritePos = 0;
  XQSceneEntry m_sceneEntries[MAX_CONCURRENT_SCENES];
  std::uint32_t m_numSceneEntriesInitialised = 0;

  static XQLogicCore* ms_ptrLogicCore;
};
