/*
 * Checks what a GUI rectangle hands to the renderer by drawing it into a recording draw world and
 * reading back the quads. The drawing tests set up a rectangle, give it textures and call Frame,
 * which empties the recorder, advances the GUI and renders, so the result holds that frame's draws
 * only. Positions, texture coordinates, packed colours and state bits are then compared with fixed
 * values. Hit testing and colour packing are checked directly, without a frame.
 */
#include "gui/RenderRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "gui/AnimatedTexture.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/RenderBuffer.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiDrawWorld.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/GuiTextureWorld.h"
#include "tests/support/MemoryGuiFiles.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

class RenderRectTest : public ::testing::Test {
 protected:
  // The drawing state is reset through a static call, so it is not tied to one Gui and could carry
  // over from the test before. The constructor body runs after the members are built, so the reset
  // also comes after the new Gui.
  RenderRectTest() { Gui::Layer::ResetDrawingState(); }

  // Time enters only through the GUI's Update, and Render takes none, so Update has to come first
  // for a scale or animation step to show in this frame's draws. The draws are returned by value:
  // an earlier result stays usable after the next Clear.
  std::vector<GuiDrawWorld::Draw> Frame(Gui::RenderRect& rect, float seconds = 0.0f) {
    draws.Clear();
    gui.Update(seconds);
    rect.Render();
    return draws.Draws();
  }
  // The field constant indexes the table of bit layouts, and the entry found there extracts its
  // value from the draw's packed state word.
  static std::uint32_t State(const GuiDrawWorld::Draw& draw, std::uint32_t field) {
    return QY_MATERIAL_STATE_BITS[field].Read(draw.word);
  }

  GuiLogRecorder log;
  MemoryGuiFiles files;
  GuiDrawWorld draws;
  Gui::Gui gui;
  // Member order matters: `texture` is made by `draws`, and `image` wraps `texture`, so each must
  // stay below what it uses. Destruction runs in reverse, which ends `gui` before `draws`, `files`
  // and `log`.
  XQTexture* texture = draws.MakeTexture(32, 32);
  Gui::SingleTexture image{"image", texture};
};

TEST_F(RenderRectTest, ARectangleDrawsOneQuadWithTheGuiStates) {
  Gui::RenderRect rect(&gui);
  rect.SetRect(10, 20, 100, 50);
  EXPECT_TRUE(Frame(rect).empty()) << "no texture: nothing is drawn";
  // A null texture is not stored, so `image` becomes entry 0 of the list.
  rect.AddTexture(nullptr);
  EXPECT_EQ(rect.GetTextureCount(), 0u);
  rect.AddTexture(&image);
  const std::vector<GuiDrawWorld::Draw> drawn = Frame(rect);
  ASSERT_EQ(drawn.size(), 1u);
  const GuiDrawWorld::Draw& quad = drawn[0];
  EXPECT_EQ(quad.texture, draws.DefinitionOf(texture));
  EXPECT_EQ(quad.layer, Gui::RenderBuffer::kLayer);
  EXPECT_EQ(State(quad, QY_STATE_ALPHABLEND), 1u);
  EXPECT_EQ(State(quad, QY_STATE_ALPHATEST), 1u);
  EXPECT_EQ(State(quad, QY_STATE_BLENDFUNC), 2u);
  EXPECT_EQ(State(quad, QY_STATE_CULL), 0u);
  EXPECT_EQ(State(quad, QY_STATE_DEPTHWRITE), 0u);
  EXPECT_EQ((quad.key0 >> 1) & 0x7FFu, 4u);
  // Bits 8 to 11 are zero here; the tiling test finds 0x500 in the same bits once the texture
  // repeats.
  EXPECT_EQ(quad.samplerWord & 0xF3Cu, 0x028u) << "linear filters, clamped";
  // Bottom-left, bottom-right, top-left, top-right, half a pixel up-left.
  EXPECT_FLOAT_EQ(quad.positions[0].x, 9.5f);
  // The bottom edge is 20 + 50 = 70 and the right edge 10 + 100 = 110; less half a pixel they give
  // 69.5 and 109.5.
  EXPECT_FLOAT_EQ(quad.positions[0].y, 69.5f);
  EXPECT_FLOAT_EQ(quad.positions[3].x, 109.5f);
  EXPECT_FLOAT_EQ(quad.positions[3].y, 19.5f);
  EXPECT_EQ(quad.colours[0], 0x7F7F7F7Fu) << "opaque white packs to 127";
  EXPECT_FLOAT_EQ(quad.uvs[3].first, 1.0f);
  EXPECT_FLOAT_EQ(quad.uvs[3].second, 0.0f);

  rect.SetAdditive(true);
  rect.SetColour(Gui::GuiColour{255, 128, 0, 255});
  rect.SetAlpha(0.5f);
  const std::vector<GuiDrawWorld::Draw> added = Frame(rect);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(State(added[0], QY_STATE_BLENDFUNC), 3u);
  // From the top byte down: alpha 0.5 gives 0x3F, red 255 gives 0x7F, green 128 gives 0x40 and
  // blue 0 stays 0. A full channel is 127, not 255.
  EXPECT_EQ(added[0].colours[0], 0x3F7F4000u);

  gui.SetDrawing(false);
  EXPECT_TRUE(Frame(rect).empty()) << "not drawing";
  gui.SetDrawing(true);
  // The list holds one texture, so index 1 is out of range. It is not clamped to the last entry
  // but leaves nothing selected, and drawing resumes only when index 0 is chosen again.
  rect.SetTextureIndex(1);
  EXPECT_EQ(rect.GetTextureIndex(), -1) << "outside the list: none";
  EXPECT_TRUE(Frame(rect).empty());
  rect.SetTextureIndex(0);
  EXPECT_EQ(Frame(rect).size(), 1u);
  rect.ClearTextures();
  EXPECT_TRUE(Frame(rect).empty());
  // A framework texture without an engine texture (a movie that failed)
  // draws nothing.
  XQTextureQy failed(nullptr);
  Gui::SingleTexture frame("frame", &failed);
  rect.AddTexture(&frame);
  EXPECT_TRUE(Frame(rect).empty());
}

TEST_F(RenderRectTest, TheEngineTextureIsFoundWhicheverNodeTheFrameworkTextureHolds) {
  // A framework texture over a texture resource draws its definition; one
  // over a definition (or a kind of definition) draws that; a resource
  // without a definition, or a framework texture of another kind, nothing.
  QyNodePtr definition(new QyDefTextureNode);
  // Both nodes are held by node pointers for the whole test, because the case table below compares
  // against raw pointers to them.
  QyNodePtr target(new QyDefRenderTargetTextureNode);
  XQTextureQy overDefinition(definition.Get());
  XQTextureQy overTarget(target.Get());
  XQTextureQy overLoneResource(new QyResTexture);
  SizedTexture other(32, 32);
  struct Case {
    const char* name;
    XQTexture* texture;
    QyNodeBase* drawn;
  };
  const Case cases[] = {{"resource", texture, draws.DefinitionOf(texture)},
                        {"definition", &overDefinition, definition.Get()},
                        {"render target", &overTarget, target.Get()},
                        {"resource alone", &overLoneResource, nullptr},
                        {"other kind", &other, nullptr}};
  // Each case is checked twice: by asking RenderBuffer for the engine texture, and by drawing a
  // rectangle with it. Where no engine texture is expected, the frame must be empty.
  for (const Case& c : cases) {
    EXPECT_EQ(Gui::RenderBuffer::EngineTextureOf(c.texture), c.drawn) << c.name;
    Gui::SingleTexture single(c.name, c.texture);
    Gui::RenderRect rect(&gui);
    rect.SetRect(0, 0, 16, 16);
    rect.AddTexture(&single);
    const std::vector<GuiDrawWorld::Draw> drawn = Frame(rect);
    if (!c.drawn) {
      EXPECT_TRUE(drawn.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u) << c.name;
    EXPECT_EQ(drawn[0].texture, c.drawn) << c.name;
  }
}

TEST_F(RenderRectTest, HitTestIncludesTheEdges) {
  Gui::RenderRect rect(&gui);
  rect.SetRect(10, 20, 100, 50);
  // The rectangle spans x 10 to 110 and y 20 to 70, so (110, 70) on the far corner still hits,
  // while one pixel beyond, or half a pixel above the top, misses.
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{10, 20, true},   {110, 70, true}, {9, 20, false},
               {111, 70, false}, {60, 71, false}, {60, 19.5f, false}};
  for (const auto& c : cases) {
    float dx = 0.0f;
    float dy = 0.0f;
    EXPECT_EQ(rect.HitTest(c.x, c.y, &dx, &dy), c.inside) << c.x << "," << c.y;
    // The offsets from the top-left corner are written on a miss too: the point (9, 20) gives dx =
    // -1 and dy = 0.
    EXPECT_FLOAT_EQ(dx, c.x - 10.0f);
    EXPECT_FLOAT_EQ(dy, c.y - 20.0f);
  }
}

TEST_F(RenderRectTest, TilesCoverTheRectangle) {
  Gui::RenderRect rect(&gui);
  rect.SetRect(0, 0, 100, 50);
  rect.SetTile(true);
  rect.AddTexture(&image);
  const std::vector<GuiDrawWorld::Draw> drawn = Frame(rect);
  // 100 pixels take three whole 32-pixel tiles and one of 4, and 50 pixels take one whole tile and
  // one of 18: 4 columns by 2 rows. Quads come row by row, so index 3 ends the first row and index
  // 4 starts the second.
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_EQ(drawn[0].samplerWord & 0xF00u, 0x500u) << "repeated";
  // The last column: 4 pixels wide, u to 1/8 of the image.
  const GuiDrawWorld::Draw& last = drawn[3];
  EXPECT_FLOAT_EQ(last.positions[1].x - last.positions[0].x, 4.0f);
  EXPECT_FLOAT_EQ(last.uvs[1].first, 0.125f);
  EXPECT_FLOAT_EQ(last.uvs[0].first, 0.0f);
  // The second row: 18 pixels high, v to 18/32.
  EXPECT_FLOAT_EQ(drawn[4].positions[0].y - drawn[4].positions[2].y, 18.0f);
  EXPECT_FLOAT_EQ(drawn[4].uvs[0].second, 18.0f / 32.0f);

  // What cannot be tiled is drawn untiled.
  XQTexture* huge = draws.MakeTexture(1, 1);
  Gui::SingleTexture dot("dot", huge);
  // The region is 0 wide and 5 high, so no number of copies could fill the rectangle.
  Gui::SingleTexture empty("empty", huge, {0, 0, 0, 5});
  const struct {
    // The last case would need 1000 x 1000 = 1,000,000 quads of one pixel each.
    const char* what;
    Gui::SingleTexture* image;
    std::int32_t width, height;
  } untiled[] = {{"an image under a pixel", &empty, 100, 50},
                 {"no width", &image, 0, 50},
                 {"a negative height", &image, 100, -5},
                 {"too many quads", &dot, 1000, 1000}};
  for (const auto& c : untiled) {
    Gui::RenderRect other(&gui);
    other.SetTile(true);
    other.SetRect(0, 0, c.width, c.height);
    other.AddTexture(c.image);
    const std::vector<GuiDrawWorld::Draw> one = Frame(other);
    EXPECT_EQ(other.GetQuadCount(), 1u) << c.what;
    EXPECT_FALSE(other.IsTiled()) << c.what;
    // Only an upper bound is checked for the draws; the quad count above is the exact check.
    EXPECT_LE(one.size(), 1u) << c.what;
  }
}

TEST_F(RenderRectTest, TextureCoordinatesScaleFlipAndScroll) {
  Gui::RenderRect rect(&gui);
  rect.SetRect(0, 0, 32, 32);
  rect.AddTexture(&image);
  // The range makes u run from 0 to 0.5 across the rectangle; the flip swaps the ends, so the left
  // corners get 0.5 and the right ones 0.
  rect.SetUVRange(0.5f, 1.0f);
  rect.SetFlipU(true);
  std::vector<GuiDrawWorld::Draw> drawn = Frame(rect);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].uvs[0].first, 0.5f) << "the left half, mirrored";
  EXPECT_FLOAT_EQ(drawn[0].uvs[1].first, 0.0f);
  rect.SetFlipU(false);
  // Offsets wrap into 0 to 1 in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75. They
  // are then added to the scaled coordinates, so u runs from 0.25 to 0.5 + 0.25 = 0.75.
  rect.ScrollUVs(1.25f, -0.25f);
  EXPECT_FLOAT_EQ(rect.GetUOffset(), 0.25f);
  EXPECT_FLOAT_EQ(rect.GetVOffset(), 0.75f);
  drawn = Frame(rect);
  EXPECT_FLOAT_EQ(drawn[0].uvs[0].first, 0.25f);
  EXPECT_FLOAT_EQ(drawn[0].uvs[1].first, 0.75f);
  EXPECT_FLOAT_EQ(drawn[0].uvs[2].second, 0.75f);
  rect.Spin(7.0f);
  EXPECT_NEAR(rect.GetTextureRotation(), 7.0f - 6.2831855f, 1e-5f);
  // The angle stands at about 0.717, so one radian back would be about -0.283; it has to wrap to a
  // value that is not negative.
  rect.Spin(-1.0f);
  EXPECT_GE(rect.GetTextureRotation(), 0.0f);
}

TEST_F(RenderRectTest, TheScaleMovesTowardsItsTarget) {
  Gui::RenderRect rect(&gui);
  rect.SetRect(0, 0, 100, 100);
  rect.AddTexture(&image);
  rect.SetTargetScale(2.0f, 1.0f);
  // The scale starts at 1 and moves 1.0 a second, so half a second brings it to 1.5. The next 0.75
  // seconds would reach 2.25, but the scale stops at the target.
  Frame(rect, 0.5f);
  EXPECT_FLOAT_EQ(rect.GetCurrentScale(), 1.5f);
  const std::vector<GuiDrawWorld::Draw> drawn = Frame(rect, 0.75f);
  EXPECT_FLOAT_EQ(rect.GetCurrentScale(), 2.0f);
  ASSERT_EQ(drawn.size(), 1u);
  // Twice the size about the centre (50, 50).
  EXPECT_FLOAT_EQ(drawn[0].positions[2].x, -50.5f);
  // At scale 2 the 100-pixel square reaches from -50 to 150, and the half-pixel shift makes that
  // -50.5 to 149.5.
  EXPECT_FLOAT_EQ(drawn[0].positions[3].x, 149.5f);
  // SetScale takes effect at once, with no frame in between.
  rect.SetScale(1.0f);
  EXPECT_FLOAT_EQ(rect.GetCurrentScale(), 1.0f);
}

TEST_F(RenderRectTest, PackedColours) {
  // The last two rows go outside the alpha range: 2.0 packs as full alpha, 0x7F, and -1.0 as 0, so
  // neither spills into the colour bytes.
  const struct {
    Gui::GuiColour colour;
    float alpha;
    std::uint32_t packed;
  } cases[] = {{{255, 255, 255, 255}, 1.0f, 0x7F7F7F7Fu},
               {{255, 128, 0, 255}, 0.5f, 0x3F7F4000u},
               {{0, 0, 0, 255}, 2.0f, 0x7F000000u},
               {{0, 0, 0, 255}, -1.0f, 0x00000000u}};
  for (const auto& c : cases) EXPECT_EQ(Gui::RenderBuffer::PackColour(c.colour, c.alpha), c.packed);
}

TEST_F(RenderRectTest, AnAnimatedTextureAdvancesWithTheFrameTime) {
  // This frame is the right half of the same texture, so its left edge has u = 16 / 32 = 0.5. That
  // value tells the two frames apart below.
  Gui::SingleTexture second("second", texture, {16, 0, 16, 32});
  Gui::AnimatedTexture animation("spin.tani");
  animation.AddFrame(&image, 0.1f);
  animation.AddFrame(&second, 0.1f);
  Gui::RenderRect rect(&gui);
  rect.SetRect(0, 0, 32, 32);
  rect.AddTexture(&animation);
  std::vector<GuiDrawWorld::Draw> drawn = Frame(rect, 0.05f);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].uvs[0].first, 0.0f);
  // The total is now 0.15 seconds, past the first frame's 0.1 and short of the end of the second
  // at 0.2.
  drawn = Frame(rect, 0.1f);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].uvs[0].first, 0.5f);
  std::int32_t width = 0;
  std::int32_t height = 0;
  ASSERT_TRUE(rect.GetTextureSize(width, height));
  EXPECT_EQ(width, 16) << "the frame shown";
}

}  // namespace
