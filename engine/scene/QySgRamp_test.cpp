/*
 * Drives real ramp instances, created from definitions, and reads back the attribute they write,
 * mostly the parent's local time or one of its flag words. The frame delta of 0.25 against a
 * transition of one second gives quarter steps that floats hold exactly, so results are compared
 * with plain equality. A new attribute name or target counts only once the ramp resolves it, which
 * is why the tests call Reset after changing either. Tests of timing go through Update, while
 * tests of conversion call ApplyAtInput directly and leave time out of it.
 */
#include "engine/scene/QySgRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyScenePause.h"
#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefSetAttr.h"
#include "engine/scene/QySgRampRandom.h"
#include "engine/scene/QySgSetAttr.h"
#include "tests/support/RampWorld.h"

namespace {

// A linear ramp definition, a parent node and the ramp instanced under it.
class QySgRampTest : public ::testing::Test {
 protected:
  // The attribute name goes into the definition before CreateInstance, because the instance takes
  // it over at creation. The ramp is kept as a plain pointer that holds no reference of its own.
  QySgRampTest() {
    definition.Reset(new QyDefRampLinear);
    parent.Reset(new QySgNode);
    QyNodePtr made;
    Def()->SetAttrString("LocalTime");
    Def()->CreateInstance(made, 0, "Ramp", Parent());
    ramp = static_cast<QySgRamp*>(made.Get());
    QyFrameState::SetFrameDelta(0.25f);
  }
  ~QySgRampTest() override {
    Parent()->Destroy(1);
    for (QyNodePtr& node : others) node->Detach();
    ramp->Detach();
    definition->Detach();
  }

  QyDefRampLinear* Def() { return static_cast<QyDefRampLinear*>(definition.Get()); }
  QySgNode* Parent() { return static_cast<QySgNode*>(parent.Get()); }
  // Runs `frames` updates and returns the parent's local time after each.
  std::vector<float> Run(int frames) {
    std::vector<float> written;
    for (int i = 0; i < frames; ++i) {
      ramp->Update();
      written.push_back(Parent()->GetLocalTime());
    }
    return written;
  }
  // Puts an exact number through the ramp's write path: with multiplier 0 the ramp's own result
  // drops out, and the offset alone is written. Reset comes after the renaming so that the flags
  // word is the attribute resolved.
  std::uint32_t SgFlagsAfterWriting(float value) {
    ramp->SetAttributeName("m_uiSgFlags");
    ramp->SetRampValueMultiplier(0.0f);
    ramp->SetRampValueOffset(value);
    ramp->Reset();
    ramp->ApplyAtInput(0.0f);
    return Parent()->GetSgFlags();
  }

  RampWorld world;
  QyNodePtr definition;
  QyNodePtr parent;
  QySgRamp* ramp = nullptr;
  std::vector<QyNodePtr> others;
};

TEST_F(QySgRampTest, InstanceTakesTheDefinitionsNameAndTime) {
  EXPECT_STREQ(ramp->GetAttributeName().GetText(), "LocalTime");
  EXPECT_EQ(ramp->GetTransitionTime(), 1.0f);
  EXPECT_TRUE(ramp->IsRunning());
  EXPECT_EQ(ramp->GetParent(), Parent());
}

TEST_F(QySgRampTest, DefaultRampRisesLinearlyAndEndsOnTheEndValue) {
  // An update writes the value for the current elapsed time and advances afterwards, so the first
  // one writes 0 and the end value needs a fifth.
  EXPECT_EQ(Run(5), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_FALSE(ramp->IsRunning());
  // 9 lies outside the ramp's 0..1 output, so any further write would show.
  Parent()->SetLocalTime(9.0f);
  Run(2);
  EXPECT_EQ(Parent()->GetLocalTime(), 9.0f);  // stopped: nothing written
}

TEST_F(QySgRampTest, LoopWritesTheEndAndStartsOver) {
  ramp->SetLoop(true);
  // The end value gets a frame of its own before the restart, so one round takes five updates, not
  // four.
  EXPECT_EQ(Run(7), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f}));
  EXPECT_TRUE(ramp->IsRunning());
}

TEST_F(QySgRampTest, WordAttributesAreTruncatedTowardZero) {
  ramp->SetAttributeName("m_uiSgFlags");
  ramp->SetRampValueMultiplier(10.0f);
  ramp->Reset();
  std::vector<std::uint32_t> words;
  for (int i = 0; i < 5; ++i) {
    ramp->Update();
    words.push_back(Parent()->GetSgFlags());
  }
  // The steps are 0, 2.5, 5, 7.5 and 10 before truncation.
  EXPECT_EQ(words, (std::vector<std::uint32_t>{0, 2, 5, 7, 10}));

  struct Case {
    float value;
    std::uint32_t word;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Negative values wrap after truncation: -2.9 becomes -2, whose low 32 bits are 0xFFFFFFFE. The
  // infinities give the low words of the largest and smallest signed 64-bit integers, 0xFFFFFFFF
  // and 0, and NaN gives 0.
  for (const Case c : {Case{2.9f, 2u}, Case{-0.5f, 0u}, Case{-1.5f, 0xFFFFFFFFu}, Case{-2.9f, 0xFFFFFFFEu},
                       Case{std::nanf(""), 0u}, Case{inf, 0xFFFFFFFFu}, Case{-inf, 0u}}) {
    EXPECT_EQ(SgFlagsAfterWriting(c.value), c.word) << c.value;
  }
}

TEST_F(QySgRampTest, WritingTheBaseFlagsWordKeepsItsFromFileBit) {
  // The bit decides how the node's memory is freed: a number never sets or
  // clears it.
  const std::uint32_t saved = Parent()->GetBaseFlags();
  ramp->SetAttributeName("m_uiBaseFlags");
  ramp->SetRampValueMultiplier(0.0f);
  struct Case {
    std::uint32_t before;
    float value;
    std::uint32_t after;
  };
  // The kept bit has value 2. Writing 7 over a clear bit leaves 5, and writing 9 over a set bit
  // gives 9 + 2 = 0xB.
  for (const Case c : {Case{0u, 7.0f, 5u}, Case{QY_BASEFLAG_FROMFILE, 0.0f, QY_BASEFLAG_FROMFILE},
                       Case{QY_BASEFLAG_FROMFILE, 9.0f, 0xBu}}) {
    Parent()->SetBaseFlags(c.before);
    ramp->SetRampValueOffset(c.value);
    ramp->Reset();
    ramp->ApplyAtInput(0.0f);
    EXPECT_EQ(Parent()->GetBaseFlags(), c.after) << "flags " << c.before << " given " << c.value;
  }
  // The fixture's destructor still has to destroy this parent, so it needs the flags it was
  // created with.
  Parent()->SetBaseFlags(saved);
}

TEST_F(QySgRampTest, TakeAttributeValueAsOutputMaxScalesByTheStartValue) {
  Parent()->SetLocalTime(8.0f);
  ramp->SetTakeAttributeValueAsOutputMax(true);
  ramp->SetRampValueMultiplier(2.0f);
  // The capture has to happen while the attribute still holds 8, since Trigger then writes the
  // start value 0 over it.
  ramp->FirstUpdate();
  ramp->Trigger();
  EXPECT_EQ(ramp->GetCapturedValue(), 8.0f);
  EXPECT_EQ(Parent()->GetLocalTime(), 0.0f);  // the start value, written at Trigger
  // Each value is input x captured 8 x multiplier 2, so input 0.25 gives 4 and the end gives 16.
  // Capturing again during the run would read the 0 just written and flatten the ramp.
  EXPECT_EQ(Run(5), (std::vector<float>{0.0f, 4.0f, 8.0f, 12.0f, 16.0f}));
}

TEST_F(QySgRampTest, TargetsByNameRuntimeNodeBeforeDefinition) {
  // A definition and a runtime node both named "Target", and a definition
  // alone named "OnlyDef".
  auto* setDef = new QyDefSetAttr;
  // These nodes are not below the fixture's parent, so destroying it does not reach them; the list
  // holds them until the destructor detaches each one.
  others.emplace_back(setDef);
  setDef->SetName("Target");
  world.manager.AddDefNode(setDef);
  QyNodePtr instance;
  setDef->CreateInstance(instance, 0, "Target", nullptr);
  others.push_back(instance);
  auto* onlyDef = new QyDefSetAttr;
  others.emplace_back(onlyDef);
  onlyDef->SetName("OnlyDef");
  world.manager.AddDefNode(onlyDef);

  ramp->SetAttributeName("AttributeValue");
  ramp->SetTargetUid("Target");
  ramp->Reset();
  // Set after Reset, which would put it back to 0. The next update writes the value for 0.5 before
  // it advances.
  ramp->SetElapsed(0.5f);
  ramp->Update();
  EXPECT_EQ(ramp->GetTarget(), instance.Get());
  EXPECT_EQ(static_cast<QySgSetAttr*>(instance.Get())->GetAttributeValue(), 0.5f);
  // The definition of the same name keeps its 0, which shows that the runtime node was chosen.
  EXPECT_EQ(setDef->GetAttributeValue(), 0.0f);

  ramp->SetTargetUid("OnlyDef");
  ramp->Reset();
  ramp->SetElapsed(0.75f);
  ramp->Update();
  EXPECT_EQ(onlyDef->GetAttributeValue(), 0.75f);

  // An unknown name: no target, time does not run, resolution is retried.
  ramp->SetTargetUid("Nobody");
  ramp->Reset();
  ramp->Update();
  EXPECT_EQ(ramp->GetTarget(), nullptr);
  EXPECT_EQ(ramp->GetElapsed(), 0.0f);
}

TEST_F(QySgRampTest, NothingMovesWhileTheSceneIsPaused) {
  Run(2);
  g_scenePaused = 1;
  Run(3);
  // Elapsed is one step ahead of the written value, because the second update wrote 0.25 and then
  // advanced to 0.5.
  EXPECT_EQ(ramp->GetElapsed(), 0.5f);
  EXPECT_EQ(Parent()->GetLocalTime(), 0.25f);
  // The pause flag is a global, so it has to be cleared for the ramp to carry on from where it
  // stood.
  g_scenePaused = 0;
  Run(1);
  EXPECT_EQ(Parent()->GetLocalTime(), 0.5f);
}

TEST_F(QySgRampTest, DerivedAndOtherTypedAttributesAreNeverWritten) {
  ramp->SetAttributeName("m_uiRefCount");  // flagged 0x40000
  // The offset makes the result differ from the count, so a write would be noticed.
  ramp->SetRampValueOffset(50.0f);
  ramp->Reset();  // the ramp holds its target from here on
  const int count = Parent()->GetRefCount();
  ramp->Update();
  // The attribute was found, so the unchanged count comes from the refusal to write and not from a
  // failed lookup.
  EXPECT_NE(ramp->GetAttribute(), nullptr);
  EXPECT_EQ(Parent()->GetRefCount(), count);
  ramp->SetAttributeName("m_pcName");  // a name, not a number
  ramp->Reset();
  ramp->Update();
  EXPECT_EQ(Parent()->GetName(), nullptr);
}

TEST_F(QySgRampTest, DampedRandomWalksWithinTheOutputRange) {
  // This definition is local to the test, so the test detaches it and its instance itself at the
  // end.
  QyNodePtr randomDef(new QyDefRampRandom);
  QyNodePtr made;
  static_cast<QyDefRampRandom*>(randomDef.Get())->SetAttrString("LocalTime");
  static_cast<QyDefRampRandom*>(randomDef.Get())->CreateInstance(made, 0, "Random", Parent());
  auto* random = static_cast<QySgRampRandom*>(made.Get());
  EXPECT_STREQ(random->GetAttributeName().GetText(), "LocalTime");  // taken like every ramp
  random->SetDampenRandom(true);
  random->SetAccumMultiplier(0.1f);
  float previous = random->GetAccumulator();
  for (int i = 0; i < 50; ++i) {
    // Calling the evaluation directly with mapping skipped returns the accumulator itself and
    // writes no attribute.
    const float a = random->EvaluateInput(0.0f, 1, 1);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    // As 2r - 1 lies within -1..1, a step is at most the multiplier, and clamping can only shorten
    // it. The small extra allows for float rounding.
    EXPECT_LE(std::fabs(a - previous), 0.1f + 1e-6f);
    previous = a;
  }
  random->Reset();
  EXPECT_EQ(random->GetAccumulator(), 0.5f);
  random->Detach();
  randomDef->Detach();
}

}  // namespace
