#include "engine/overlay/QyRosSgTextureWindowNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

class QyRosSgTextureWindowNodeTest : public ::testing::Test {
 protected:
  QyRosSgTextureWindowNodeTest() : holder(new QyRosSgTextureWindowNode) {
    windows.SetBackBufferSize(1000, 1000);
    browser().SetMaterial(material.Get());
    browser().SetShown(true);
    browser().SetPosition(100.0f, 100.0f);
    browser().SetSize(550.0f, 600.0f);
  }
  QyRosSgTextureWindowNode& browser() { return *static_cast<QyRosSgTextureWindowNode*>(holder.Get()); }
  // Adds a texture of the given size; a render target when `target` is set.
  QyDefTextureNode* AddTexture(const char* name, std::uint32_t width, std::uint32_t height,
                               bool target = false) {
    const std::uint32_t texel = 0;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, texel);
    QyNodePtr texture = textures.CreateTexture(width, height, 1, QY_TEXTURE_FORMAT_ARGB8888, pixels.data());
    auto* node = static_cast<QyDefTextureNode*>(texture.Get());
    if (name) node->SetName(name);
    if (target) node->SetResourceFlags(QY_TEXTURE_RENDER_TARGET);
    return node;
  }
  std::string Caption() { return overlay.texts.size() > 1 ? overlay.texts[1].text : std::string(); }

  QyWindowManager windows;
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  QyTextureManagerBase textures;
  QyMaterialManagerBase materials;
  QyNodePtr material{new QyDefMaterialNode};
  QyNodePtr holder;
};

TEST_F(QyRosSgTextureWindowNodeTest, ThumbnailsWrapAtTheRightEdgeAndSkipRenderTargets) {
  std::vector<QyDefTextureNode*> shown;
  for (int i = 0; i < 30; ++i) {
    shown.push_back(AddTexture("T", 8, 8));
    if (i == 3) AddTexture("Target", 8, 8, true);
  }
  browser().RenderContents();
  ASSERT_EQ(debug.quads.size(), 30u);
  // 26 fit a row of the 1000-unit screen: the last at x = 5 + 25 * 37 = 930.
  EXPECT_FLOAT_EQ(debug.quads[0].x, 5.0f);
  EXPECT_FLOAT_EQ(debug.quads[0].y, 23.0f);
  EXPECT_FLOAT_EQ(debug.quads[0].width, 32.0f);
  EXPECT_FLOAT_EQ(debug.quads[25].x, 930.0f);
  EXPECT_FLOAT_EQ(debug.quads[25].y, 23.0f);
  EXPECT_FLOAT_EQ(debug.quads[26].x, 5.0f);
  EXPECT_FLOAT_EQ(debug.quads[26].y, 60.0f);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(debug.quads[i].texture, shown[i]) << i;
  EXPECT_EQ(Caption(), "All Textures");
  EXPECT_FLOAT_EQ(overlay.texts[1].y, 1000.0f - 16.0f - 3.0f);
  EXPECT_EQ(overlay.texts[1].limit, 1000);
  EXPECT_EQ(overlay.texts[0].colour, 0x80606060u);
}

TEST_F(QyRosSgTextureWindowNodeTest, PressesStepThroughTheTexturesAndWrapThroughAll) {
  AddTexture("QyT_Texture_One", 256, 128);
  AddTexture(nullptr, 64, 32);
  // A press inside the window, away from the title bar and the edges.
  const float x = 300.0f;
  const float y = 300.0f;
  browser().OnMousePress(x, y);
  EXPECT_EQ(browser().GetIndex(), 0);
  browser().RenderContents();
  EXPECT_EQ(Caption(), "QyT_Texture_One(256x128)");
  ASSERT_EQ(debug.quads.size(), 1u);
  EXPECT_FLOAT_EQ(debug.quads[0].width, 1000.0f);

  overlay.texts.clear();
  browser().OnMousePress(x, y);
  browser().RenderContents();
  EXPECT_EQ(Caption(), "NoName(64x32)");
  // Past the last texture: all again.
  browser().OnMousePress(x, y);
  EXPECT_EQ(browser().GetIndex(), -1);
  // A press on the title bar moves the window and does not step.
  browser().OnMousePress(x, 105.0f);
  EXPECT_EQ(browser().GetIndex(), -1);
  // From all, the second button goes to the last texture, then back.
  browser().OnSecondPress(x, y);
  EXPECT_EQ(browser().GetIndex(), 1);
  browser().OnSecondPress(x, y);
  browser().OnSecondPress(x, y);
  EXPECT_EQ(browser().GetIndex(), -1);

  // An index beyond the list shows all textures.
  browser().SetIndex(7);
  debug.quads.clear();
  browser().RenderContents();
  EXPECT_EQ(browser().GetIndex(), -1);
  EXPECT_EQ(debug.quads.size(), 2u);
}

}  // namespace
