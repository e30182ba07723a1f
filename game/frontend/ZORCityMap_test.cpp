// The city map: location keys, known locations, texts and layers.

#include "game/frontend/ZORCityMap.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/ZORInteractableModel.h"
#include "gui/Layer.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Widens each char by itself, which is right for ASCII text only.
std::u16string Wide(const char* text) {
  const std::string narrow(text);
  return {narrow.begin(), narrow.end()};
}

// The order of the members matters: the reporter stands before the map is built, so a failed
// assert throws instead of ending the run, and the GUI exists before the map takes its root and
// outlives it. The map has no logic, so showing it changes no player mode.
class ZORCityMapTest : public ::testing::Test {
 protected:
  ScopedThrowingFatalReporter fatal;
  InterfaceGui gui{{"CITYMAP_Layer", "CITYMAP_text"}};
  ZORCityMap map{nullptr, &gui.Root()};
  Gui::Layer& UI() { return *gui.Layer("CITYMAP_Layer"); }
  Gui::Layer& Text() { return *gui.Layer("CITYMAP_text"); }
};

TEST_F(ZORCityMapTest, ALocationKeyIsThePlaceNameBeforeTheColon) {
  // In the third row the colon comes directly after the prefix, so the name stays whole; in the
  // fourth the first of two colons ends the key.
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"QyEntity_Uid_harbour:3", "harbour"},
      {"QyEntity_Uid_harbour", "QyEntity_Uid_harbour"},
      {"QyEntity_Uid_:3", "QyEntity_Uid_:3"},
      {"QyEntity_Uid_a:b:c", "a"},
      {"QyEntity_Uid_", "QyEntity_Uid_"},
      // Shorter than the prefix: nothing after it, so the whole name.
      {"NoName", "NoName"},
      {"a:b", "a:b"},
      {nullptr, "NoName"},
  };
  // Streaming a null char pointer is undefined, so the null case is printed as a word.
  for (const auto& c : cases) EXPECT_EQ(ZORCityMap::LocationKey(c.name), c.key) << (c.name ? c.name : "null");
}

TEST_F(ZORCityMapTest, KnownLocationsAreKeptInOrderAndMatchedExactly) {
  map.AddLocation("harbour");
  map.AddLocation("harbour");
  map.AddLocation("Market");
  EXPECT_EQ(map.GetLocations(), (std::vector<std::string>{"harbour", "harbour", "Market"}));
  EXPECT_TRUE(map.IsKnownLocation("harbour"));
  EXPECT_FALSE(map.IsKnownLocation("market"));
  EXPECT_FALSE(map.IsKnownLocation("harbour "));
}

TEST_F(ZORCityMapTest, HoveringShowsTheCmTextOfThePartName) {
  // The text key keeps the ":3" that a location key would drop.
  map.ShowText("harbour:3");
  // Without a text for the key the key itself shows.
  EXPECT_EQ(std::u16string(map.GetText().c_str()), Wide("cm_harbour:3"));
  // The target alpha is checked because showing and hiding only set where the fade is heading.
  EXPECT_EQ(Text().GetTargetAlpha(), 255.0f);
  map.HideText();
  EXPECT_EQ(Text().GetTargetAlpha(), 0.0f);
}

TEST_F(ZORCityMapTest, TheLayersFollowTheScreen) {
  EXPECT_FALSE(UI().IsVisible());
  EXPECT_FALSE(Text().IsVisible());
  map.ShowMap("city");
  EXPECT_EQ(map.GetState(), ZORInteractableModelBase::kOpen);
  EXPECT_EQ(map.GetModel()->GetName(), "city");
  EXPECT_EQ(UI().GetTargetAlpha(), 255.0f);
  EXPECT_FALSE(Text().IsVisible());
  // The test sets the alpha by hand in place of a running fade: 127.5 / 255 = 0.5.
  UI().SetAlpha(127.5f);
  EXPECT_NEAR(map.GetFade(), 0.5f, 1e-4f);
  map.SetHidden(true);
  EXPECT_FALSE(UI().IsEnabled());
  map.SetHidden(false);
  EXPECT_TRUE(UI().IsEnabled());

  map.Close();
  EXPECT_EQ(UI().GetTargetAlpha(), 0.0f);
  // The layer is still partly visible here, so the update must leave the screen closing; only the
  // update after alpha 0 may close it.
  map.Update();
  EXPECT_EQ(map.GetState(), ZORInteractableModelBase::kClosing);
  UI().SetAlpha(0.0f);
  map.Update();
  EXPECT_EQ(map.GetState(), ZORInteractableModelBase::kClosed);
  EXPECT_FALSE(map.IsActive());
  EXPECT_FALSE(UI().IsVisible());
  // The map keeps its model for the next showing.
  EXPECT_NE(map.GetModel(), nullptr);
}

TEST_F(ZORCityMapTest, MissingLayersAreReported) {
  InterfaceGui bare{{"CITYMAP_Layer"}};
  EXPECT_EQ(QyFatalTextOf([&] { ZORCityMap broken(nullptr, &bare.Root()); }),
            "Assert failure: (m_pTextLayer)");
}

}  // namespace
