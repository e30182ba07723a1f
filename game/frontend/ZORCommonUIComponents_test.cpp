/*
 * Checks the life of the shared icons and the screen factors against a loader that records its
 * loads and a count of living textures. The icons are followed through loading, release and a
 * second loading on the same object, with the refused calls in between. Since the instance is
 * static and outlives a test, the fixture resets it on both sides of each one.
 */
#include "game/frontend/ZORCommonUIComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/IconTextureLoader.h"
#include "tests/support/SceneWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The constructor's body runs after the platform member is made and the destructor's body before
// it is destroyed, so both resets happen while the platform exists.
class ZORCommonUIComponentsTest : public ::testing::Test {
 protected:
  ZORCommonUIComponentsTest() { ZORCommonUIComponents::ResetForTest(); }
  ~ZORCommonUIComponentsTest() override { ZORCommonUIComponents::ResetForTest(); }

  IconLoadingPlatform platform;
};

TEST_F(ZORCommonUIComponentsTest, TheIconsAreLoadedOnceFromTheirFolder) {
  // Counts are compared with this starting value, so textures alive elsewhere do not disturb them.
  const int live = IconTexture::Live();
  ZORCommonUIComponents& components = ZORCommonUIComponents::Instance();
  // The second request must not load again; the count of 27 loads below would show it.
  EXPECT_EQ(&components, &ZORCommonUIComponents::Instance());
  EXPECT_FALSE(components.IsReleased());
  ASSERT_EQ(platform.icons->loads.size(), 27u);
  EXPECT_EQ(platform.icons->loads[0], "data/global/ui/interaction_icons/blank blank");
  EXPECT_EQ(platform.icons->loads[15], "data/global/ui/interaction_icons/talk talk");
  EXPECT_EQ(platform.icons->loads[26], "data/global/ui/interaction_icons/btn_background btn_background");
  EXPECT_EQ(IconTexture::Live(), live + 27);
  // The three "blank" entries are three textures of the same file.
  EXPECT_NE(components.GetTexture(0), components.GetTexture(3));
  EXPECT_NE(components.GetTexture(3), components.GetTexture(9));
  EXPECT_STREQ(components.GetTexture(9)->GetName(), "blank");
  EXPECT_STREQ(components.GetTexture(25)->GetName(), "shimmy");
  // 27 is the first id past the end, as the ids run from 0 to 26.
  EXPECT_EQ(QyFatalTextOf([&] { components.GetTexture(27); }),
            "Assert failure: (id < ZOR_UI_TEXTURE_NUM_TEXTURES)");
  EXPECT_EQ(QyFatalTextOf([] { ZORCommonUIComponents::Create(); }), "Assert failure: (!pInstance_)");

  ZORCommonUIComponents::Destroy();
  EXPECT_EQ(IconTexture::Live(), live);
  // The reference can still be used after the release, because the object itself is static and
  // only its textures went.
  EXPECT_TRUE(components.IsReleased());
  EXPECT_FALSE(ZORCommonUIComponents::IsLoaded());
  EXPECT_EQ(components.GetTexture(4), nullptr);
  // A second destruction finds the textures missing.
  EXPECT_EQ(QyFatalTextOf([] { ZORCommonUIComponents::Destroy(); }), "Assert failure: (m_textures[ i ])");
  // The interface of a later logic gets the icons again, on the same instance.
  EXPECT_EQ(&ZORCommonUIComponents::Instance(), &components);
  EXPECT_TRUE(ZORCommonUIComponents::IsLoaded());
  EXPECT_NE(components.GetTexture(4), nullptr);
  EXPECT_EQ(IconTexture::Live(), live + 27);
}

TEST_F(ZORCommonUIComponentsTest, AMissingIconIsFatal) {
  // "jump" has id 8, so eight icons are already loaded when the report throws; the fixture's reset
  // deletes them.
  platform.icons->missing.insert("jump");
  EXPECT_EQ(QyFatalTextOf([] { ZORCommonUIComponents::Instance(); }), "Assert failure: (m_textures[ i ])");
}

TEST_F(ZORCommonUIComponentsTest, TheFactorsFollowTheScreenSize) {
  SceneWorld world;
  ZORCommonUIComponents& components = ZORCommonUIComponents::Instance();
  world.windows.SetBackBufferSize(800, 500);
  components.Update();
  // 1000 / 800 = 1.25 across and 1000 / 500 = 2 down.
  EXPECT_FLOAT_EQ(components.GetHorizontalFactor(), 1.25f);
  EXPECT_FLOAT_EQ(components.GetVerticalFactor(), 2.0f);
  // An unchanged size keeps the factors; a change of resolution is followed
  // on the next update.
  components.Update();
  EXPECT_FLOAT_EQ(components.GetHorizontalFactor(), 1.25f);
  world.windows.SetBackBufferSize(1000, 250);
  components.Update();
  EXPECT_FLOAT_EQ(components.GetHorizontalFactor(), 1.0f);
  EXPECT_FLOAT_EQ(components.GetVerticalFactor(), 4.0f);
  // A screen without size gives no factor rather than a division by 0.
  world.windows.SetBackBufferSize(0, 250);
  components.Update();
  // The two directions are independent: a width of 0 clears only the horizontal factor.
  EXPECT_EQ(components.GetHorizontalFactor(), 0.0f);
  EXPECT_FLOAT_EQ(components.GetVerticalFactor(), 4.0f);
}

}  // namespace
