/*
 * Exercises the effect manager over a small logic world, with a fake audio manager in place of
 * real sound. The fixture supplies two objects, two location tags and a one-entry sound list,
 * which the tests use for pools, place lookup and playback. Its member order matters: the manager
 * under test is built last, from the world's logic, and so is destroyed first.
 */
#include "game/audio/ZORAudioEffectManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakeAudioEffect.h"
#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioEffectPoolForSurfaceTypes.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// A logic with the objects "lever" and "well", a set with the tags
// "LOCT_well" and "LOCT_gate", and a fake audio manager that makes every
// effect asked for.
class ZORAudioEffectManagerTest : public ::testing::Test {
 protected:
  ZORAudioEffectManagerTest() {
    SetImageBuilder set = SetImageBuilder::Minimal();
    set.tags.push_back({"LOCT_well", 1.0f, 0.0f, 0.0f});
    set.tags.push_back({"LOCT_gate", 0.0f, 2.0f, 0.0f});
    // The members already exist when this body runs, so the tags are loaded after the manager was
    // built; it looks them up at each call.
    world.Objects().GetSetImage().Load(set.Build());
    world.Platform().GetAudioSystem()->SetAudioManager(&audio);
    // Effects exist in the global folder alone, so a pool built with another folder set would find
    // none. The path arrives here with backslashes, although the manager sets it with forward
    // slashes.
    audio.hasEffect = [](const std::string& directory, const std::string&) {
      return directory == "data\\global\\sound\\";
    };
    const char texts[] = "click\0\0\0";
    // The variable name "gui_sounds" matters, as the pool made from this list takes it over.
    lists.NewArrayWithValues("lists", "gui_sounds", XQ_NDT_STRING, 1, texts, 0);
  }
  // The audio system holds a bare pointer to a member of this fixture, so it is cleared before the
  // members are destroyed.
  ~ZORAudioEffectManagerTest() override { world.Platform().GetAudioSystem()->SetAudioManager(nullptr); }
  const XQNamedDataValue& List() { return *lists.GetVar("lists", "gui_sounds", XQ_NDT_STRING); }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world{"", {{"lever", 0}, {"well", 0}}};
  FakeXQAudioManager audio;
  XQNamedDataStore lists;
  ZORAudioEffectManager effects{&world.Logic()};
};

TEST_F(ZORAudioEffectManagerTest, RegistersTheFloorSurfacesAndTheGlobalFolder) {
  // The empty surface plus the eleven floor surfaces.
  ASSERT_EQ(effects.GetSurfaceTypeCount(), 12);
  EXPECT_STREQ(effects.GetSurfaceTypeName(0), "");
  EXPECT_STREQ(effects.GetSurfaceTypeName(3), "surface_stone");
  // Index and number differ by one because the empty surface comes first: index 3 has number 2,
  // and index 11 has number 10.
  EXPECT_EQ(effects.GetSurfaceTypeNumber(3), 2);
  EXPECT_STREQ(effects.GetSurfaceTypeName(11), "surface_mud");
  EXPECT_EQ(effects.GetSurfaceTypeNumber(11), 10);
  EXPECT_STREQ(effects.GetGlobalSoundPath(), "data/global/sound/");
  EXPECT_STREQ(XQAudioManager::GetEffectDirectory(), "data/global/sound/");
  EXPECT_STREQ(XQAudioManager::GetSecondaryEffectDirectory(), "data/global/sound/");
  struct Case {
    const char* name;
    std::int32_t number;
  };
  // A change of case, an empty name and a partial name each give 0, which shows that the match is
  // exact.
  for (const Case& c : {Case{"surface_wooden_crate", 4}, Case{"surface_mud", 10}, Case{"Surface_Mud", 0},
                        Case{"", 0}, Case{"mud", 0}}) {
    EXPECT_EQ(effects.GetSurfaceTypeIndex(c.name), c.number) << c.name;
  }
}

TEST_F(ZORAudioEffectManagerTest, SoundFoldersJoinTheGivenParts) {
  struct Case {
    const char* section;
    const char* set;
    const char* path;
  };
  for (const Case& c :
       {Case{"paris", "church", "data/paris/church/sound/"}, Case{nullptr, "church", "data/church/sound/"},
        Case{"paris", nullptr, "data/paris/sound/"}, Case{nullptr, nullptr, "data/sound/"}}) {
    effects.BuildSoundPath(c.section, c.set);
    EXPECT_STREQ(effects.GetSetSoundPath(), c.path);
  }
  const std::string longer(300, 's');
  effects.BuildSoundPath(longer.c_str(), nullptr);
  // The full path would take 5 + 300 + 1 + 6 = 312 characters; the 256-byte buffer keeps 255 and
  // the terminator.
  EXPECT_EQ(std::string(effects.GetSetSoundPath()).size(), 255u);
}

TEST_F(ZORAudioEffectManagerTest, EachPoolIsMadeOnceAndForgottenWhenDestroyed) {
  XQAudioEffectPoolForSurfaceTypes* gui = effects.CreateGuiEffectPool(List());
  ASSERT_NE(gui, nullptr);
  EXPECT_STREQ(gui->GetName(), "gui_sounds");
  EXPECT_TRUE(gui->HasEffect("click"));
  EXPECT_EQ(effects.GetGuiEffectPool(), gui);
  // A second create must stop at the assert, whose text spells out the member, so renaming the
  // member changes this message.
  EXPECT_EQ(QyFatalTextOf([&] { effects.CreateGuiEffectPool(List()); }),
            "Assert failure: (0L == m_guiEffectPool)");
  effects.DestroyGuiEffectPool();
  EXPECT_EQ(effects.GetGuiEffectPool(), nullptr);
  EXPECT_EQ(effects.FindPool("gui_sounds"), nullptr);
  // Destroying a pool twice, or one that was never made, must do nothing.
  effects.DestroyGuiEffectPool();
  effects.DestroySetEffectPool();
  effects.DestroyGlobalEffectPool();
  effects.DestroySurfaceRelativeEffectPool();

  // The same list can be used again because the GUI pool made from it is gone by now.
  effects.CreateGlobalEffectPool(List());
  EXPECT_EQ(QyFatalTextOf([&] { effects.CreateGlobalEffectPool(List()); }),
            "Assert failure: (0L == m_globalEffectPool)");
  effects.CreateSetEffectPool({"bell"}, "church");
  EXPECT_EQ(QyFatalTextOf([&] { effects.CreateSetEffectPool({"bell"}, "church"); }),
            "Assert failure: (0L == m_setEffectPool)");
  effects.CreateSurfaceRelativeEffectPool(List(), 1, 2);
  // The two numbers have no influence on the pool; they just fill the parameters.
  EXPECT_EQ(QyFatalTextOf([&] { effects.CreateSurfaceRelativeEffectPool(List(), 1, 2); }),
            "Assert failure: (0L == m_surfaceRelativeEffectPool)");
  EXPECT_TRUE(effects.GetSetEffectPool()->HasEffect("bell"));
}

TEST_F(ZORAudioEffectManagerTest, NamedPositionsAreObjectsBeforeTags) {
  const ZORNamedPosition none = effects.GetNamedPosition("NO_POSITION");
  EXPECT_EQ(none.id, 0u);
  EXPECT_FALSE(none.positional);
  // "well" is both an object and a tag: the object wins.
  const ZORNamedPosition well = effects.GetNamedPosition("well");
  // An object's id is its address, which shows that the tag "LOCT_well" was not the one taken.
  EXPECT_EQ(well.id, reinterpret_cast<XQAudioEffectOwnerId>(&world.Object(11)));
  const ZORNamedPosition gate = effects.GetNamedPosition("gate");
  // The id is the hash of the full tag name with its prefix, not of the name asked for.
  EXPECT_EQ(gate.id, XQHashStr::Hash("LOCT_gate"));
  EXPECT_TRUE(gate.positional);
  // The gate tag was stored at (0, 2, 0), so y alone tells it apart from a default position.
  EXPECT_FLOAT_EQ(gate.position.y, 2.0f);
  EXPECT_EQ(QyFatalTextOf([&] { effects.GetNamedPosition("cellar"); }),
            "(cellar) is neither an object nor a location tag.");
}

TEST_F(ZORAudioEffectManagerTest, EffectsPlayAtNamedPositions) {
  effects.CreateGuiEffectPool(List());
  // The cast relies on the fake audio manager having made the effect; its fields show what the
  // manager passed on.
  auto* atGate =
      static_cast<FakeAudioEffect*>(effects.PlayEffectAt("click", "gate", 0.0f, 0.0f, 0.0f, false));
  ASSERT_NE(atGate, nullptr);
  EXPECT_EQ(atGate->ownerId, XQHashStr::Hash("LOCT_gate"));
  EXPECT_FLOAT_EQ(atGate->position.y, 2.0f);
  EXPECT_TRUE(effects.IsEffectPlayingAt("click", "gate"));
  // The effect at the gate is playing, but under another owner, so asking without a place must not
  // find it.
  EXPECT_FALSE(effects.IsEffectPlayingAt("click", "no_position"));
  auto* loose = static_cast<FakeAudioEffect*>(
      effects.PlaySurfaceEffectAt("click", "No_Position", 2, 0.0f, 0.0f, 0.0f, false));
  ASSERT_NE(loose, nullptr);
  // Reuse is off and the owners differ, so the second request must give an effect of its own.
  EXPECT_NE(loose, atGate);
  EXPECT_EQ(loose->ownerId, 0u);
  // The effect was started with surface 2 and is still found when asked for with surface 0.
  EXPECT_TRUE(effects.IsSurfaceEffectPlayingAt("click", "no_position", 0));
  EXPECT_TRUE(effects.FadeEffectAt("click", "gate", 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(atGate->fadeSeconds, 1.0f);
}

}  // namespace
