/*
 * Follows a layer's render target from creation to release: its size, its place among the engine's
 * windows, its enabling with the layer's visibility, and a texture that does not exist. The
 * fixture provides a 512 by 256 texture named "screen" and a GUI with a reference size of 1000 by
 * 1000. The tests create targets through the layer and then inspect the node it gives back.
 */
#include "gui/QySgRenderTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "gui/CoordSystem.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"
#include "tests/support/RenderQuadWorld.h"

namespace {

class QySgRenderTargetTest : public RenderQuadWorld {
 protected:
  void SetUp() override {
    RenderQuadWorld::SetUp();
    QyNodePtr texture =
        QyTextureManagerBase::Find()->CreateTexture(512, 256, QY_TEXFLAG_RENDER_TARGET, 1, nullptr, 0);
    ASSERT_TRUE(texture);
    texture->SetName("screen");
    // The stored handle keeps the texture referenced after the local one goes out of scope.
    keep.push_back(texture);
    gui = std::make_unique<Gui::Gui>();
    gui->SetReferenceSize(1000, 1000);
    gui->SetScreenSize(1024, 768);
  }
  void TearDown() override {
    // Layers go before the GUI that created them, and both before the engine world, because a
    // target's destructor still looks up the window manager.
    layers.clear();
    gui.reset();
    RenderQuadWorld::TearDown();
  }
  Gui::Layer* NewLayer() {
    layers.emplace_back(gui->CreateLayer());
    return layers.back().get();
  }
  // Reads the flag from the node itself, so the scene can be checked too; IsEnabled asks the
  // window alone.
  static bool Enabled(const QyNodeBase* node) {
    return node && (node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
  }

  GuiLogRecorder log;
  MemoryGuiFiles files;
  std::unique_ptr<Gui::Gui> gui;
  std::vector<std::unique_ptr<Gui::Layer>> layers;
};

TEST_F(QySgRenderTargetTest, ATargetOfTheTexturesSizeLaysTheLayerOutOnIt) {
  Gui::Layer* layer = NewLayer();
  layer->CreateRenderTarget("tv", "screen", -1, -1);
  Gui::QySgRenderTarget* target = layer->GetRenderTarget();
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target->GetOwnCoordSystem(), nullptr);
  EXPECT_EQ(target->GetOwnCoordSystem()->GetScreenWidth(), 512);
  EXPECT_EQ(target->GetOwnCoordSystem()->GetScreenHeight(), 256);
  EXPECT_EQ(target->GetOwnCoordSystem()->GetReferenceWidth(), 1000);
  QySgWindowNode* tv = target->GetWindow();
  ASSERT_NE(tv, nullptr);
  EXPECT_STREQ(tv->GetName(), "tvwindow");
  ASSERT_NE(target->GetScene(), nullptr);
  EXPECT_STREQ(target->GetScene()->GetName(), "tv");
  EXPECT_EQ(target->GetScene()->GetFirstChild(), target);
  EXPECT_EQ(QyWindowManager::Get().GetWindows()[0].Get(), tv);

  // The layer is drawn in the target's coordinates.
  Gui::CoordSystem& root = gui->GetCoordSystem();
  const float outside = root.GetReferenceToScreen().x;
  target->BeginLayer();
  // 1000 reference units over 512 target pixels, about 1.95; after EndLayer the value saved above
  // must be back.
  EXPECT_FLOAT_EQ(root.GetReferenceToScreen().x, 1000.0f / 512.0f);
  target->EndLayer();
  EXPECT_FLOAT_EQ(root.GetReferenceToScreen().x, outside);
  target->Render();
  // Render must leave no override on the root and must clear the own system's change mark.
  EXPECT_EQ(root.GetOverride(), nullptr);
  EXPECT_FALSE(target->GetOwnCoordSystem()->HasChanged());
}

TEST_F(QySgRenderTargetTest, AHiddenLayersTargetIsNotDrawn) {
  Gui::Layer* layer = NewLayer();
  layer->CreateRenderTarget("tv", "screen", 64, 32);
  Gui::QySgRenderTarget* target = layer->GetRenderTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(Enabled(target->GetWindow())) << "disabled until shown";
  EXPECT_FALSE(Enabled(target->GetScene()));
  layer->SetVisible(true);
  EXPECT_TRUE(Enabled(target->GetWindow()));
  EXPECT_TRUE(Enabled(target->GetScene()));
  layer->SetVisible(false);
  EXPECT_FALSE(Enabled(target->GetWindow()));
  EXPECT_FALSE(Enabled(target->GetScene()));
  // Neither size was -1, so the given 64 stands and not the texture's 512.
  EXPECT_EQ(target->GetOwnCoordSystem()->GetScreenWidth(), 64);
}

TEST_F(QySgRenderTargetTest, TwoTargetsDrawInWindowOrder) {
  Gui::Layer* first = NewLayer();
  Gui::Layer* second = NewLayer();
  first->CreateRenderTarget("one", "screen", -1, -1);
  second->CreateRenderTarget("two", "screen", -1, -1);
  const QyNodePtrArray& windows = QyWindowManager::Get().GetWindows();
  // The two targets' windows and at least one that was there before.
  ASSERT_GE(windows.GetCount(), 3u);
  EXPECT_EQ(windows[0].Get(), second->GetRenderTarget()->GetWindow()) << "the newest goes first";
  EXPECT_EQ(windows[1].Get(), first->GetRenderTarget()->GetWindow());
  const std::uint32_t count = windows.GetCount();
  // Releasing the target destroys the node, whose destructor takes its window off the manager's
  // list.
  second->ReleaseRenderTarget();
  EXPECT_EQ(QyWindowManager::Get().GetWindows().GetCount(), count - 1);
}

TEST_F(QySgRenderTargetTest, AMissingTextureIsLoggedAndNeverDrawn) {
  Gui::Layer* layer = NewLayer();
  layer->CreateRenderTarget("tv", "nowhere", -1, -1);
  Gui::QySgRenderTarget* target = layer->GetRenderTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"QySgRenderTarget: texture nowhere not found"});
  // Showing the layer asks for enabling, but without a bound texture SetEnabled turns that into
  // disabling.
  layer->SetVisible(true);
  EXPECT_FALSE(Enabled(target->GetWindow()));
  EXPECT_EQ(target->GetOwnCoordSystem(), nullptr);
  // With no own system this returns at once; the call just has to do no harm.
  target->Render();
}

}  // namespace
