#include "gui/RenderBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "tests/support/GuiDrawWorld.h"
#include "tests/support/GuiTextureWorld.h"

namespace {

class RenderBufferTest : public ::testing::Test {
 protected:
  // A quad over `texture` from (0, 0) to (10, 20), its colours and texture
  // rectangle set.
  static Gui::RenderBuffer Quad(XQTexture* texture) {
    Gui::RenderBuffer quad;
    quad.SetTexture(texture);
    quad.SetPosition(Gui::RenderBuffer::BOTTOM_LEFT, QyVector3(0.0f, 20.0f, 0.0f));
    quad.SetPosition(Gui::RenderBuffer::BOTTOM_RIGHT, QyVector3(10.0f, 20.0f, 0.0f));
    quad.SetPosition(Gui::RenderBuffer::TOP_LEFT, QyVector3(0.0f, 0.0f, 0.0f));
    quad.SetPosition(Gui::RenderBuffer::TOP_RIGHT, QyVector3(10.0f, 0.0f, 0.0f));
    quad.SetColours(0x11223344u, 0x55667788u);
    quad.SetUVs(0.25f, 0.0f, 0.75f, 1.0f);
    return quad;
  }
  std::vector<GuiDrawWorld::Draw> Drawn(const Gui::RenderBuffer& quad) {
    world.Clear();
    quad.Draw();
    return world.Draws();
  }
  static std::uint32_t State(const GuiDrawWorld::Draw& draw, std::uint32_t field) {
    return QY_MATERIAL_STATE_BITS[field].Read(draw.word);
  }

  GuiDrawWorld world;
  XQTexture* texture = world.MakeTexture(16, 16);
};

// Every component at half value; alpha first through the multiplier and
// truncated to a byte (kept within 0..255, whatever the multiplier).
TEST_F(RenderBufferTest, ColoursPackAtHalfValueWithTheAlphaMultiplied) {
  const struct {
    Gui::GuiColour colour;
    float alpha;
    std::uint32_t packed;
  } cases[] = {
      {{255, 255, 255, 255}, 1.0f, 0x7F7F7F7Fu},
      {{255, 128, 0, 255}, 1.0f, 0x7F7F4000u},
      {{1, 3, 5, 255}, 0.5f, 0x3F000102u},  // 127.5 -> 127 -> 63
      {{255, 255, 255, 200}, 0.0f, 0x007F7F7Fu},
      {{255, 255, 255, 200}, 4.0f, 0x7F7F7F7Fu},
      {{255, 255, 255, 200}, -1.0f, 0x007F7F7Fu},
      {{255, 255, 255, 200}, std::numeric_limits<float>::quiet_NaN(), 0x007F7F7Fu},
      {{255, 255, 255, 3}, 1.0f, 0x017F7F7Fu},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Gui::RenderBuffer::PackColour(c.colour, c.alpha), c.packed)
        << int{c.colour.red} << " " << int{c.colour.alpha} << " x " << c.alpha;
  }
}

// One indexed strip of the four vertices in order on the GUI's layer, with
// the fixed 2D states (alpha blended and tested, no culling, no depth
// writes, the 2D shader), blending by the additive flag, and linear filters
// that repeat only when tiled.
TEST_F(RenderBufferTest, AQuadIsOneStripWithTheTwoDimensionalStates) {
  Gui::RenderBuffer quad = Quad(texture);
  const struct {
    const char* what;
    bool additive;
    bool tiled;
    std::uint32_t blend;
    std::uint32_t sampling;
  } cases[] = {
      {"ordinary", false, false, 2u, 0x028u},
      {"additive", true, false, 3u, 0x028u},
      {"tiled", false, true, 2u, 0x528u},
      {"tiled then not", false, false, 2u, 0x028u},
  };
  for (const auto& c : cases) {
    quad.SetAdditive(c.additive);
    quad.SetTiled(c.tiled);
    const std::vector<GuiDrawWorld::Draw> drawn = Drawn(quad);
    ASSERT_EQ(drawn.size(), 1u) << c.what;
    const GuiDrawWorld::Draw& d = drawn[0];
    EXPECT_EQ(d.type, static_cast<std::uint32_t>(QY_PRIMITIVE_TRIANGLESTRIP)) << c.what;
    EXPECT_EQ(d.layer, Gui::RenderBuffer::kLayer) << c.what;
    EXPECT_EQ(d.texture, world.DefinitionOf(texture)) << c.what;
    EXPECT_EQ(State(d, QY_STATE_BLENDFUNC), c.blend) << c.what;
    EXPECT_EQ(State(d, QY_STATE_ALPHABLEND), 1u) << c.what;
    EXPECT_EQ(State(d, QY_STATE_ALPHATEST), 1u) << c.what;
    EXPECT_EQ(State(d, QY_STATE_CULL), 0u) << c.what;
    EXPECT_EQ(State(d, QY_STATE_DEPTHWRITE), 0u) << c.what;
    EXPECT_EQ((d.key0 >> 1) & 0x7FFu, 4u) << c.what;
    EXPECT_EQ(d.samplerWord & 0xF3Cu, c.sampling) << c.what;
    ASSERT_EQ(d.positions.size(), 4u) << c.what;
    EXPECT_EQ(d.positions[1].x, 10.0f);
    EXPECT_EQ(d.positions[1].y, 20.0f);
    EXPECT_EQ(d.positions[2].y, 0.0f);
    EXPECT_EQ(d.colours, (std::vector<std::uint32_t>{0x55667788u, 0x55667788u, 0x11223344u, 0x11223344u}));
    EXPECT_EQ(d.uvs[0], std::make_pair(0.25f, 1.0f));
    EXPECT_EQ(d.uvs[3], std::make_pair(0.75f, 0.0f));
  }
}

// Nothing is queued while hidden, without a texture (unless plain), or for
// a framework texture with no engine texture behind it; a plain quad is
// drawn in its colours alone.
TEST_F(RenderBufferTest, HiddenOrTexturelessQuadsDrawNothing) {
  Gui::RenderBuffer hidden = Quad(texture);
  hidden.SetVisible(false);
  EXPECT_TRUE(Drawn(hidden).empty());
  Gui::RenderBuffer bare = Quad(nullptr);
  EXPECT_TRUE(Drawn(bare).empty());
  SizedTexture frameworkOnly(16, 16);
  Gui::RenderBuffer unbacked = Quad(&frameworkOnly);
  EXPECT_TRUE(Drawn(unbacked).empty());
  bare.SetPlain(true);
  const std::vector<GuiDrawWorld::Draw> plain = Drawn(bare);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].colours[0], 0x55667788u);
  bare.SetVisible(false);
  EXPECT_TRUE(Drawn(bare).empty()) << "a hidden plain quad";
}

}  // namespace
