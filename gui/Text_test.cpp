/*
 * Checks the Text control by the glyph quads it draws and by the state of its TextRender. Each
 * test makes controls in a GuiControlWorld, sets their inputs by name and runs a frame, whose
 * draws are then measured by their smallest x and y. The font added by the fixture is also the
 * default the controls fall back to.
 */
#include "gui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/GuiControlWorld.h"

namespace {

// The smallest x and y of the drawn vertices.
std::pair<float, float> TopLeft(const std::vector<GuiDrawWorld::Draw>& drawn) {
  // Starts above any coordinate used here; with no draws the result stays at 1e9 and cannot pass
  // for a real position.
  float x = 1e9f;
  float y = 1e9f;
  for (const GuiDrawWorld::Draw& draw : drawn) {
    for (const QyVector3& p : draw.positions) {
      x = std::min(x, p.x);
      y = std::min(y, p.y);
    }
  }
  return {x, y};
}

class TextTest : public ::testing::Test {
 protected:
  TextTest() { font = world.AddFont("font"); }
  GuiControlWorld world;
  Gui::GuiFont* font = nullptr;
};

// The glyph quads of the text (the shadow's come first, `skip` of them).
std::vector<GuiDrawWorld::Draw> Glyphs(std::vector<GuiDrawWorld::Draw> drawn, std::size_t skip) {
  // Skipping more draws than there are leaves an empty list instead of erasing past the end.
  drawn.erase(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(std::min(skip, drawn.size())));
  return drawn;
}

TEST_F(TextTest, CentringFollowsHCenterTextAndTheHeight) {
  struct Case {
    bool centre;
    float height;
    float left, top;
  } cases[] = {{true, 100, 180, 89.5f}, {false, 100, 100, 89.5f}, {false, 0, 100, 50}, {true, 0, 180, 50}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.centre) + " " + std::to_string(c.height));
    // A name of its own for each case, as the controls share one world.
    const std::string name = "text" + std::to_string(n++);
    Gui::Text* text = world.Make<Gui::Text>(name.c_str(), 100, 50, 200, c.height);
    EXPECT_FALSE(text->IsInteractive());
    world.Input<Gui::GString<char16_t>>(text, "Text")->Set(Gui::GString<char16_t>(u"Abcde"));
    world.Input<std::int32_t>(text, "Size")->Set(20);
    world.Input<bool>(text, "HCenterText")->Set(c.centre);
    const auto drawn = world.Frame(text);
    ASSERT_EQ(drawn.size(), 5u) << "five glyphs, no shadow";
    EXPECT_FLOAT_EQ(TopLeft(drawn).first, c.left);
    EXPECT_FLOAT_EQ(TopLeft(drawn).second, c.top);
  }
}

TEST_F(TextTest, ShadowSizeAndTextFollowTheirValues) {
  Gui::Text* text = world.Make<Gui::Text>("text", 0, 0, 0, 0);
  EXPECT_TRUE(world.Frame(text).empty()) << "empty text";
  EXPECT_EQ(text->GetTextRender()->GetFont(), font) << "the default font";
  world.Input<Gui::GString<char16_t>>(text, "Text")->Set(Gui::GString<char16_t>(u"Ab"));
  world.Input<std::int32_t>(text, "ShadowDist")->Set(3);
  const auto drawn = world.Frame(text);
  ASSERT_EQ(drawn.size(), 4u) << "two glyphs and their shadows";
  // The first two draws are the shadows; each must lie 3 right of and 3 below its glyphs.
  const std::vector<GuiDrawWorld::Draw> shadow(drawn.begin(), drawn.begin() + 2);
  EXPECT_FLOAT_EQ(TopLeft(shadow).first - TopLeft(Glyphs(drawn, 2)).first, 3.0f);
  EXPECT_FLOAT_EQ(TopLeft(shadow).second - TopLeft(Glyphs(drawn, 2)).second, 3.0f);
  // No Size has been set yet, so this is the default.
  EXPECT_FLOAT_EQ(text->GetTextRender()->GetTextSize(), 30.0f);
  world.Input<std::int32_t>(text, "Size")->Set(40);
  world.Frame(text);
  EXPECT_FLOAT_EQ(text->GetTextRender()->GetTextSize(), 40.0f);
}

TEST_F(TextTest, TheFirstFontsEntryIsLoaded) {
  Gui::GuiFont* second = world.AddFont("second");
  Gui::Text* text = world.Make<Gui::Text>("text", 0, 0, 0, 0, {}, {"second", "font"});
  EXPECT_EQ(text->GetTextRender()->GetFont(), second);
  Gui::Text* missing = world.Make<Gui::Text>("missing", 0, 0, 0, 0, {}, {"nowhere"});
  // The log holds this one line alone, so loading "second" reported nothing.
  EXPECT_EQ(world.log.Lines(),
            std::vector<std::string>{"Gui::LoadFontDef: file not found on any search path, nowhere"});
  world.Input<Gui::GString<char16_t>>(missing, "Text")->Set(Gui::GString<char16_t>(u"Ab"));
  // The fallback is checked after a frame with text, not straight after the control is made.
  world.Frame(missing);
  EXPECT_EQ(missing->GetTextRender()->GetFont(), font) << "the default font instead";
}

}  // namespace
