// The hacking puzzle's re-trace of a full 10 x 12 grid (four start cells,
// both splitter kinds, every other holder a route cell, on the recording
// GUI) against a plain baseline in the same run: creating and destroying
// the same beam containers and strip controls alone. Before timing, both
// sides must make the same number of controls.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchCheck.h"
#include "game/puzzles/ZORHackingBeam.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Entry.h"
#include "tests/support/HackingLayoutWriter.h"
#include "tests/support/HackingPuzzleWorld.h"

namespace {

// Starts in column 0 of rows 1, 4, 7 and 10 facing right; a 180-degree
// splitter at (5, 1) and a 45-degree one at (5, 7), both facing right; route
// cells everywhere else.
HackingLayoutWriter FullGrid() {
  HackingLayoutWriter layout;
  for (std::int32_t y = 0; y < ZORHackingGrid::kHeight; ++y) {
    for (std::int32_t x = 0; x < ZORHackingGrid::kWidth; ++x) {
      std::int32_t type = 2;
      if (x == 0 && y % 3 == 1) type = 1;
      if (x == 5 && y == 1) type = 10;
      if (x == 5 && y == 7) type = 11;
      layout.Cell(x, y, type, 2);
    }
  }
  return layout;
}

struct Counts {
  std::int32_t containers = 0;
  std::int32_t strips = 0;
  bool operator==(const Counts& other) const {
    return containers == other.containers && strips == other.strips;
  }
};

void Count(const ZORHackingBeam* beam, Counts& counts) {
  if (!beam) return;
  ++counts.containers;
  counts.strips += static_cast<std::int32_t>(beam->GetContainer()->GetChildren().GetCount());
  Count(beam->GetLeft(), counts);
  Count(beam->GetRight(), counts);
}

struct PuzzleBench {
  PuzzleBench() {
    world.WriteLayout("full", FullGrid());
    world.Make().LoadPuzzle("full");
    BenchCheckEqual(world.Grid().GetNumItems(), 120, "cells on the grid");
    world.Grid().SetRunning();
    world.Grid().Update(0.0f);
    for (const auto& beam : world.Grid().GetBeams()) Count(beam.get(), traced);
    BenchCheck(traced.containers >= 4 && traced.strips >= 4, "every start cell traces a beam");
    root = world.world.Make<Gui::Entry>("bench_root", 0, 0, 320, 384);
  }

  void Retrace() {
    world.Grid().MarkDirty();
    world.Grid().Update(0.0f);
  }

  // The same controls made and dropped, with nothing traced.
  Counts Baseline() {
    Counts made;
    Gui::Gui* gui = &world.world.gui;
    std::vector<Gui::Control*> containers;
    for (std::int32_t i = 0; i < traced.containers; ++i) {
      Gui::ControlDef definition(gui, "hack_laser_0", "Entry");
      definition.SetStatic(false);
      containers.push_back(root->CreateChildAtFront(definition));
      ++made.containers;
    }
    for (std::int32_t i = 0; i < traced.strips; ++i) {
      Gui::ControlDef definition(gui, "hacking_beam_1", "ZORHackingBeamControl", 16.0f, 16.0f, 0.0f, 64.0f);
      definition.SetStatic(false);
      definition.GetData().Append(Gui::GString<char>("hacking_beam"));
      Gui::Control* strip =
          containers[static_cast<std::size_t>(i) % containers.size()]->CreateChild(definition);
      strip->SetRotation(3.14159265f);
      ++made.strips;
    }
    for (Gui::Control* container : containers) {
      root->RemoveChild(container);
      delete container;
    }
    return made;
  }

  HackingPuzzleWorld world;
  Counts traced;
  Gui::Control* root = nullptr;
};

PuzzleBench& Bench() {
  static PuzzleBench bench;
  return bench;
}

void CheckBothSides() {
  PuzzleBench& bench = Bench();
  bench.Retrace();
  Counts again;
  for (const auto& beam : bench.world.Grid().GetBeams()) Count(beam.get(), again);
  BenchCheck(again == bench.traced, "a re-trace makes the same controls");
  BenchCheck(bench.Baseline() == bench.traced, "the baseline makes as many controls as the trace");
}

void BM_RetraceFullGrid(benchmark::State& state) {
  CheckBothSides();
  for (auto _ : state) Bench().Retrace();
  state.counters["strips"] = Bench().traced.strips;
}
BENCHMARK(BM_RetraceFullGrid);

void BM_BaselineCreateSameControls(benchmark::State& state) {
  CheckBothSides();
  for (auto _ : state) benchmark::DoNotOptimize(Bench().Baseline());
}
BENCHMARK(BM_BaselineCreateSameControls);

}  // namespace

BENCHMARK_MAIN();
