// The GUI's quads on OpenGL (llvmpipe in CI): render rectangles drawn in a
// frame of the default window and read back from the back buffer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QySceneGraphManager.h"
#include "gui/ControlDef.h"
#include "gui/DataManager.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/Image.h"
#include "gui/Layer.h"
#include "gui/QySgRenderTarget.h"
#include "gui/RenderBuffer.h"
#include "gui/RenderRect.h"
#include "gui/SingleTexture.h"
#include "tests/support/EffectsGlFixture.h"
#include "tests/support/GuiLogRecorder.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

constexpr std::uint32_t kSide = 64;

// A scene node whose Render draws GUI render rectangles.
class GuiRectsNode : public QySgNode {
 public:
  void Render() override {
    for (Gui::RenderRect* rect : rects) rect->Render();
  }
  std::vector<Gui::RenderRect*> rects;
};

class RenderRectGlTest : public EffectsGlFixture<kSide> {
 protected:
  void SetUp() override {
    EffectsGlFixture::SetUp();
    if (!world) return;
    // The game's reference units over a screen of the device's size, laid
    // out in its pixels.
    gui = std::make_unique<Gui::Gui>();
    gui->SetScreenSize(static_cast<std::int32_t>(kSide), static_cast<std::int32_t>(kSide));
    gui->GetCoordSystem().SetVirtualSize(static_cast<std::int32_t>(kSide), static_cast<std::int32_t>(kSide));
    gui->SetReferenceSize(1000, 1000);
    auto* node = new GuiRectsNode;
    rectsNode.Reset(node);
    Show(node);
  }
  void TearDown() override {
    rectsNode.DetachAndRelease();
    rects.clear();
    images.clear();
    textures.clear();
    gui.reset();
    definitions.clear();
    EffectsGlFixture::TearDown();
  }

  // A texture of `width` x `height` texels (ARGB, rows from the top) with
  // its device texture.
  Gui::SingleTexture* Texture(std::uint32_t width, std::uint32_t height,
                              const std::vector<std::uint32_t>& argb) {
    QyNodePtr definition = world->textures.CreateTexture(
        width, height, 1, 1, reinterpret_cast<const std::uint8_t*>(argb.data()), argb.size() * 4);
    EXPECT_NE(definition.Get(), nullptr);
    definitions.push_back(definition);
    auto* texture = dynamic_cast<QyDefTextureNode*>(definition.Get());
    textures.push_back(std::make_unique<XQTextureQy>(texture ? texture->GetResource() : nullptr));
    images.push_back(std::make_unique<Gui::SingleTexture>("image", textures.back().get()));
    return images.back().get();
  }
  Gui::RenderRect& Rect(Gui::SingleTexture* image, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
    rects.push_back(std::make_unique<Gui::RenderRect>(gui.get()));
    Gui::RenderRect& rect = *rects.back();
    rect.AddTexture(image);
    rect.SetRect(x, y, width, height);
    static_cast<GuiRectsNode*>(rectsNode.Get())->rects.push_back(&rect);
    return rect;
  }
  void Draw(std::uint32_t clear) { DrawFrame({static_cast<QySgNode*>(rectsNode.Get())}, clear); }
  // Red, green and blue of back-buffer pixel (x, y).
  std::vector<int> Rgb(std::uint32_t x, std::uint32_t y) {
    return {Pixel(x, y, 2), Pixel(x, y, 1), Pixel(x, y, 0)};
  }

  GuiLogRecorder log;
  std::vector<QyNodePtr> definitions;
  std::unique_ptr<Gui::Gui> gui;
  std::vector<std::unique_ptr<XQTextureQy>> textures;
  std::vector<std::unique_ptr<Gui::SingleTexture>> images;
  std::vector<std::unique_ptr<Gui::RenderRect>> rects;
  QyNodePtr rectsNode;
};

// Within 2 of each expected byte (the blend rounds).
MATCHER_P(NearRgb, expected, "") {
  for (std::size_t i = 0; i < 3; ++i) {
    if (arg[i] < expected[i] - 2 || arg[i] > expected[i] + 2) return false;
  }
  return true;
}

TEST_F(RenderRectGlTest, QuadsBlendWithTheirAlphaOrAdd) {
  // Over blue: an opaque red image, the same at half alpha, an additive
  // green one, and a plain colour without an image (a tooltip's box).
  Gui::SingleTexture* red = Texture(4, 4, std::vector<std::uint32_t>(16, 0xFFFF0000u));
  Rect(red, 0, 0, 16, 16);
  Rect(red, 16, 0, 16, 16).SetAlpha(0.5f);
  Rect(Texture(4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00u)), 32, 0, 16, 16).SetAdditive(true);
  Gui::RenderRect& plain = Rect(nullptr, 48, 0, 16, 16);
  plain.SetPlain(true);
  plain.SetColour(Gui::GuiColour{50, 54, 57, 255});
  Rect(nullptr, 0, 32, 16, 16);  // no image, not plain: nothing
  Draw(0xFF0000FFu);
  EXPECT_THAT(Rgb(8, 8), NearRgb(std::vector<int>{254, 0, 0})) << "opaque";
  EXPECT_THAT(Rgb(24, 8), NearRgb(std::vector<int>{127, 0, 128})) << "half alpha";
  EXPECT_THAT(Rgb(40, 8), NearRgb(std::vector<int>{0, 254, 255})) << "added";
  EXPECT_THAT(Rgb(56, 8), NearRgb(std::vector<int>{50, 54, 56})) << "plain";
  EXPECT_THAT(Rgb(8, 40), NearRgb(std::vector<int>{0, 0, 255})) << "nothing drawn";
  EXPECT_THAT(Rgb(8, 20), NearRgb(std::vector<int>{0, 0, 255})) << "below the quads";
}

TEST_F(RenderRectGlTest, ATiledImageRepeats) {
  // 8 x 8 texels, the left half red and the right half green, tiled over
  // 32 x 16: four columns and two rows of it.
  std::vector<std::uint32_t> halves(64);
  for (std::size_t i = 0; i < halves.size(); ++i) halves[i] = i % 8 < 4 ? 0xFFFF0000u : 0xFF00FF00u;
  Gui::RenderRect& rect = Rect(Texture(8, 8, halves), 8, 8, 32, 16);
  rect.SetTile(true);
  Draw(0xFF0000FFu);
  EXPECT_TRUE(rect.IsTiled());
  EXPECT_EQ(rect.GetQuadCount(), 8u);
  for (std::uint32_t column = 0; column < 4; ++column) {
    for (std::uint32_t row = 0; row < 2; ++row) {
      const std::uint32_t x = 8 + column * 8;
      const std::uint32_t y = 8 + row * 8 + 4;
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_THAT(Rgb(x + 1, y), NearRgb(std::vector<int>{254, 0, 0}));
      EXPECT_THAT(Rgb(x + 6, y), NearRgb(std::vector<int>{0, 254, 0}));
    }
  }
  EXPECT_THAT(Rgb(44, 16), NearRgb(std::vector<int>{0, 0, 255})) << "right of the rectangle";
}

TEST_F(RenderRectGlTest, ALayerDrawsIntoItsRenderTarget) {
  // A 64 x 32 target texture; the shown layer holds a red image over its
  // left half, laid out in the target's own pixels. The target's window
  // draws its scene, whose node draws the layer.
  QySceneGraphManager scenes;
  scenes.Init();
  QyNodePtr target = world->textures.CreateTexture(64, 32, QY_TEXFLAG_RENDER_TARGET, 1, nullptr, 0);
  ASSERT_NE(target.Get(), nullptr);
  target->SetName("screen");
  definitions.push_back(target);
  gui->GetDataManager().InsertTexture(std::make_unique<Gui::SingleTexture>(
      "red", Texture(4, 4, std::vector<std::uint32_t>(16, 0xFFFF0000u))->GetTexture()));
  std::unique_ptr<Gui::Layer> layer(gui->CreateLayer());
  Gui::ControlDef definition(gui.get(), "picture", "", 0, 0, 32, 32);
  definition.GetData().Append(Gui::GString<char>("red"));
  auto* image = new Gui::Image(definition);
  image->RegisterMembers(definition);
  layer->GetRootControl()->AddChild(image);
  layer->CreateRenderTarget("tv", "screen", -1, -1);
  Gui::QySgRenderTarget* node = layer->GetRenderTarget();
  ASSERT_NE(node, nullptr);
  QySgWindowNode* window = node->GetWindow();
  ASSERT_NE(window, nullptr);
  layer->Show();
  layer->Update(0.0f, nullptr, false);
  // The target cleared to blue.
  window->SetClearColour(0xFF0000FFu);
  window->SetWindowFlags(QY_WINDOWWORD_CLEAR_COLOUR | QY_WINDOWWORD_CLEAR_DEPTH);
  world->windows.SetCurrentUpdateWindow(window);
  window->Update();
  window->Render();
  window->ProcessJob(0);
  world->windows.SetCurrentUpdateWindow(nullptr);
  const platform::GpuPicture picture = TexturePicture(target.Get());
  ASSERT_EQ(picture.width, 64u);
  ASSERT_EQ(picture.height, 32u);
  const auto rgb = [&picture](std::uint32_t x, std::uint32_t y) {
    return std::vector<int>{At(picture, x, y, 2), At(picture, x, y, 1), At(picture, x, y, 0)};
  };
  for (const auto& [x, y] : {std::pair{1u, 1u}, std::pair{16u, 16u}, std::pair{30u, 30u}})
    EXPECT_THAT(rgb(x, y), NearRgb(std::vector<int>{254, 0, 0})) << x << ", " << y;
  for (const auto& [x, y] : {std::pair{33u, 1u}, std::pair{48u, 16u}, std::pair{62u, 30u}})
    EXPECT_THAT(rgb(x, y), NearRgb(std::vector<int>{0, 0, 255})) << x << ", " << y;
  layer->ReleaseRenderTarget();
  layer.reset();
}

}  // namespace
