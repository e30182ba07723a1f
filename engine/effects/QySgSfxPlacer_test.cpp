/*
 * Checks the placer against a real scene: when it places, what it writes into the target's matrix,
 * and which names it accepts as a target. The fixture makes one target node outside the placer,
 * and each test adds marks as the placer's children, told apart by their x translation. Time moves
 * only through the global frame delta, which the tests set before calling Update by hand.
 */
#include "engine/effects/QySgSfxPlacer.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/QyFrameState.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyDefSfxPlacer.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgSfxPlacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    placerDefinition.Reset(new QyDefSfxPlacer);
    markDefinition.Reset(new QyDefSfxLightningNode);
    MakeMark("Placed", placedHold, nullptr);
  }
  // The frame delta is static state, so it is put back to 0 to keep one test's step out of the
  // next.
  void TearDown() override { QyFrameState::SetFrameDelta(0.0f); }

  QySgSfxPlacer* MakePlacer(const char* target, float initial, float delay) {
    static_cast<QyDefNode*>(placerDefinition.Get())->CreateInstance(placerHold, 0, "Placer", nullptr);
    auto* placer = dynamic_cast<QySgSfxPlacer*>(placerHold.Get());
    if (!placer) return nullptr;
    placer->m_strNodeToPlace = target;
    placer->m_fInitialDelay = initial;
    placer->m_fDelay = delay;
    // Called by hand once the attributes are set, because it resolves the name and loads the
    // countdown from the values they hold at that moment.
    placer->PostCreate();
    return placer;
  }
  /// A transform node named `name` under `parent` at local translation x.
  QySgNode* MakeMark(const char* name, QyNodePtr& slot, QySgNode* parent, float x = 0.0f) {
    static_cast<QyDefNode*>(markDefinition.Get())->CreateInstance(slot, 0, name, parent);
    auto* node = static_cast<QySgNode*>(slot.Get());
    node->GetLocalMatrixForWrite()->m[3][0] = x;
    return node;
  }
  QySgNode* Placed() const { return static_cast<QySgNode*>(placedHold.Get()); }
  float PlacedX() const { return Placed()->GetLocalMatrix().m[3][0]; }

  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr placerDefinition;
  QyNodePtr markDefinition;
  QyNodePtr placedHold;
  QyNodePtr placerHold;
  QyNodePtr marks[3];
};

TEST_F(QySgSfxPlacerTest, ZeroDelayPlacesOnEveryUpdateAtAChildsTranslation) {
  QySgSfxPlacer* placer = MakePlacer("Placed", 0.0f, 0.0f);
  ASSERT_NE(placer, nullptr);
  EXPECT_EQ(placer->GetHeldNode(), Placed());
  for (int i = 0; i < 3; ++i) MakeMark("Mark", marks[i], placer, 10.0f * static_cast<float>(i + 1));
  // A marker in the rotation and scale part, which would be lost if the whole matrix were copied.
  Placed()->GetLocalMatrixForWrite()->m[0][0] = 2.0f;
  // With no time passing, the countdown stays at 0, which still counts as run out, so each Update
  // places.
  QyFrameState::SetFrameDelta(0.0f);
  std::set<float> seen;
  for (int i = 0; i < 60; ++i) {
    // No mark stands at -1, so an Update that failed to place would add -1 to the set.
    Placed()->GetLocalMatrixForWrite()->m[3][0] = -1.0f;
    placer->Update();
    seen.insert(PlacedX());
  }
  EXPECT_EQ(seen, (std::set<float>{10.0f, 20.0f, 30.0f}));
  EXPECT_EQ(Placed()->GetLocalMatrix().m[0][0], 2.0f) << "only the translation is written";
  EXPECT_EQ(Placed()->GetLocalMatrix().m[3][3], 1.0f);
}

TEST_F(QySgSfxPlacerTest, DelaysCountDownAndANegativeDelayLeavesOnlyTrigger) {
  QySgSfxPlacer* placer = MakePlacer("Placed", 1.0f, 0.5f);
  ASSERT_NE(placer, nullptr);
  MakeMark("Only", marks[0], placer, 7.0f);
  // The countdown goes 1.0, 0.25, -0.5: the first Update only waits and the second places. It then
  // restarts at 0.5, not at 0.5 - 0.5 = 0.
  QyFrameState::SetFrameDelta(0.75f);
  placer->Update();
  EXPECT_EQ(PlacedX(), 0.0f) << "the initial delay runs";
  placer->Update();
  EXPECT_EQ(PlacedX(), 7.0f) << "one child: always its place";
  EXPECT_EQ(placer->GetCountdown(), 0.5f) << "re-armed without the overshoot";

  placer->m_fDelay = -1.0f;
  Placed()->GetLocalMatrixForWrite()->m[3][0] = 0.0f;
  // Five steps of 0.75 would run out the remaining 0.5 at once if the negative delay did not stop
  // the countdown.
  for (int i = 0; i < 5; ++i) placer->Update();
  EXPECT_EQ(PlacedX(), 0.0f);
  EXPECT_EQ(placer->Trigger(), 1);
  EXPECT_EQ(PlacedX(), 7.0f);
  EXPECT_EQ(placer->GetBaseFlags() & 0x181u, 0x181u);
}

TEST_F(QySgSfxPlacerTest, NamesResolveOnlyToTransformNodes) {
  QySgSfxPlacer* placer = MakePlacer("Placed", 0.0f, 0.0f);
  ASSERT_NE(placer, nullptr);
  placer->Trigger();                    // no children: nothing moves, nothing fails
  placer->m_strNodeToPlace = "Placer";  // a plain scene node: the previous one stays
  // Reset repeats the lookup, so this also shows that a rejected node does not displace the held
  // one.
  placer->Reset();
  EXPECT_EQ(placer->GetHeldNode(), Placed());
  placer->m_strNodeToPlace = "NoSuchNode";
  placer->ResolveNodeToPlace();
  EXPECT_EQ(placer->GetHeldNode(), Placed());
  placer->m_strNodeToPlace = "";
  placer->ResolveNodeToPlace();
  EXPECT_EQ(placer->GetHeldNode(), nullptr);
  MakeMark("Only", marks[0], placer, 3.0f);
  placer->Trigger();
  EXPECT_EQ(PlacedX(), 0.0f) << "nothing held: nothing moved";
}

}  // namespace
