// The hacking puzzle's re-trace of a full 10 x 12 grid (four start cells,
// both splitter kinds, every other holder a route cell, on the recording
// GUI) against a plain baseline in the same run: creating and destroying
// the same beam containers and strip controls alone. Before timing, both
// sides must make the same number of controls.
//
// The box puzzle's hot paths, in the same run:
//
// A volume test: ZORBoxPuzzleInstance::IsAnyBoxInVolume over 50 boxes, none
// inside, against a plain loop of XQFrustum::ContainsPoint over the same 50
// centres kept in a std::vector. Before timing, both are checked to find no
// box.
//
// A cell look-up: ZORBoxPuzzleInstance::GetCellAt on a turned 10 x 10 grid,
// against its transform, rounding and quarter-turn choice written out
// inline. Before timing, both are checked to give the same word for every
// probe.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "game/puzzles/ZORHackingBeam.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Entry.h"
#include "tests/support/HackingLayoutWriter.h"
#include "tests/support/HackingPuzzleWorld.h"
#include "xq/maths/XQFrustum.h"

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
    Reload();
    BenchCheckEqual(world.Grid().GetNumItems(), 120, "cells on the grid");
    for (const auto& beam : world.Grid().GetBeams()) Count(beam.get(), traced);
    BenchCheck(traced.containers >= 4 && traced.strips >= 4, "every start cell traces a beam");
    root = world.world.Make<Gui::Entry>("bench_root", 0, 0, 320, 384);
  }

  // A new attempt: the puzzle loaded again and running, its beams traced.
  void Reload() {
    world.Make().LoadPuzzle("full");
    world.Grid().SetRunning();
    world.Grid().Update(0.0f);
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

// Each beam takes a new name from the grid's counter, and the event and
// value managers keep a group for every name they were given, so a grid
// re-traced without end grows those registries without end and each
// re-trace costs more than the last (from about the baseline's time to five
// times it over the library's 10,000 iterations). A player's attempt ends
// long before that: every kRetracesPerAttempt re-traces the puzzle is loaded
// again outside the timing, as a new attempt loads it, which sets the counter
// back and so reuses the groups made.
constexpr int kRetracesPerAttempt = 100;

void BM_RetraceFullGrid(benchmark::State& state) {
  CheckBothSides();
  int retraces = 0;
  for (auto _ : state) {
    Bench().Retrace();
    if (++retraces == kRetracesPerAttempt) {
      state.PauseTiming();
      Bench().Reload();
      retraces = 0;
      state.ResumeTiming();
    }
  }
  state.counters["strips"] = Bench().traced.strips;
}
BENCHMARK(BM_RetraceFullGrid);

void BM_BaselineCreateSameControls(benchmark::State& state) {
  CheckBothSides();
  for (auto _ : state) benchmark::DoNotOptimize(Bench().Baseline());
}
BENCHMARK(BM_BaselineCreateSameControls);

// --- Box puzzles ---

// A puzzle of one row of 50 cells, one box on each.
std::unique_ptr<ZORBoxPuzzleInstance> RowOfBoxes() {
  std::vector<ZORBoxPuzzleInstance::Cell> cells(50, ZORBoxPuzzleInstance::Cell{1, 0, 0});
  auto puzzle = std::make_unique<ZORBoxPuzzleInstance>("GRID_row", 1u, 50u, cells);
  for (int i = 0; i < 50; ++i) puzzle->AddBox(std::make_unique<ZORBoxObject>(puzzle.get()), 0.0f);
  puzzle->Reset();
  return puzzle;
}

// A box far away from the row: x, y and z in [100, 101].
XQFrustum FarVolume() {
  XQFrustum volume;
  const float planes[6][4] = {{-1, 0, 0, 100}, {1, 0, 0, -101}, {0, -1, 0, 100},
                              {0, 1, 0, -101}, {0, 0, -1, 100}, {0, 0, 1, -101}};
  for (int i = 0; i < 6; ++i) {
    volume.m_planes[i].m_normal = XQVector3(planes[i][0], planes[i][1], planes[i][2]);
    volume.m_planes[i].m_distance = planes[i][3];
  }
  return volume;
}

bool PlainAnyInVolume(const std::vector<XQVector3>& centres, const XQFrustum& volume) {
  for (const XQVector3& c : centres) {
    if (volume.ContainsPoint(c)) return true;
  }
  return false;
}

void BM_IsAnyBoxInVolume(benchmark::State& state) {
  const auto puzzle = RowOfBoxes();
  const XQFrustum volume = FarVolume();
  BenchCheck(!puzzle->IsAnyBoxInVolume(volume, true), "no box in the far volume");
  for (auto _ : state) benchmark::DoNotOptimize(puzzle->IsAnyBoxInVolume(volume, true));
}
BENCHMARK(BM_IsAnyBoxInVolume);

void BM_IsAnyBoxInVolume_PlainLoop(benchmark::State& state) {
  const auto puzzle = RowOfBoxes();
  std::vector<XQVector3> centres;
  for (std::uint32_t i = 0; i < puzzle->GetNumBoxes(); ++i) centres.push_back(puzzle->GetBox(i)->GetCentre());
  const XQFrustum volume = FarVolume();
  BenchCheck(!PlainAnyInVolume(centres, volume), "no centre in the far volume");
  for (auto _ : state) benchmark::DoNotOptimize(PlainAnyInVolume(centres, volume));
}
BENCHMARK(BM_IsAnyBoxInVolume_PlainLoop);

constexpr float kRotation = 0.4f;
constexpr float kSpacing = 1.25f;

std::unique_ptr<ZORBoxPuzzleInstance> TurnedGrid() {
  ZORBoxPuzzleDefinition definition;
  definition.name = "GRID_turned";
  definition.rows = 10;
  definition.columns = 10;
  definition.rotation = kRotation;
  definition.rowSpacing = kSpacing;
  definition.columnSpacing = kSpacing;
  definition.origin = XQVector3(3.0f, 0.0f, -2.0f);
  auto puzzle = std::make_unique<ZORBoxPuzzleInstance>(definition);
  puzzle->FinishBuild();
  return puzzle;
}

struct Probe {
  XQVector3 at;
  float heading;
};

std::vector<Probe> Probes() {
  std::vector<Probe> probes;
  for (int i = 0; i < 64; ++i) {
    const float f = static_cast<float>(i);
    probes.push_back({XQVector3(3.0f + std::fmod(f * 1.7f, 12.0f), 0.5f, -2.0f + std::fmod(f * 2.3f, 12.0f)),
                      std::fmod(f * 0.9f, 6.2831855f) - 3.1415927f});
  }
  return probes;
}

// GetCellAt written out for this grid: origin, spacing and rotation known.
std::int32_t InlineCellAt(const Probe& p) {
  const float s = std::sin(kRotation);
  const float c = std::cos(kRotation);
  const float dx = p.at.x - 3.0f;
  const float dz = p.at.z + 2.0f;
  std::int64_t i = static_cast<std::int64_t>(std::round((dx * c - dz * s) / kSpacing));
  std::int64_t j = static_cast<std::int64_t>(std::round((dx * s + dz * c) / kSpacing));
  float b = p.heading - kRotation;
  while (b > 3.1415927f) b -= 6.2831855f;
  while (b < -3.1415927f) b += 6.2831855f;
  std::uint32_t d = 2;
  if (std::fabs(b) < 0.7853982f) {
    d = 0;
    i -= 1;
  } else if (std::fabs(b - 1.5707964f) < 0.7853982f) {
    d = 3;
  } else if (std::fabs(b + 1.5707964f) < 0.7853982f) {
    d = 1;
    i -= 1;
    j -= 1;
  } else {
    j -= 1;
  }
  if (i < 0 || j < 0 || i >= 10 || j >= 10) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(i * 10 + j) | d << 28);
}

void BM_GetCellAt(benchmark::State& state) {
  const auto puzzle = TurnedGrid();
  const std::vector<Probe> probes = Probes();
  for (const Probe& p : probes) BenchCheckEqual(puzzle->GetCellAt(p.at, p.heading), InlineCellAt(p), "cell");
  for (auto _ : state) {
    for (const Probe& p : probes) benchmark::DoNotOptimize(puzzle->GetCellAt(p.at, p.heading));
  }
}
BENCHMARK(BM_GetCellAt);

void BM_GetCellAt_Inline(benchmark::State& state) {
  const std::vector<Probe> probes = Probes();
  for (auto _ : state) {
    for (const Probe& p : probes) benchmark::DoNotOptimize(InlineCellAt(p));
  }
}
BENCHMARK(BM_GetCellAt_Inline);

}  // namespace

BENCHMARK_MAIN();
