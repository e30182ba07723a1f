/*
 * Checks the hacking cells one at a time, without tracing a beam over the grid. Make builds a cell
 * with a given facing, and Beam sends it one direction and returns what is left of it, kNone
 * meaning that the beam stopped. Two tests run tables over the cell kinds; the others step cells
 * through hits, clicks and splitter states, where the order of calls decides the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/puzzles/ZORHGEntryEndNode.h"
#include "game/puzzles/ZORHGEntryFailerNode.h"
#include "game/puzzles/ZORHGEntryRouteNode.h"
#include "game/puzzles/ZORHGEntrySplitNode.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntry.h"
#include "tests/support/HackingPuzzleWorld.h"

namespace {

using Type = ZORHackingGridEntry::EntryType;
constexpr std::int32_t kNone = ZORHackingRotation::kNone;

// Google Test builds a new fixture, and with it a new world, for each test, so the debug mode one
// test switches on is not carried over by this member.
class ZORHGEntryTest : public ::testing::Test {
 protected:
  // The type must be one that Create can build: for NONE it returns null, which the next step
  // would dereference. The caller owns the cell.
  std::unique_ptr<ZORHackingGridEntry> Make(Type type, std::int32_t direction) {
    std::unique_ptr<ZORHackingGridEntry> entry = ZORHackingGridEntry::Create(type, &world.Grid());
    entry->GetRotation().Set(direction);
    return entry;
  }
  // Passing kNone plays the first cell of a beam: a start answers with its own direction and a
  // splitter with its next output.
  std::int32_t Beam(ZORHackingGridEntry& entry, std::int32_t direction) {
    ZORHackingRotation beam(direction);
    entry.OnBeam(beam);
    return beam.Get();
  }

  HackingPuzzleWorld world;
};

TEST_F(ZORHGEntryTest, EachKindTurnsPassesOrStopsABeam) {
  struct Case {
    const char* name;
    Type type;
    // The cell's facing, the arriving direction and the expected one after the cell. Directions
    // count 45-degree steps clockwise from 0, which is up, so 2 is right and 7 is up-left.
    std::int32_t own, in, out;
  } cases[] = {
      {"start: a first cell takes its direction", Type::START, 3, kNone, 3},
      {"start: a beam running in stops", Type::START, 3, 2, kNone},
      {"route passes", Type::ROUTE, 0, 5, 5},
      {"end stops", Type::END, 0, 2, kNone},
      {"wall stops", Type::WALL, 0, 2, kNone},
      {"mirror: down-right to up-right", Type::MIRROR, 0, 3, 1},
      {"mirror: down-left to up-left", Type::MIRROR, 0, 5, 7},
      {"mirror: straight down stops", Type::MIRROR, 0, 4, kNone},
      {"mirror facing 6: up-right to up-left", Type::MIRROR, 6, 1, 7},
      {"mirror: no direction stays stopped", Type::MIRROR, 0, kNone, kNone},
      {"double mirror: up-right to down-right", Type::DOUBLE_MIRROR, 0, 1, 3},
      {"double mirror: up-left to down-left", Type::DOUBLE_MIRROR, 0, 7, 5},
      {"double mirror: its front too", Type::DOUBLE_MIRROR, 0, 3, 1},
      {"double mirror: right stops", Type::DOUBLE_MIRROR, 0, 2, kNone},
      {"fixed double mirror turns alike", Type::FIXED_DOUBLE_MIRROR, 2, 3, 5},
      {"slit mirror: right passes", Type::DOUBLE_SLIT_MIRROR, 0, 2, 2},
      {"slit mirror: left passes", Type::DOUBLE_SLIT_MIRROR, 0, 6, 6},
      {"slit mirror: up stops", Type::DOUBLE_SLIT_MIRROR, 0, 0, kNone},
      {"slit mirror: down stops", Type::DOUBLE_SLIT_MIRROR, 0, 4, kNone},
      {"slit mirror: up-right turns", Type::DOUBLE_SLIT_MIRROR, 0, 1, 3},
      {"refractor 0: up to up-left", Type::REFRACT, 0, 0, 7},
      {"refractor 0: down-right to down", Type::REFRACT, 0, 3, 4},
      {"refractor 0: right stops", Type::REFRACT, 0, 2, kNone},
      {"refractor 1: up to up-right", Type::REFRACT, 1, 0, 1},
      {"refractor 1: down-left to down", Type::REFRACT, 1, 5, 4},
      {"refractor: no direction stays stopped", Type::REFRACT, 1, kNone, kNone},
      {"one-way 2: right passes", Type::ONE_WAY, 2, 2, 2},
      {"one-way 2: left stops", Type::ONE_WAY, 2, 6, kNone},
      {"failer stops", Type::FAILER, 0, 1, kNone},
      {"splitter: every arriving beam stops", Type::SPLIT180, 0, 0, kNone},
      {"45 splitter: every arriving beam stops", Type::SPLIT45, 0, 3, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cell for each row keeps the hit counts and splitter flags of one row out of the next.
    std::unique_ptr<ZORHackingGridEntry> entry = Make(c.type, c.own);
    EXPECT_EQ(Beam(*entry, c.in), c.out);
  }
}

// A verdict of 0 means satisfied, 1 a trap that was hit and 3 a hit count other than one. The
// route and the end therefore start at 3, drop to 0 on the first hit and return to 3 on the
// second.
TEST_F(ZORHGEntryTest, VerdictsCountHits) {
  std::unique_ptr<ZORHackingGridEntry> route = Make(Type::ROUTE, 0);
  std::unique_ptr<ZORHackingGridEntry> end = Make(Type::END, 0);
  std::unique_ptr<ZORHackingGridEntry> failer = Make(Type::FAILER, 0);
  std::unique_ptr<ZORHackingGridEntry> mirror = Make(Type::MIRROR, 0);
  EXPECT_EQ(route->Evaluate(), 3) << "never hit";
  EXPECT_EQ(end->Evaluate(), 3) << "never hit";
  EXPECT_EQ(failer->Evaluate(), 0);
  EXPECT_EQ(mirror->Evaluate(), 0);
  Beam(*route, 2);
  Beam(*end, 2);
  Beam(*failer, 2);
  EXPECT_EQ(route->Evaluate(), 0);
  EXPECT_EQ(end->Evaluate(), 0);
  EXPECT_EQ(failer->Evaluate(), 1);
  Beam(*route, 2);
  Beam(*end, 2);
  EXPECT_EQ(route->Evaluate(), 3) << "hit twice";
  EXPECT_EQ(end->Evaluate(), 3) << "hit twice";
  // Resetting drops the hits, so the route is unsatisfied again, while the failer, which fails
  // only through a hit, goes back to 0.
  for (auto* entry : {route.get(), end.get(), failer.get()}) entry->ResetTrace();
  EXPECT_EQ(route->Evaluate(), 3);
  EXPECT_EQ(failer->Evaluate(), 0);
  EXPECT_TRUE(end->IsTarget());
  EXPECT_EQ(end->AsEnd(), end.get());
  EXPECT_FALSE(route->IsTarget());
}

TEST_F(ZORHGEntryTest, WhatPlayersMayTurnAndMove) {
  struct Case {
    Type type;
    // Showing and rotating are separate answers: the one-way gate and the fixed double mirror show
    // a direction that players cannot change.
    bool shows, rotates, drags;
  } cases[] = {
      {Type::START, false, false, false},
      {Type::ROUTE, false, false, false},
      {Type::END, false, false, false},
      {Type::WALL, false, false, false},
      {Type::MIRROR, true, true, true},
      {Type::DOUBLE_MIRROR, true, true, true},
      {Type::DOUBLE_SLIT_MIRROR, true, true, true},
      {Type::REFRACT, true, true, true},
      {Type::ONE_WAY, true, false, false},
      {Type::SPLIT180, true, true, true},
      {Type::SPLIT45, true, true, true},
      {Type::FAILER, false, false, false},
      {Type::FIXED_DOUBLE_MIRROR, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<ZORHackingGridEntry> entry = Make(c.type, 0);
    EXPECT_EQ(entry->GetType(), c.type);
    EXPECT_EQ(entry->ShowsRotation(), c.shows);
    EXPECT_EQ(entry->CanRotate(), c.rotates);
    EXPECT_EQ(entry->CanDrag(), c.drags);
  }
  EXPECT_EQ(Make(Type::ONE_WAY, 0)->GetSecondImageName(), "hacking_oneway");
  // Create is called directly because Make would dereference the null result.
  EXPECT_EQ(ZORHackingGridEntry::Create(Type::NONE, &world.Grid()), nullptr);
}

TEST_F(ZORHGEntryTest, TheRefractorWallAndStartTurnTheirOwnWay) {
  std::unique_ptr<ZORHackingGridEntry> refractor = Make(Type::REFRACT, 0);
  std::vector<std::int32_t> visited;
  for (int i = 0; i < 8; ++i) {
    refractor->RotateClockwise();
    visited.push_back(refractor->GetRotation().Get());
  }
  // Each click adds 5 modulo 8. As 5 and 8 share no factor, eight clicks visit every direction
  // once: 5, then 10 wrapped to 2, and at last 3 + 5 wrapped to 0.
  EXPECT_EQ(visited, (std::vector<std::int32_t>{5, 2, 7, 4, 1, 6, 3, 0}));
  refractor->RotateAnticlockwise();
  EXPECT_EQ(refractor->GetRotation().Get(), 3);

  std::unique_ptr<ZORHackingGridEntry> wall = Make(Type::WALL, 0);
  std::unique_ptr<ZORHackingGridEntry> start = Make(Type::START, 0);
  std::unique_ptr<ZORHackingGridEntry> mirror = Make(Type::MIRROR, 0);
  // A mirror can normally be turned, so it is made non-interactive to have all three cells ignore
  // the first round of clicks.
  mirror->SetInteractive(false);
  for (auto* entry : {wall.get(), start.get(), mirror.get()}) entry->RotateClockwise();
  EXPECT_EQ(wall->GetRotation().Get(), 0) << "outside debug mode";
  EXPECT_EQ(start->GetRotation().Get(), 0);
  EXPECT_EQ(mirror->GetRotation().Get(), 0) << "not interactive";
  // Debug mode lets all three turn, even the mirror that is still non-interactive.
  world.Grid().SetDebug(true);
  for (auto* entry : {wall.get(), start.get(), mirror.get()}) entry->RotateClockwise();
  EXPECT_EQ(wall->GetRotation().Get(), 2) << "a quarter turn a click";
  EXPECT_EQ(start->GetRotation().Get(), 1);
  EXPECT_EQ(mirror->GetRotation().Get(), 1);
  wall->RotateAnticlockwise();
  wall->RotateAnticlockwise();
  // From 2 the two clicks lead to 0 and then to -2, which wraps to 6.
  EXPECT_EQ(wall->GetRotation().Get(), 6);
}

TEST_F(ZORHGEntryTest, SplittersSplitAFeedAndCombineTwoSides) {
  std::unique_ptr<ZORHackingGridEntry> wide = Make(Type::SPLIT180, 0);
  ZORHGEntrySplitNode* split = wide->AsSplit();
  ASSERT_NE(split, nullptr);
  // A beam moving the way the cell faces is the feed; it sets the counter to 1.
  Beam(*wide, 0);
  EXPECT_TRUE(split->CanSplitTwo());
  EXPECT_FALSE(split->CanSplitOne());
  split->BeginOutputTrace();
  // With b = 2 the outputs are 0 + 2 = 2 and 0 - 2, wrapped to 6. Each request moves the counter
  // on, so the two come in this order and a third gets nothing.
  EXPECT_EQ(Beam(*wide, kNone), 2);
  EXPECT_EQ(Beam(*wide, kNone), 6);
  EXPECT_EQ(Beam(*wide, 4), kNone) << "a beam coming back while its outputs run";
  EXPECT_EQ(split->GetFlags(), ZORHGEntrySplitNode::kFed | ZORHGEntrySplitNode::kTracingOutputs);
  EXPECT_EQ(Beam(*wide, kNone), kNone) << "a third output";
  split->EndOutputTrace();
  EXPECT_EQ(split->GetFlags(), 0u);

  std::unique_ptr<ZORHackingGridEntry> narrow = Make(Type::SPLIT45, 0);
  split = narrow->AsSplit();
  // With b = 1 the sides are relative 3 and 5, and both must arrive before the cell can combine
  // them.
  Beam(*narrow, 3);
  EXPECT_FALSE(split->CanSplitOne()) << "one side alone";
  Beam(*narrow, 5);
  EXPECT_TRUE(split->CanSplitOne());
  EXPECT_FALSE(split->CanSplitTwo());
  EXPECT_EQ(Beam(*narrow, kNone), 4);

  std::unique_ptr<ZORHackingGridEntry> sideways = Make(Type::SPLIT180, 2);
  // Facing 2, a beam moving 4 has relative 2 and one moving 0 has -2, wrapped to 6, which are the
  // two sides for b = 2. They combine into 2 + 4 = 6.
  Beam(*sideways, 4);
  Beam(*sideways, 0);
  EXPECT_TRUE(sideways->AsSplit()->CanSplitOne()) << "o+2 and o-2 for the wide kind";
  EXPECT_EQ(Beam(*sideways, kNone), 6);
  sideways->ResetTrace();
  EXPECT_EQ(sideways->AsSplit()->GetFlags(), 0u);
  // With the flags cleared there is neither a feed nor a side, so a request yields no direction.
  EXPECT_EQ(Beam(*sideways, kNone), kNone);
}

}  // namespace
