/*
 * Drives the effect manager, its pools, their entries and the position links against a fake audio
 * manager that records the requests it gets. The fixture registers two surface types first,
 * because a pool copies the registered surfaces when it is created. Tests then create pools, play
 * effects and read the outcome from the fake clones: starts, parameters, gains, pauses and
 * positions. A clone that finishes becomes free at the next update, so several tests step the
 * manager or an entry before they check what is in use.
 */
#include "xq/audio/XQAudioEffectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AudioCueWorld.h"
#include "tests/support/FakeAudioEffect.h"
#include "xq/audio/XQAudioEffectPoolForSurfaceTypes.h"
#include "xq/audio/XQAudioEffectPositionLink.h"
#include "xq/audio/XQAudioManagerQy.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/maths/XQMaths.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// The band edges belong to the upper band: 5.0 loses 1.5 and gives 3.5, while 6.0 loses 2.5 and
// also gives 3.5. Likewise 9.9 gives 7.4 but 10.0 gives 6.7. At 1.0 the subtraction would give
// -0.5, which is clamped to 0.
TEST(XQAudioEffectManagerCorrectAttenuationTest, LowersEachBandByItsAmountAndNeverBelowZero) {
  struct Case {
    float dB;
    float corrected;
  };
  for (const Case& c : {Case{5.0f, 3.5f}, Case{6.0f, 3.5f}, Case{9.9f, 7.4f}, Case{10.0f, 6.7f},
                        Case{1.0f, 0.0f}, Case{1.5f, 0.0f}, Case{0.0f, 0.0f}, Case{40.0f, 36.7f}}) {
    EXPECT_FLOAT_EQ(XQAudioEffectManager::CorrectAttenuation(c.dB), c.corrected) << c.dB;
  }
}

// The fake audio manager makes every effect on the empty surface and, on
// "stone", only those whose name starts with "step".
class XQAudioEffectManagerTest : public ::testing::Test {
 protected:
  XQAudioEffectManagerTest() {
    // The folder stands for the surface, so the answer depends on the folder set just before the
    // request; rfind with position 0 is a prefix test.
    world.manager.hasEffect = [](const std::string& directory, const std::string& name) {
      if (directory == "data\\global\\sound\\") return true;
      return directory == "data\\global\\sound\\stone\\" && name.rfind("step", 0) == 0;
    };
    // The number 2 differs from the slot index 1 of "stone", so a mix-up of slot and number shows
    // in the tests.
    effects.AddSurfaceType("", 0);
    effects.AddSurfaceType("stone", 2);
  }

  // The cast is unchecked; it holds because the effects here come from the fake manager or are
  // built as FakeAudioEffect.
  static FakeAudioEffect* Fake(XQAudioEffect* effect) { return static_cast<FakeAudioEffect*>(effect); }

  // Declared before the manager, so it is built first and outlives the pools and clones the
  // manager destroys.
  AudioCueWorld world;
  XQAudioEffectManager effects;
};

// Effects are the outer loop and surfaces the inner one, so the entries are step on 0, step on 2
// and door on 0. The request for door on stone is still recorded, though it yields no entry.
TEST_F(XQAudioEffectManagerTest, APoolLoadsEachEffectOnEachSurfaceFromItsFolder) {
  XQAudioEffectPoolForSurfaceTypes* pool = effects.CreatePool({"step", "door"}, "global");
  EXPECT_EQ(world.manager.effectRequests,
            (std::vector<std::string>{"data\\global\\sound\\step", "data\\global\\sound\\stone\\step",
                                      "data\\global\\sound\\door", "data\\global\\sound\\stone\\door"}));
  // No "door" on stone: three entries, each with its prototype only.
  ASSERT_EQ(pool->GetEntryCount(), 3);
  EXPECT_EQ(pool->GetEntrySurface(0), 0);
  EXPECT_EQ(pool->GetEntrySurface(1), 2);
  // Further clones are made on demand: one exists out of a possible 24 until a second is needed at
  // the same time.
  EXPECT_EQ(pool->GetEntry(1)->GetCreatedCount(), 1);
  EXPECT_EQ(pool->GetEntry(1)->GetMaximum(), 24);
  EXPECT_EQ(Fake(pool->GetEntry(1)->GetClone(0))->directory, "data\\global\\sound\\stone\\");
  EXPECT_EQ(pool->GetKind(), 2);
  EXPECT_TRUE(pool->IsNamed("GLOBAL"));
  EXPECT_EQ(effects.FindPool("Global"), pool);
  EXPECT_EQ(effects.FindPool("gui"), nullptr);
  EXPECT_TRUE(pool->HasEffect("DOOR"));
  EXPECT_FALSE(pool->HasEffect("bell"));
}

// The entry starts with the prototype alone, so the first Acquire hands that out and the next four
// each make a clone, up to the maximum of 5.
TEST_F(XQAudioEffectManagerTest, AnEntryServesItsMaximumThenNoneUntilACloneFinishes) {
  XQAudioEffectEntry entry("bang", std::make_unique<FakeAudioEffect>("", "bang"), 5);
  std::vector<XQAudioEffect*> taken;
  for (XQAudioEffectOwnerId id = 1; id <= 5; ++id) {
    taken.push_back(entry.Acquire(id));
    ASSERT_NE(taken.back(), nullptr);
    Fake(taken.back())->Start(0);
    EXPECT_EQ(taken.back()->GetOwnerId(), id);
  }
  EXPECT_EQ(entry.Acquire(6), nullptr);
  EXPECT_EQ(entry.CountPlaying(), 5);
  EXPECT_EQ(entry.FindPlaying(3), taken[2]);
  EXPECT_EQ(entry.FindPlaying(9), nullptr);

  // Finishing does not free the slot by itself; Update sees the inactive clone and clears its
  // mark. Acquire then scans from slot 0, finds slot 3 free and reuses it, so the created count
  // stays at 5.
  Fake(taken[3])->Finish();
  entry.Update(0.1f);
  EXPECT_FLOAT_EQ(Fake(taken[0])->updatedFor, 0.1f);
  EXPECT_EQ(entry.CountPlaying(), 4);
  EXPECT_EQ(entry.Acquire(7), taken[3]);
  EXPECT_EQ(entry.GetCreatedCount(), 5);
}

// The first Acquire needs no cloning. The second finds slot 0 taken, gets nothing from Clone and
// returns null without raising the created count.
TEST_F(XQAudioEffectManagerTest, AnEntryWhosePrototypeCannotBeClonedGivesOnlyThePrototype) {
  auto prototype = std::make_unique<FakeAudioEffect>("", "hum");
  prototype->cloneFails = true;
  XQAudioEffectEntry entry("hum", std::move(prototype), 5);
  EXPECT_NE(entry.Acquire(1), nullptr);
  EXPECT_EQ(entry.Acquire(2), nullptr);
  EXPECT_EQ(entry.GetCreatedCount(), 1);
}

TEST_F(XQAudioEffectManagerTest, PlayEffectStartsAFreeCloneOrReusesTheOwnersOne) {
  effects.CreatePool({"door"}, "global");
  XQAudioEffect* first = effects.PlayEffect("door", 7, 0.25f, 0.5f, 10.0f, false);
  ASSERT_NE(first, nullptr);
  FakeAudioEffect* fake = Fake(first);
  EXPECT_EQ(fake->starts, 1);
  EXPECT_FLOAT_EQ(fake->parameter1, 0.25f);
  EXPECT_FLOAT_EQ(fake->parameter2, 0.5f);
  // 10 dB is corrected to 6.7 dB.
  EXPECT_FLOAT_EQ(fake->gain, XQDecibelsToGain(6.7f));
  // A second check with a literal number, so that an error in the conversion function itself would
  // show: 10 to the power of -6.7/20 is about 0.46.
  EXPECT_NEAR(fake->gain, 0.46f, 0.005f);
  EXPECT_TRUE(effects.IsEffectPlaying("door", 7));
  EXPECT_FALSE(effects.IsEffectPlaying("door", 8));

  // With reuse set, the clone in use for owner 7 is started again instead of a free one being
  // taken, hence two starts on the same object. 0 dB stays 0 after the correction and gives gain
  // 1.
  XQAudioEffect* again = effects.PlayEffect("door", 7, 1.0f, 2.0f, 0.0f, true);
  EXPECT_EQ(again, first);
  EXPECT_EQ(fake->starts, 2);
  EXPECT_FLOAT_EQ(fake->parameter2, 2.0f);
  EXPECT_FLOAT_EQ(fake->gain, 1.0f);
  XQAudioEffect* other = effects.PlayEffect("door", 7, 0.0f, 0.0f, 0.0f, false);
  EXPECT_NE(other, first);
  EXPECT_EQ(effects.CountPlayingEffects(), 2);

  // Owner 7 now has two clones in use; the search goes by slot, so the fade reaches the first one.
  // The 5 dB target is corrected to 3.5 dB.
  EXPECT_TRUE(effects.FadeEffect("door", 7, 5.0f, 0.3f));
  EXPECT_FLOAT_EQ(fake->fadeGain, XQDecibelsToGain(3.5f));
  EXPECT_FLOAT_EQ(fake->fadeSeconds, 0.3f);
  // This gain is linear and bypasses the dB correction, so 0.8 arrives unchanged.
  effects.SetEffectParameters("door", 7, 3.0f, 4.0f, 0.8f);
  EXPECT_FLOAT_EQ(fake->parameter1, 3.0f);
  EXPECT_FLOAT_EQ(fake->gain, 0.8f);

  EXPECT_EQ(effects.PlayEffect("bell", 7, 0.0f, 0.0f, 0.0f, false), nullptr);
  EXPECT_FALSE(effects.FadeEffect("bell", 7, 0.0f, 1.0f));
  EXPECT_FALSE(effects.IsEffectPlaying("bell", 7));
}

TEST_F(XQAudioEffectManagerTest, ASurfaceWithoutTheEffectPlaysTheEmptySurfaces) {
  XQAudioEffectPoolForSurfaceTypes* pool = effects.CreatePool({"step", "door"}, "global");
  XQAudioEffect* onStone = effects.PlaySurfaceEffect("step", 1, 2, 0.0f, 0.0f, 0.0f, false);
  ASSERT_NE(onStone, nullptr);
  EXPECT_EQ(Fake(onStone)->directory, "data\\global\\sound\\stone\\");
  EXPECT_TRUE(effects.IsSurfaceEffectPlaying("step", 1, 2));
  EXPECT_FALSE(effects.IsSurfaceEffectPlaying("step", 1, 0));

  // Door has no entry for surface 2, so the manager falls back to surface 0. The clone is then
  // held by the entry of surface 0, which is where FindPlaying must look for it.
  XQAudioEffect* door = effects.PlaySurfaceEffect("door", 1, 2, 0.0f, 0.0f, 0.0f, false);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(Fake(door)->directory, "data\\global\\sound\\");
  EXPECT_EQ(pool->FindPlaying("door", 1, 0), door);
  EXPECT_EQ(effects.PlaySurfaceEffect("bell", 1, 2, 0.0f, 0.0f, 0.0f, false), nullptr);
}

TEST_F(XQAudioEffectManagerTest, SurfaceTypesFillFreedSlotsAndClearingLeavesTheEmptyOne) {
  ASSERT_EQ(effects.GetSurfaceTypeCount(), 2);
  // Stone is registered with number 2, yet the base manager answers 0 for a name.
  EXPECT_EQ(effects.GetSurfaceTypeIndex("stone"), 0);
  effects.ClearSurfaceTypes();
  ASSERT_EQ(effects.GetSurfaceTypeCount(), 1);
  EXPECT_STREQ(effects.GetSurfaceTypeName(0), "");
  EXPECT_EQ(effects.GetSurfaceTypeNumber(0), 0);
  // With the empty surface alone left, one effect leads to a single request, in the base folder.
  effects.CreatePool({"door"}, "global");
  EXPECT_EQ(world.manager.effectRequests, (std::vector<std::string>{"data\\global\\sound\\door"}));
  EXPECT_EQ(QyFatalTextOf([&] { effects.AddSurfaceType(nullptr, 3); }), "Assert failure: (surfaceName)");
  EXPECT_EQ(QyFatalTextOf([&] { effects.CreatePool({}, nullptr); }), "Assert failure: (poolName)");
}

TEST_F(XQAudioEffectManagerTest, DestroyedPoolsLeaveSlotsThatTheNextPoolTakes) {
  XQAudioEffectPool* gui = effects.CreatePool({"click"}, "gui");
  effects.CreatePool({"door"}, "global");
  effects.PlayEffect("click", 1, 0.0f, 0.0f, 0.0f, false);
  // The name is matched without regard to case, and the clone still in use goes away with its
  // pool.
  effects.DestroyPoolByName("GUI");
  EXPECT_EQ(effects.FindPool("gui"), nullptr);
  EXPECT_EQ(effects.PlayEffect("click", 1, 0.0f, 0.0f, 0.0f, false), nullptr);
  effects.DestroyPool(gui);  // already gone: ignored
  effects.DestroyPoolByName("missing");
  // The slot of "gui" was emptied but kept, so "set" moves into it and the count stays 2 instead
  // of growing to 3.
  effects.CreatePool({"click"}, "set");
  EXPECT_EQ(effects.GetPoolSlotCount(), 2);
  effects.Shutdown();
  EXPECT_EQ(effects.FindPool("set"), nullptr);
  EXPECT_EQ(effects.GetSurfaceTypeCount(), 1);
}

TEST_F(XQAudioEffectManagerTest, APoolFromNamedDataTakesTheValuesNameAndTexts) {
  XQNamedDataStore store;
  // Each text takes eight bytes, five letters and three NULs; the array holds the two back to
  // back.
  const char texts[] = "click\0\0\0hover\0\0\0";
  store.NewArrayWithValues("lists", "gui_sounds", XQ_NDT_STRING, 2, texts, 0);
  const XQNamedDataValue* value = store.GetVar("lists", "gui_sounds", XQ_NDT_STRING);
  ASSERT_NE(value, nullptr);
  XQAudioEffectPoolForSurfaceTypes* pool = effects.CreatePoolFromNamedData(*value);
  EXPECT_STREQ(pool->GetName(), "gui_sounds");
  EXPECT_TRUE(pool->HasEffect("click"));
  EXPECT_TRUE(pool->HasEffect("hover"));
}

TEST_F(XQAudioEffectManagerTest, FadingDownPausesThePoolsAndFadingUpResumesThem) {
  effects.CreatePool({"door"}, "global");
  FakeAudioEffect* playing = Fake(effects.PlayEffect("door", 1, 0.0f, 0.0f, 0.0f, false));
  // Taking the second clone straight from the entry gives one that can be freed while the first
  // keeps playing.
  XQAudioEffectEntry* entry = effects.FindPool("global")->FindEntryByName("door");
  FakeAudioEffect* idle = Fake(entry->Acquire(2));
  Fake(idle)->Finish();
  const XQMatrix4 listener = XQMatrix4::GetIdentity();
  // This step must come before the fade: a clone still marked in use would be paused instead of
  // stopped, and the stop count below would be 0.
  effects.UpdateWithListener(listener, 0.1f);  // the idle clone is free again
  ASSERT_EQ(effects.CountPlayingEffects(), 1);

  effects.FadeDown();
  // The loop is bounded to ten steps, one second in all, so a fade that does not end fails the
  // assertion below instead of hanging.
  for (int i = 0; i < 10 && effects.GetState() != XQ_AUDIO_SUBSYSTEM_DOWN; ++i)
    effects.UpdateWithListener(listener, 0.1f);
  ASSERT_EQ(effects.GetState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  EXPECT_TRUE(playing->paused);
  EXPECT_FALSE(playing->IsPlaying());
  EXPECT_EQ(idle->stops, 1);

  // The pools resume as soon as the fade up begins, before another update.
  effects.FadeUp();
  EXPECT_FALSE(playing->paused);
  // The clones in use follow fade x master x duck.
  effects.SetMasterGain(0.5f);
  // The master gain alone would give 0.5; the duck request has to push the product below that.
  effects.SetDuckRequest(true);
  effects.UpdateWithListener(listener, 0.1f);
  EXPECT_FLOAT_EQ(playing->groupGain, effects.GetAppliedGain());
  EXPECT_LT(playing->groupGain, 0.5f);
}

TEST_F(XQAudioEffectManagerTest, PositionLinksPlaceTheirEffectsEachFrame) {
  effects.CreatePool({"door"}, "global");
  XQAudioEffectPositionLink* link = effects.AllocatePositionLink();
  EXPECT_TRUE(link->IsFree());
  // Allocating does not reserve a link: while it is still free, the same one is handed out again.
  EXPECT_EQ(effects.AllocatePositionLink(), link);
  link->SetObjectHandle(42);
  link->SetPosition(XQVector3(1.0f, 2.0f, 3.0f));
  FakeAudioEffect* effect = Fake(effects.PlayEffect("door", 1, 0.0f, 0.0f, 0.0f, false));
  // The effect must name the link that holds it, since the link asserts this when it updates its
  // effects.
  effect->link = link;
  link->AddEffect(effect);
  EXPECT_EQ(effects.FindPositionLink(42), link);
  EXPECT_EQ(effects.FindPositionLink(43), nullptr);
  XQAudioEffectPositionLink* second = effects.AllocatePositionLink();
  EXPECT_NE(second, link);

  XQMatrix4 listener = XQMatrix4::GetIdentity();
  listener.pos = XQVector3(5.0f, 0.0f, 0.0f);
  effects.UpdateWithListener(listener, 0.1f);
  EXPECT_FLOAT_EQ(effect->position.y, 2.0f);
  EXPECT_FLOAT_EQ(effects.GetListenerTransform().pos.x, 5.0f);

  // An effect that names another link is refused.
  effect->link = second;
  EXPECT_EQ(QyFatalTextOf([&] { effects.UpdateWithListener(listener, 0.1f); }),
            "Assert failure: (effect->GetPositionLinkObject() == this)");
  // The manager requires free links when it is destroyed, so the link is released before the
  // fixture goes away.
  link->Free();
  EXPECT_TRUE(link->IsFree());
}

// The engine's own manager creates no effect, so loading adds no entries and playing finds
// nothing.
TEST_F(XQAudioEffectManagerTest, OverTheEngineEveryPoolStaysEmpty) {
  XQAudioManagerQy engine;
  world.platform.GetAudioSystem()->SetAudioManager(&engine);
  XQAudioEffectPoolForSurfaceTypes* pool = effects.CreatePool({"door"}, "global");
  EXPECT_EQ(pool->GetEntryCount(), 0);
  EXPECT_EQ(effects.PlayEffect("door", 1, 0.0f, 0.0f, 0.0f, false), nullptr);
  EXPECT_EQ(engine.CreateEffect("door", 1), nullptr);
  // The engine manager is local to this test, so the audio system must stop pointing at it before
  // it goes out of scope.
  world.platform.GetAudioSystem()->SetAudioManager(&world.manager);
}

}  // namespace
