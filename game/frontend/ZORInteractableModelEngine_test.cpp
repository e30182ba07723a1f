// The interactable-model screens on the engine: their windows, camera and
// scene roots, the model loaded from a data package, the pick ray, the
// parts' opacity and the model's light.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyDefFileNode.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/frontend/ZORFrontEndTestHelpers.h"
#include "game/frontend/ZORInteractableEntities.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/frontend/ZORInteractableModelBase.h"
#include "game/frontend/ZORZORInteractableModelFEControl.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/InteractableModelBuilder.h"
#include "tests/support/PackWriter.h"
#include "tests/support/SetLoadingPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

constexpr const char* kFolder = "Data/Global/Graphics/Objects/Models/";
using ZORFrontEndTestHelpers::kEnabled;

// A screen whose every entity may be picked, whose texts are logged and
// whose UI layer's fade is set by hand.
class EngineScreen : public ZORInteractableModelBase {
 public:
  EngineScreen() : ZORInteractableModelBase("Board", nullptr, nullptr) {}
  void ApplyPickFlags(QySgNode* entityRoot) override {
    ZORInteractableEntities::ForEach(entityRoot, false, [](QySgEntityNode& entity) {
      ZORInteractableEntities::SetPickable(entity, true);
    });
  }
  void ShowText(const char* partName) override { log.push_back(std::string("show ") + partName); }
  void HideText() override { log.push_back("hide"); }
  float GetFade() const override { return fade; }

  std::vector<std::string> log;
  float fade = 1.0f;
};

bool Enabled(const QyNodeBase* node) {
  return node && (node->GetBaseFlags() & kEnabled) != 0;
}

// The world matrices of a subtree, as the engine's frame brings them up
// to date.
void UpdateWorld(QySgNode* node) {
  for (; node; node = node->GetNextSibling()) {
    node->UpdateWorldMatrix();
    UpdateWorld(node->GetFirstChild());
  }
}

const QySgEntityNode* FindEntity(const QySgNode* root, const char* definitionName) {
  for (const QySgNode* child = root ? root->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    if (const auto* entity = dynamic_cast<const QySgEntityNode*>(child)) {
      const char* name = ZORInteractableEntities::NameOf(*entity);
      if (name && std::strcmp(name, definitionName) == 0) return entity;
    }
    if (const QySgEntityNode* found = FindEntity(child, definitionName)) return found;
  }
  return nullptr;
}

class ZORInteractableModelEngineTest : public ::testing::Test {
 protected:
  ZORInteractableModelEngineTest() {
    engine.App().GetBasePath(1) = "C:\\Prep";
    engine.App().GetBasePath(2) = "Data";
    engine.App().InitManagers();
    // The board: 4 x 2 about its centre; a tower at its centre, a bridge to
    // one side and a well that no ray can hit.
    AddModel("board", InteractableModelPackage("QyEntity_Uid_board", 2.0f, 1.0f,
                                               {{"QyEntity_Uid_tower", 0.0f, 0.0f, 0.25f, true},
                                                {"QyEntity_Uid_bridge:2", 1.5f, 0.0f, 0.25f, true},
                                                {"QyEntity_Uid_well", -1.5f, 0.0f, 0.25f, false}}));
    screen = std::make_unique<EngineScreen>();
  }
  ~ZORInteractableModelEngineTest() override { screen.reset(); }

  void AddModel(const std::string& name, const std::vector<std::uint8_t>& package) {
    std::string path = std::string(kFolder) + name;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    PackWriter().Add("C:\\Prep\\" + path + ".Qpc", package).Install(name + ".pak");
  }
  ZORInteractableModel& Model() { return *screen->GetModel(); }
  // The part at a screen point, its name ("" for none).
  std::string PartAt(float x, float y) {
    Model().Update(0.0f);  // the camera takes the view
    UpdateWorld(screen->GetModelSceneRoot());
    ZORInteractableModel::Part part;
    if (!Model().PartAt(x, y, part)) return "";
    return part.entityName ? part.entityName : "(null)";
  }

  ScopedThrowingFatalReporter fatal;
  HeadlessEngine engine;
  SetLoadingPlatform platform;
  std::unique_ptr<EngineScreen> screen;
};

TEST_F(ZORInteractableModelEngineTest, TheScreenDrawsInTwoWholeScreenWindowsThroughItsOwnCamera) {
  QySgWindowBaseNode* modelWindow = screen->GetModelWindow();
  QySgWindowBaseNode* uiWindow = screen->GetUIWindow();
  ASSERT_NE(modelWindow, nullptr);
  ASSERT_NE(uiWindow, nullptr);
  EXPECT_STREQ(modelWindow->GetName(), "Board");
  EXPECT_STREQ(uiWindow->GetName(), "BoardUI");
  QyWindowManager& windows = *QyWindowManager::Find();
  EXPECT_EQ(windows.FindWindow("Board"), modelWindow) << "listed with the window manager";
  QySgCameraNode* camera = screen->GetCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->GetVertFov(), 60.0f);
  EXPECT_FLOAT_EQ(camera->GetHorizFov(), 60.0f);
  EXPECT_FLOAT_EQ(camera->GetAspectRatio(), 0.75f);
  const QySgNode* roots[] = {screen->GetModelSceneRoot(), screen->GetUISceneRoot()};
  int i = 0;
  for (QySgWindowBaseNode* window : {modelWindow, uiWindow}) {
    SCOPED_TRACE(window->GetName());
    EXPECT_EQ(window->GetX(), 0.0f);
    EXPECT_EQ(window->GetY(), 0.0f);
    EXPECT_EQ(window->GetWidth(), 1000.0f);
    EXPECT_EQ(window->GetHeight(), 1000.0f);
    EXPECT_EQ(window->GetClearColour(), 0u);
    EXPECT_EQ(window->GetWindowFlags() & 0x11u, 0x10u);
    EXPECT_EQ(window->GetCamera(), camera);
    ASSERT_EQ(window->GetSceneRoots().GetCount(), 1u);
    EXPECT_EQ(window->GetSceneRoots()[0].Get(), roots[i++]);
    EXPECT_FALSE(Enabled(window)) << "closed";
  }

  // Shown: everything enabled, the GUI's control under the UI root; closed
  // and faded out: disabled again.
  screen->Show("board", kFolder);
  for (const QyNodeBase* node :
       {static_cast<const QyNodeBase*>(modelWindow), static_cast<const QyNodeBase*>(uiWindow),
        static_cast<const QyNodeBase*>(roots[0]), static_cast<const QyNodeBase*>(roots[1])})
    EXPECT_TRUE(Enabled(node));
  ASSERT_NE(screen->GetControl(), nullptr);
  EXPECT_EQ(screen->GetControl()->GetParent(), roots[1]);
  screen->Close();
  screen->fade = 0.0f;
  screen->Update();
  EXPECT_FALSE(Enabled(modelWindow));
  EXPECT_FALSE(Enabled(roots[0]));

  // Gone with the screen.
  screen.reset();
  EXPECT_EQ(windows.FindWindow("Board"), nullptr);
  EXPECT_EQ(windows.FindWindow("BoardUI"), nullptr);
}

TEST_F(ZORInteractableModelEngineTest, TheModelIsLoadedFromItsPackageAndPlacedBelowTheSets) {
  screen->Show("board", kFolder);
  ZORInteractableModel& model = Model();
  ASSERT_NE(model.GetFile(), nullptr) << "loaded through the file manager";
  QySgEntityNode* root = model.GetEntityRootNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetParent(), screen->GetModelSceneRoot());
  ASSERT_NE(model.GetNode(), nullptr);
  EXPECT_EQ(model.GetNode()->GetParent(), screen->GetModelSceneRoot());
  EXPECT_FLOAT_EQ(root->GetLocalMatrix().m[3][1], -1000.0f);
  EXPECT_FLOAT_EQ(model.GetCentre().y, -1000.0f);
  EXPECT_FLOAT_EQ(model.GetHalfWidth(), 2.0f);
  EXPECT_FLOAT_EQ(model.GetHalfHeight(), 1.0f);
  // Framed by its height (the nearer distance) plus the margin.
  const float distance =
      ZORInteractableModel::FramingDistance({{-2.0f, -1001.0f, 0.0f}, {2.0f, -999.0f, 0.0f}}, true) +
      ZORInteractableModelBase::kDefaultFramingMargin;
  const XQVector3 eye = model.GetDefaultEye();
  const XQVector3 direction = model.GetDefaultDirection();
  EXPECT_NEAR(eye.x + direction.x * distance, 0.0f, 1e-3f);
  EXPECT_NEAR(eye.y + direction.y * distance, -1000.0f, 1e-3f);
  EXPECT_NEAR(eye.z + direction.z * distance, 0.0f, 1e-3f);

  // Transparent until the first update, which gives every part the fade
  // and the camera the view.
  const QySgEntityNode* tower = FindEntity(root, "QyEntity_Uid_tower");
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(root->GetRenderParams().m_ColourMul.w, 0.0f);
  EXPECT_EQ(tower->GetRenderParams().m_ColourMul.w, 0.0f);
  screen->fade = 0.5f;
  model.Update(0.0f);
  EXPECT_EQ(root->GetRenderParams().m_ColourMul.w, 0.5f);
  EXPECT_EQ(tower->GetRenderParams().m_ColourMul.w, 0.5f);
  const QyMatrix44& camera = screen->GetCamera()->GetLocalMatrix();
  EXPECT_FLOAT_EQ(camera.m[3][0], eye.x);
  EXPECT_FLOAT_EQ(camera.m[3][1], eye.y);
  EXPECT_FLOAT_EQ(camera.m[3][2], eye.z);
  EXPECT_FLOAT_EQ(camera.m[2][1], direction.y) << "looking along the view";
  // A second showing of the same name keeps the loaded model, transparent
  // again.
  const QySgEntityNode* before = root;
  screen->Show("board", kFolder);
  EXPECT_EQ(screen->GetModel()->GetEntityRootNode(), before);
  EXPECT_EQ(tower->GetRenderParams().m_ColourMul.w, 0.0f);
  // Deleted, it leaves the scene.
  screen->DeleteModel();
  EXPECT_EQ(screen->GetModelSceneRoot()->GetFirstChild(), nullptr);
}

TEST_F(ZORInteractableModelEngineTest, AFileWithoutAnEntityIsFatal) {
  EXPECT_EQ(QyFatalTextOf([&] { screen->Show("nowhere", kFolder); }),
            "Error no valid entitys in interactable model nowhere");
}

TEST_F(ZORInteractableModelEngineTest, ThePickRayFindsThePickablePartUnderThePoint) {
  screen->Show("board", kFolder);
  // The centre of the screen looks at the centre of the model.
  EXPECT_EQ(PartAt(500.0f, 500.0f), "QyEntity_Uid_tower");
  // The bridge stands to one side; the well has no body to hit.
  std::string side;
  std::string other;
  for (float x = 0.0f; x <= 1000.0f; x += 10.0f) {
    const std::string found = PartAt(x, 500.0f);
    if (found == "QyEntity_Uid_bridge:2") side = found;
    if (!found.empty() && found != "QyEntity_Uid_tower" && found != "QyEntity_Uid_bridge:2") other = found;
  }
  EXPECT_EQ(side, "QyEntity_Uid_bridge:2");
  EXPECT_EQ(other, "");
  EXPECT_EQ(PartAt(500.0f, 50.0f), "") << "above the model";

  // The part found carries its placed bounds, which frame the glide.
  ZORInteractableModel::Part part;
  ASSERT_EQ(PartAt(500.0f, 500.0f), "QyEntity_Uid_tower");
  ASSERT_TRUE(Model().PartAt(500.0f, 500.0f, part));
  EXPECT_NEAR(part.bounds.Centre().y, -1000.0f, 1e-4f);
  EXPECT_NEAR(part.bounds.maximum.x - part.bounds.minimum.x, 0.5f, 1e-4f);
  Model().Pick(&part, true);
  EXPECT_TRUE(screen->IsSelectedEntity("tower"));

  // Closed, no part can be picked: the bodies lose their pick bit.
  screen->Close();
  EXPECT_EQ(PartAt(500.0f, 500.0f), "");
  const QySgEntityNode* tower = FindEntity(Model().GetEntityRootNode(), "QyEntity_Uid_tower");
  ASSERT_NE(tower, nullptr);
  const auto* body = dynamic_cast<const QySgRigidBodyNode*>(tower->GetCollisionBody());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetBodyFlags() & ZORInteractableEntities::kPickBit, 0u);
}

TEST_F(ZORInteractableModelEngineTest, TheTaggedLightStandsAtItsDepthAndFollowsTheEye) {
  QyNodePtr definitionHold(new QyDefLightNode);
  auto* definition = static_cast<QyDefLightNode*>(definitionHold.Get());
  definition->SetSecondName("interactable_light");
  QyNodePtr lightHold;
  definition->CreateInstance(lightHold, 0, nullptr, nullptr);
  auto* light = dynamic_cast<QySgNode*>(lightHold.Get());
  ASSERT_NE(light, nullptr);
  QyMatrix44* matrix = light->GetLocalMatrixForWrite();
  ASSERT_NE(matrix, nullptr);
  matrix->m[3][0] = 3.0f;
  matrix->m[3][2] = -7.0f;
  matrix->m[0][0] = 2.0f;

  screen->Show("board", kFolder);
  ZORInteractableModel& model = Model();
  EXPECT_EQ(model.GetLight(), light);
  EXPECT_FLOAT_EQ(model.GetLightDepth(), -7.0f);
  EXPECT_EQ(light->GetLocalMatrix().m[0][0], 1.0f) << "identity";
  EXPECT_EQ(light->GetLocalMatrix().m[3][0], 0.0f);
  EXPECT_EQ(light->GetLocalMatrix().m[3][2], -7.0f);
  model.Update(0.0f);
  EXPECT_FLOAT_EQ(light->GetLocalMatrix().m[3][0], model.GetEye().x);
  EXPECT_FLOAT_EQ(light->GetLocalMatrix().m[3][1], model.GetEye().y + 1000.0f);
  EXPECT_FLOAT_EQ(light->GetLocalMatrix().m[3][2], -7.0f);
  screen.reset();
  lightHold.DetachAndRelease();
}

}  // namespace
