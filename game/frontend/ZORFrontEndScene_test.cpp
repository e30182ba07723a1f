#include "game/frontend/ZORFrontEndScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndSceneFEControl.h"
#include "game/frontend/ZORFrontEndTestHelpers.h"
#include "gui/Gui.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/RecordingFrontEndScreens.h"
#include "tests/support/SceneWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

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

// --- Loading the scene file --------------------------------------------------------------------

// The scene file read as the game reads it: the framework's file finds it
// and the engine loads the workspace at its resolved path; the scene's area
// and camera are runtime nodes tagged "fe_scene" and "fe_scene_camera".
class ZORFrontEndSceneLoadTest : public ::testing::Test {
 protected:
  ZORFrontEndSceneLoadTest() {
    cameras.PostInit();
    windows.PostInit();
    platform.SetFileFactory([this] { return new NamedMemoryXQFile(&frameworkFiles); });
  }
  ~ZORFrontEndSceneLoadTest() override {
    for (QyNodePtr& node : placed) cameras.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    windows.PreShutdown();
    cameras.PreShutdown();
    cameras.Shutdown();
  }
  // The scene file exists for the framework; with `loads`, its workspace
  // (of no projects) is there for the engine at the resolved path. The
  // resolved path.
  std::string AddSceneFile(bool loads) {
    frameworkFiles[ZORFrontEndScene::kSceneFile] = {};
    NamedMemoryXQFile probe(&frameworkFiles);
    probe.SetPathAndName(ZORFrontEndScene::kSceneFile);
    std::string resolved = probe.GetResolvedPath();
    // The engine finds its files from its data folder on, in its packs by
    // names with backslashes.
    std::string packed = resolved.substr(resolved.find("Data"));
    for (char& c : packed) {
      if (c == '/') c = '\\';
    }
    if (loads) project.AddFile(packed, ProjectDocument(""));
    return resolved;
  }
  // A runtime node of `manager` whose definition is tagged `tag`.
  template <class Node>
  Node* Tagged(QyManagerBase& manager, const char* name, const char* tag) {
    QyNodePtr definition(new QyDefNode);
    definition->SetSecondName(tag);
    auto* node = new Node;
    node->SetName(name);
    node->SetDefinition(static_cast<QyDefNode*>(definition.Get()));
    manager.AppendSgNode(node);
    placed.emplace_back(node);
    definitions.push_back(definition);
    return node;
  }

  ScopedThrowingFatalReporter fatal;
  ProjectTestWorld project;
  QyCameraManager cameras;
  QyWindowManager windows;
  NamedMemoryXQFile::Table frameworkFiles;
  FakeXQPlatform platform;
  Gui::Gui gui;
  std::vector<QyNodePtr> placed;
  std::vector<QyNodePtr> definitions;
};

// Showing loads the workspace, moves the first area tagged "fe_scene" out
// of its place under the scene's root and gives the scene's window the
// first camera tagged "fe_scene_camera"; hiding lets both go.
TEST_F(ZORFrontEndSceneLoadTest, TheTaggedAreaMovesUnderTheRootAndTheTaggedCameraIsTheWindows) {
  AddSceneFile(true);
  QySgNode* other = project.AddArea("Courtyard", QyVector3(0, 0, 0), QyVector3(1, 1, 1));
  QySgNode* holder = project.AddArea("Holder", QyVector3(0, 0, 0), QyVector3(1, 1, 1));
  auto* area = new QySgNode;
  QyNodePtr areaHold(area);
  QyNodePtr areaDefinition(new QyDefNode);
  areaDefinition->SetSecondName("fe_scene");
  area->SetName("FE_Area");
  area->SetDefinition(static_cast<QyDefNode*>(areaDefinition.Get()));
  project.areas.AppendSgNode(area);
  holder->AddChild(area);
  Tagged<QySgCameraNode>(cameras, "Other camera", "fe_scene_cameras");
  auto* camera = Tagged<QySgCameraNode>(cameras, "FE camera", "fe_scene_camera");

  ZORFrontEndScene scene(&gui);
  EXPECT_FALSE(scene.IsLoaded());
  scene.Show();
  ASSERT_TRUE(scene.IsLoaded());
  EXPECT_EQ(scene.GetContent(), area);
  EXPECT_EQ(area->GetParent(), scene.GetSceneRoot()) << "moved under the scene's root";
  EXPECT_EQ(holder->GetFirstChild(), nullptr) << "out of its old place";
  EXPECT_NE(scene.GetContent(), other);
  ASSERT_NE(scene.GetWindow(), nullptr);
  EXPECT_EQ(scene.GetWindow()->GetCamera(), camera);

  scene.Hide();
  EXPECT_FALSE(scene.IsLoaded());
  EXPECT_EQ(scene.GetContent(), nullptr);
  EXPECT_EQ(scene.GetWindow()->GetCamera(), nullptr);
  project.areas.RemoveSgNode(area);
}

// A scene file the framework finds but whose workspace does not load is
// fatal, naming the path; a scene file that is not there loads nothing.
TEST_F(ZORFrontEndSceneLoadTest, AWorkspaceThatDoesNotLoadIsFatal) {
  {
    ZORFrontEndScene scene(&gui);
    scene.Show();
    EXPECT_FALSE(scene.IsLoaded()) << "no scene file";
    scene.Hide();
  }
  const std::string path = AddSceneFile(false);
  ZORFrontEndScene scene(&gui);
  EXPECT_EQ(QyFatalTextOf([&] { scene.Show(); }), "ZORFrontEndScene: Failed to load \"" + path + "\".");
  EXPECT_FALSE(scene.IsLoaded());
}

}  // namespace
