// Restoring a saved game: the input is a save body, restored into a small
// running game (its logic, objects with an agile character and a bird among
// them, inventories, notepads, path nodes, birds' positions and a box
// puzzle with a logic object keeping its state) as the load screen's
// restore does. Every read must stay inside the body; a body is
// either restored or refused with a code. A restored game then runs a logic
// step and is saved again, as a player would. No body may make a fatal
// report, in the restore or in what follows a taken one: that would end the
// game.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/MusicStateBuilder.h"
#include "tests/support/SaveGameWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveOverridePoses.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// The world of every run and seed: eight objects, six of them placed: the
// player, the partner and an agile character (their tables
// "ZORActorAgile" and "VerticalWallData" in their graphic objects' records,
// the player's "ZORActorAgilePlayer", and their typed parts'
// "ZORLogicObjectActor" and "ZORLogicObjectActorPlayer"), a prop with
// several positions (its table "ZORLogicObjectPropMultiPosition"), a prop
// and a bird (its tables "ZORLogicObjectActorBird" and "ZORActorBird");
// the box puzzle "GRID_yard" of the set, 2 x 2 cells with a box of two on
// its first (the game's header keys then come with every save), and the
// last unplaced object keeps that puzzle's state across set changes
// ("box_state", type 32).
SaveGameWorld* MakeWorld() {
  auto* world = new SaveGameWorld(8, 6, 3, 1, true, 1, 1);
  world->AddBoxPuzzle();
  return world;
}

// The sum of the puzzle's cells: never more than its box objects.
std::uint64_t BoxesOnCells(const ZORBoxPuzzleInstance& puzzle) {
  std::uint64_t boxes = 0;
  for (std::uint32_t i = 0; i < puzzle.GetNumCells(); ++i) boxes += puzzle.GetGridState()[i];
  return boxes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > ZOR_MAX_SAVE_BODY_SIZE) return 0;
  SetThrowingFuzzReporter();
  // One world for the whole run (the logic is one at a time); each restore
  // starts from a restarted logic.
  static SaveGameWorld* world = MakeWorld();
  try {
    world->ForgetSavedState();
    const XQSaveGameImage image(data, static_cast<std::uint32_t>(size));
    ZORSaveGameServices services;
    services.musicSystem = &world->Music();
    const std::int32_t result = ZORRestoreSaveGame(image, world->Logic(), 0, services);
    FuzzCheck(result >= 0);
    if (result == ZOR_RESTORE_OK) {
      world->Core().RunGameProcesses();
      FuzzCheck(ZORWriteSaveGame(world->Logic(), services) != nullptr);
    }
    const ZORBoxPuzzleInstance& puzzle = *world->Objects().GetBoxPuzzleManager().GetPuzzle(0);
    FuzzCheck(BoxesOnCells(puzzle) <= puzzle.GetNumBoxes());
    // A refused restore may leave the names of the saved section pushed for
    // a set switch that never came; the game's restart drops them, and so
    // does this one.
    world->Core().ClearForcedParameters();
  } catch (const QyFatalException& e) {
    std::fprintf(stderr, "fatal report: %s\n", e.what());
    std::abort();
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<std::uint8_t> played;
  std::vector<std::uint8_t> quiet;
  std::vector<std::uint8_t> completed;
  {
    const std::unique_ptr<SaveGameWorld> world(MakeWorld());
    quiet = world->SaveBody();
    world->Play();
    world->Logic().WriteMemorySave();
    played = world->SaveBody();
  }
  {
    // The game core's header keys with the completion flags set, and its
    // "LOGICCOR" record.
    const std::unique_ptr<SaveGameWorld> world(MakeWorld());
    world->Logic().SetGameCompleted(true);
    world->Logic().SetSpecialCompletedSave(true);
    completed = world->SaveBody();
  }
  std::vector<std::uint8_t> notepads;
  {
    // Both notepads with entries, each with the external notepad "letters".
    const std::unique_ptr<SaveGameWorld> world(MakeWorld());
    world->Play();
    ZORNotepadManager& manager = *world->Logic().GetNotepadManager();
    manager.FindNotepad("diary")->AddExternalEntry(12, "letters");
    manager.FindNotepad("clues")->AddEntry(31);
    manager.FindNotepad("clues")->AddExternalEntry(11, "letters");
    notepads = world->SaveBody();
  }
  // The puzzle's box moved, the puzzle frozen and disabled; then saves of
  // a set whose puzzle does not fit this one: more boxes on its cells than
  // it has, another number of cells, and a puzzle it lacks.
  std::vector<std::uint8_t> boxMoved;
  std::vector<std::uint8_t> boxOverFull;
  std::vector<std::uint8_t> boxOtherCells;
  std::vector<std::uint8_t> boxUnknown;
  {
    const std::unique_ptr<SaveGameWorld> world(MakeWorld());
    ZORBoxPuzzleInstance& yard = *world->Objects().GetBoxPuzzleManager().GetPuzzle(0);
    yard.GetGridState()[0] = 0;
    yard.GetGridState()[1] = 1;
    yard.PlaceBoxes();
    yard.SetEnabled(false);
    yard.m_isFrozen = 1;
    boxMoved = world->SaveBody();
    yard.GetGridState()[0] = 2;
    boxOverFull = world->SaveBody();
  }
  {
    const std::unique_ptr<SaveGameWorld> world(new SaveGameWorld(8, 6, 3, 1, true, 1, 1));
    world->AddBoxPuzzle("GRID_yard", 3);
    boxOtherCells = world->SaveBody();
  }
  // The object's state of the puzzle: one that fits (moved, as leaving the
  // set stores it), then ones that do not: more boxes than the puzzle has,
  // another number of cells, a letter, none.
  std::vector<FuzzSeed> boxStates;
  for (const auto& [name, state] :
       {std::pair{"box_state_moved", "0110"}, std::pair{"box_state_over_full", "0310"},
        std::pair{"box_state_other_cells", "01000"}, std::pair{"box_state_letter", "01x0"},
        std::pair{"box_state_empty", ""}}) {
    const std::unique_ptr<SaveGameWorld> world(MakeWorld());
    world->SetBoxState(state);
    boxStates.push_back({name, world->SaveBody()});
  }
  {
    const std::unique_ptr<SaveGameWorld> world(MakeWorld());
    world->AddBoxPuzzle("GRID_dock");
    boxUnknown = world->SaveBody();
  }
  SaveImageBuilder withoutObjects = SaveImageBuilder::Parse(played);
  withoutObjects.Remove("LOB_____", 11).Remove("PROCESS_", 12);
  // The current music with gain evaluators: one of each kind, then ones
  // that follow an object and a location tag the game does not have.
  auto withMusic = [&played](const MusicStateBuilder& music) {
    SaveImageBuilder image = SaveImageBuilder::Parse(played);
    image.Remove("MUSIC___").Add("MUSIC___", music.Bytes());
    return image.Build();
  };
  MusicStateBuilder everyKind("chase", 0);
  everyKind.Evaluator(0, 0, 0, 0.5f, "lever", 1, 0.0f, 4.0f)
      .Evaluator(1, 0, 1, 0.5f, "LOCT_door", 1, 0.0f, 4.0f)
      .Evaluator(2, 0, 2, 1.0f, "", 1)
      .Evaluator(3, 9, 3, 0.75f);
  MusicStateBuilder missingTargets("chase", 0);
  missingTargets.Evaluator(0, 1, 0, 0.5f, "no_such_object", 1, 0.0f, 4.0f)
      .Evaluator(1, 1, 1, 0.5f, "LOCT_no_such_tag", 1, 0.0f, 4.0f);
  std::vector<FuzzSeed> seeds = {
      {"played", played},
      {"quiet", quiet},
      {"completed", completed},
      {"notepads", notepads},
      {"partial", withoutObjects.Build()},
      {"music_every_evaluator_kind", withMusic(everyKind)},
      {"music_missing_targets", withMusic(missingTargets)},
      {"version_19", SaveImageBuilder(19).Add("NDS_SAVE", {1}).Build()},
      {"box_moved", boxMoved},
      {"box_over_full", boxOverFull},
      {"box_other_cells", boxOtherCells},
      {"box_unknown_puzzle", boxUnknown},
      {"pose_of_a_missing_object", SaveWithOverridePose(played, "no_such_object", "sit")},
  };
  seeds.insert(seeds.end(), boxStates.begin(), boxStates.end());
  return seeds;
}
