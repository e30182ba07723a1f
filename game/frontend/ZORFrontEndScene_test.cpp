#include "game/frontend/ZORFrontEndScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/core/QySgNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndSceneFEControl.h"
#include "game/frontend/ZORFrontEndTestHelpers.h"
#include "gui/Gui.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/RecordingFrontEndScreens.h"
#include "tests/support/SceneWorld.h"

namespace {

using Names = std::vector<std::string>;

using ZORFrontEndTestHelpers::kEnabled;
constexpr std::uint32_t kActiveRender = QY_BASEFLAG_ACTIVERENDER;

class ZORFrontEndSceneTest : public ::testing::Test {
 protected:
  ZORFrontEndSceneTest() {
    for (const char* name : {"QySgAmBXLiteNode", "ambxFEScene"}) {
      QyNodePtr node(new QySgNode);
      node->SetName(name);
      ambient.AddSgNode(static_cast<QySgNode*>(node.Get()));
      ambientNodes.push_back(node);
    }
  }
  ~ZORFrontEndSceneTest() override {
    for (QyNodePtr& node : levels) world.scenes.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    for (QyNodePtr& node : ambientNodes) ambient.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
  }

  QySgNode* Level(const char* name, bool enabled) {
    QyNodePtr node(new QySgNode);
    node->SetName(name);
    node->SetBaseFlags(enabled ? (node->GetBaseFlags() | kEnabled) : (node->GetBaseFlags() & ~kEnabled));
    world.scenes.AppendSgNode(static_cast<QySgNode*>(node.Get()));
    levels.push_back(node);
    return static_cast<QySgNode*>(node.Get());
  }
  static bool Enabled(const QyNodeBase* node) { return (node->GetBaseFlags() & kEnabled) != 0; }
  static bool Rendering(const QyNodeBase* node) { return (node->GetBaseFlags() & kActiveRender) != 0; }
  static bool Running(const QyNodePtr& node) { return Enabled(node.Get()); }
  QyNodeBase* DefaultWindow() { return world.windows.FindWindow("QyDefaultWindow"); }
  QyNodeBase* DefaultScene() { return world.scenes.FindSgByName("QyDefaultScene").Get(); }

  SceneWorld world;
  QyAmBXLiteManager ambient;
  std::vector<QyNodePtr> ambientNodes;
  std::vector<QyNodePtr> levels;
  Gui::Gui gui;
};

TEST_F(ZORFrontEndSceneTest, ShowTakesTheScreenFromTheGameAndHideGivesItBack) {
  ZORFrontEndScene scene(&gui);
  QySgWindowBaseNode* window = scene.GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->GetName(), "FESceneWindow");
  EXPECT_EQ(window->GetWindowFlags() & 0x11u, 0x11u);
  EXPECT_EQ(window->GetCameraAspectMode(), 0u);
  EXPECT_FALSE(Enabled(window));
  ASSERT_NE(DefaultWindow(), nullptr);
  EXPECT_TRUE(Rendering(DefaultWindow()));

  scene.Show();
  EXPECT_TRUE(Enabled(window));
  EXPECT_TRUE(Enabled(scene.GetSceneRoot()));
  EXPECT_FALSE(Rendering(DefaultWindow()));
  if (QyNodeBase* defaultScene = DefaultScene()) {
    EXPECT_FALSE(Rendering(defaultScene));
  }
  EXPECT_EQ(static_cast<QySgNode*>(scene.GetGuiNode())->GetParent(), scene.GetSceneRoot());
  EXPECT_FALSE(Running(ambientNodes[0]));  // the game's ambient node
  EXPECT_TRUE(Running(ambientNodes[1]));   // the front end's script
  EXPECT_FALSE(scene.IsLoaded());          // no scene file: no content, the GUI still drawn

  scene.Hide();
  EXPECT_FALSE(Enabled(window));
  EXPECT_FALSE(Enabled(scene.GetSceneRoot()));
  EXPECT_TRUE(Rendering(DefaultWindow()));
  EXPECT_TRUE(Running(ambientNodes[0]));
  EXPECT_FALSE(Running(ambientNodes[1]));
}

TEST_F(ZORFrontEndSceneTest, LevelScenesAreDisabledWhileShownAndEnabledAgainByTheirFullNames) {
  QySgNode* paris = Level("QY_LEVEL_paris", true);
  QySgNode* off = Level("QY_LEVEL_off", false);
  QySgNode* prefixed = Level("sets|QY_LEVEL_rome", true);
  QySgNode* separated = Level("QY_LEVEL\\sets/cairo", true);
  QySgNode* other = Level("city", true);
  ZORFrontEndScene scene(&gui);
  scene.Show();
  EXPECT_EQ(scene.GetDisabledLevels(), (Names{"QY_LEVEL_paris", "QY_LEVEL\\sets/cairo"}));
  EXPECT_FALSE(Enabled(paris));
  EXPECT_FALSE(Enabled(off));
  EXPECT_TRUE(Enabled(prefixed));  // the prefix test looks at the whole name
  EXPECT_FALSE(Enabled(separated));
  EXPECT_TRUE(Enabled(other));

  scene.Hide();
  EXPECT_TRUE(Enabled(paris));
  EXPECT_TRUE(Enabled(separated));
  EXPECT_FALSE(Enabled(off));  // disabled before: stays so
  EXPECT_TRUE(scene.GetDisabledLevels().empty());
}

TEST_F(ZORFrontEndSceneTest, ASecondShowRestoresTheFirstSetAndRemembersItsOwn) {
  QySgNode* paris = Level("QY_LEVEL_paris", true);
  ZORFrontEndScene scene(&gui);
  scene.Show();
  QySgNode* rome = Level("QY_LEVEL_rome", true);
  scene.Show();
  EXPECT_EQ(scene.GetDisabledLevels(), (Names{"QY_LEVEL_paris", "QY_LEVEL_rome"}));
  EXPECT_FALSE(Enabled(paris));
  scene.RestoreLevelScenes();
  EXPECT_TRUE(Enabled(paris));
  EXPECT_TRUE(Enabled(rome));
  EXPECT_TRUE(scene.GetDisabledLevels().empty());
}

TEST_F(ZORFrontEndSceneTest, HideWithoutShowTouchesOnlyTheDefaultsAndTheAmbientNodes) {
  QySgNode* paris = Level("QY_LEVEL_paris", false);
  DefaultWindow()->SetBaseFlags(DefaultWindow()->GetBaseFlags() & ~kActiveRender);
  ZORFrontEndScene scene(&gui);  // made hidden
  EXPECT_TRUE(Rendering(DefaultWindow()));
  EXPECT_FALSE(Enabled(paris));
  EXPECT_TRUE(Running(ambientNodes[0]));
  EXPECT_FALSE(Running(ambientNodes[1]));
}

TEST_F(ZORFrontEndSceneTest, TheManagerCanGoWhileTheSceneIsShown) {
  QyAudioManager audio;
  auto* definition = new RecordingAudioDef(RecordingAudioDef::Kind::Audio);
  definition->SetName("hover_def");
  audio.AppendDefNode(definition);
  QyNodePtr hover;
  definition->CreateInstance(hover, 0, "menu_hover:0", nullptr);
  audio.AddSgNode(static_cast<QySgNode*>(hover.Get()));
  {
    RecordingFrontEndScreens screens;
    ZORFrontEndManager manager(&gui, nullptr, &screens);
    manager.GetSoundCallback()->LoadSounds();
    manager.ShowMainMenu(true);
    ASSERT_TRUE(Enabled(manager.GetScene().GetWindow()));
    ASSERT_NE(manager.GetSoundCallback()->GetBank(FE_SOUND_MENU_HOVER).instances[0].Get(), nullptr);
  }
  // The scene went after the callback without reaching it, and gave the
  // screen back.
  EXPECT_TRUE(Rendering(DefaultWindow()));
  EXPECT_EQ(world.windows.FindWindow("FESceneWindow"), nullptr);
  audio.RemoveSgNode(static_cast<QySgNode*>(hover.Get()));
  audio.PreShutdown();
}

}  // namespace
