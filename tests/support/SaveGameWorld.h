#pragma once
// A running game in miniature for saved-game tests, fuzzing and benchmarks:
// the game's logic and core with compulsory processes and a list of game
// objects (some positioned), a saved state-variable scope, inventories,
// notepads, path nodes and birds, and a music system that may be playing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "tests/support/MemoryLogic.h"
#include "xq/audio/XQAudioMusicSystem.h"

/// The game's core with a section and an object list of its own: the save
/// header holds the section name (the chapter and set headers have tests of
/// their own) and, with `gameHeaderKeys`, the game's keys after it (safe
/// locator, box puzzles, completion flags). The set switch of a restore
/// (mode 2) takes the pushed names and makes the object list when it is
/// empty, as loading the section does, and the music catalogue and notepad
/// data when the restore dropped them. Box puzzles go as in the game's set
/// switch: the logic objects' states stored (with a set loaded) and applied,
/// then, on a restore whose header holds override poses or box puzzles,
/// those restored.
class SaveGameCore : public ZORLogicCore {
 public:
  SaveGameCore(XQLogic* logic, std::uint32_t numObjects, std::uint32_t numPositioned,
               std::uint32_t numAgile = 0, std::uint32_t numMultiPosition = 0);

  // The plain core's header on purpose: the chapter and set levels' would
  // need a chapter started and a set loaded. The game's keys are checked
  // and restored when the header holds them.
  void SaveSectionName() override;
  void RestoreSectionName() override;
  bool IsRestorableHeader(XQNamedDataStore& header) const override;
  void ChangeChapterOrSet(std::int32_t mode) override;
  bool gameHeaderKeys = false;
  void RequestChapterOrSetChange(std::int32_t mode) override { requests.push_back(mode); }

  /// Makes the object list: "object_<id>", the first `numPositioned`
  /// positioned (the first `numAgile` of them agile actors, type 0xF0006,
  /// the next `numMultiPosition` props with several positions, type
  /// 0x21000E, the last `numBirds` birds, type 0x70021, the others props,
  /// type 0x21000C), the others of type 0. With `playerAndPartner` the first
  /// two agile actors are the player (type 0x1F000B) and the partner
  /// (0xF000A). The last `numBoxPuzzleObjects` unplaced ones keep a box
  /// puzzle's state (type 32).
  void MakeObjects();
  bool playerAndPartner = false;
  std::uint32_t numBoxPuzzleObjects = 0;
  /// The name of the game object with that id.
  static std::string ObjectName(std::uint32_t id);

  std::vector<std::int32_t> changes;
  std::vector<std::int32_t> requests;
  std::uint32_t numBirds = 0;

 private:
  std::uint32_t m_numObjects;
  std::uint32_t m_numPositioned;
  std::uint32_t m_numAgile;
  std::uint32_t m_numMultiPosition;
};

/// A music system whose current record is set by the test (none: silent).
class ScriptedMusicSystem : public XQAudioMusicSystem {
 public:
  ScriptedMusicSystem() : XQAudioMusicSystem(8) {}
  bool GetCurrentMusicState(unsigned char (&record)[kMusicStateSize]) override;
  /// The record while music plays; empty while none does.
  std::vector<unsigned char> playing;
};

/// The logic of the world, made over its core.
class SaveGameLogic : public ZORLogic {
 public:
  SaveGameLogic(XQObjectManagerForSets* objects, std::uint32_t numObjects, std::uint32_t numPositioned,
                std::uint32_t numAgile = 0, std::uint32_t numMultiPosition = 0)
      : ZORLogic(objects),
        m_numObjects(numObjects),
        m_numPositioned(numPositioned),
        m_numAgile(numAgile),
        m_numMultiPosition(numMultiPosition) {}

 protected:
  XQLogicCore* CreateCore() override {
    auto* core = new SaveGameCore(this, m_numObjects, m_numPositioned, m_numAgile, m_numMultiPosition);
    core->numBirds = numBirds;
    return core;
  }

 public:
  std::uint32_t numBirds = 0;

 private:
  std::uint32_t m_numObjects;
  std::uint32_t m_numPositioned;
  std::uint32_t m_numAgile;
  std::uint32_t m_numMultiPosition;
};

/// The world: one at a time (it holds the logic module).
class SaveGameWorld {
 public:
  /// The section "paris", the objects, a saved scope "global" with the
  /// variables below, the inventories "bag" (items "key", "map"; enabled)
  /// and "case" (item "coin"), the notepads "diary" and "clues", three path
  /// nodes "a", "b", "c" and birds' positions 5, -3 and 9.
  ///
  /// Scope "music" (not saved): the tracks "calm" (1 layer) and "chase" (2).
  /// Scope "notepad_data" (not saved): the text objects of the diary (five
  /// entries: 7, 3, 20, 21, 22), the clues (30, 31) and the external
  /// notepad "letters" (11, 12).
  ///
  /// Scope "global": booleans "inventory_bag_key", "inventory_bag_map",
  /// "inventory_case_coin", "watched_a", "watched_b"; each positioned
  /// object's block holds its place variables (an agile actor's also its
  /// model name, its own object name).
  /// The last `numBirds` positioned objects are birds, with the bird
  /// variables of `BirdVariableLines`. The last `numBoxPuzzleObjects`
  /// unplaced objects keep the state of the puzzle "GRID_yard" of
  /// `AddBoxPuzzle` (type 32; "box_puzzle_name" "yard", "box_state" "0000",
  /// which holds no "1" and so moves no box).
  SaveGameWorld(std::uint32_t numObjects = 4, std::uint32_t numPositioned = 2, std::uint32_t numAgile = 0,
                std::uint32_t numMultiPosition = 0, bool playerAndPartner = false, std::uint32_t numBirds = 0,
                std::uint32_t numBoxPuzzleObjects = 0);
  ~SaveGameWorld();

  SaveGameLogic& Logic() { return *m_logic; }
  SaveGameCore& Core() { return *static_cast<SaveGameCore*>(m_logic->GetZORCore()); }
  ZORObjectManagerForSets& Objects() { return m_objects; }
  ScriptedMusicSystem& Music() { return m_music; }

  /// Plays a little, so that the state differs from the start in every part
  /// a save keeps: object 10 watches "watched_a" and "watched_b" (which
  /// changed: pending), object 13 "watched_b" with its object event set;
  /// the bag holds "map" ("inventory_bag_map" set), "case" is enabled and "bag" not; the diary
  /// holds 7 and 3 and "letters" 11; node "b" costs 2.5; position 5 is
  /// disabled; object 11 stands at (1, 2, 3); object 12's re-entrant call
  /// state 1 is 42; the track "chase" plays (cue type 1, no evaluators).
  void Play();

  /// Gives the object manager a set with the camera volumes "CAMVOL_hall"
  /// and "CAMVOL_yard" (the first current) and the location tag
  /// "LOCT_bridge", as entering a set does; the forced camera volume can
  /// then name either volume, and the safe locator the tag.
  void LoadSet();

  /// Gives the object manager a box puzzle, as its set's grid record would:
  /// `rows` x 2 cells, one box on the first cell (of two box objects) and a
  /// fixed block on the last; saves then hold the game's header keys with
  /// the puzzles' states.
  ZORBoxPuzzleInstance& AddBoxPuzzle(const std::string& name = "GRID_yard", std::uint32_t rows = 2);
  /// The name of the first object that keeps a box puzzle's state (empty
  /// without one).
  std::string BoxPuzzleObjectName();
  /// Sets that object's "box_state".
  void SetBoxState(const std::string& state);

  /// Drops the saved scope, as the logic's restart does before a saved game
  /// is restored into it, and puts the box puzzles back as built.
  void ForgetSavedState();

  /// A valid save body of this world (written by `ZORWriteSaveGame`).
  std::vector<std::uint8_t> SaveBody();

 private:
  LogicTestPlatform m_platform;
  ZORObjectManagerForSets m_objects;
  ScriptedMusicSystem m_music;
  std::unique_ptr<SaveGameLogic> m_logic;
};
