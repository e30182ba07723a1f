#pragma once
// A sets-level logic module and core over in-memory logic files and a
// recording object manager, for tests and benchmarks of set changes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/MemoryLogic.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"

/// An object manager whose sets are images held in memory by full URL; it
/// records the loads (full URL, base URL), unloads and flushes asked of it.
class RecordingObjectManagerForSets : public XQObjectManagerForSets {
 public:
  void LoadSet(const char* fullURL, const char* baseURL) override;
  void UnloadSet() override;
  void Flush() override {
    calls.push_back("Flush");
    XQObjectManagerForSets::Flush();
  }

  std::map<std::string, std::vector<std::uint8_t>> sets;
  /// "LoadSet FULL BASE", "UnloadSet", "Flush" in order.
  std::vector<std::string> calls;
};

/// A sets-level core whose data files are `MemoryLogicFiles` and whose paths
/// are "models/SET", "textures/SET" and "sets/SET" (objects: see below); it
/// records the chapter
/// or set changes carried out and requested.
class MemorySetsCore : public XQLogicForChaptersForSetsCore, public MemoryLogicFiles {
 public:
  using XQLogicForChaptersForSetsCore::XQLogicForChaptersForSetsCore;

  XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) override;
  XQFile* GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                     const char* extension) override;
  /// Records the mode; with a set, chapter and section pushed as forced
  /// parameters it carries the change out as the game does, in the sets
  /// level's order.
  void ChangeChapterOrSet(std::int32_t mode) override;
  void RequestChapterOrSetChange(std::int32_t mode) override { requests.push_back(mode); }
  /// The sets level's objects; a positioned type with one of the game's kind
  /// bits (0x1E0000) gets the sets level's positioned part and keeps its type.
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  std::string ConstructPathToModelData(const char* setName) override {
    return std::string("models/") + setName;
  }
  std::string ConstructPathToModelTextureData(const char* setName) override {
    return std::string("textures/") + setName;
  }
  std::string ConstructURLSetData(const char* setName) override { return std::string("sets/") + setName; }
  /// "section/NAME.dff" (or "global/...") and "section/tex" (or "global/tex").
  std::string ConstructURLObjectData(const char* objectName, std::int32_t fromSection) override {
    return std::string(fromSection ? "section/" : "global/") + objectName + ".dff";
  }
  std::string ConstructPathToObjectTextureData(const char*, std::int32_t fromSection) override {
    return fromSection ? "section/tex" : "global/tex";
  }

  std::vector<std::int32_t> changes;
  std::vector<std::int32_t> requests;
};

/// A framework platform (`LogicTestPlatform`) that has a loader.
class SetsTestPlatform : public LogicTestPlatform {
 public:
  SetsTestPlatform();
};

/// A sets-level module with a `MemorySetsCore` over its own recording object
/// manager, initialised and current for its lifetime. One at a time.
class MemorySetsLogic : public XQLogicForChaptersForSets {
 public:
  MemorySetsLogic();
  /// The core (and its objects, which leave the manager) goes before the
  /// manager it uses.
  ~MemorySetsLogic() override {
    delete m_ptrCore;
    m_ptrCore = nullptr;
  }
  MemorySetsCore& Core() { return *static_cast<MemorySetsCore*>(m_ptrCore); }
  RecordingObjectManagerForSets& Manager() { return m_manager; }
  /// A new, empty save header store, as a save or restore has it.
  XQNamedDataStore* OpenSaveHeader();

 private:
  // The module keeps its address from construction on; it is used only later.
  RecordingObjectManagerForSets m_manager;
};
