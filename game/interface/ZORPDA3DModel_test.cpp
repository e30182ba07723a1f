#include "game/interface/ZORPDA3DModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "engine/effects/QySgClearZ.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "game/interface/ZORCursorPick.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/InteractableModelBuilder.h"
#include "tests/support/PdaWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQVector3.h"

namespace {

constexpr float kPi = 3.14159265f;

class ZORPDA3DModelTest : public ::testing::Test {
 protected:
  // A model 0.5 high (size 0.6) with two parts and a light of its own.
  std::unique_ptr<ZORPDA3DModel> Make(std::uint32_t children = 2, bool withLight = true) {
    world.Install(ZORPDA3DModel::kPackagePath, PdaWorld::Package(0.0f, 0.5f, children, withLight));
    return std::make_unique<ZORPDA3DModel>();
  }
  QyVector3 Position(const ZORPDA3DModel& model) const {
    const QyMatrix44& m = model.GetModelMatrix();
    return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
  }

  ScopedThrowingFatalReporter reporter;
  PdaWorld world;
  Gui::Gui gui;
};

TEST_F(ZORPDA3DModelTest, TheEntityHangsFirstInTheDefaultSceneHiddenWithTheDepthClearLast) {
  const auto model = Make();
  QySgNode* entity = model->GetEntity();
  ASSERT_NE(entity, nullptr);
  ASSERT_NE(entity->GetDefinition(), nullptr);
  EXPECT_STREQ(entity->GetDefinition()->GetName(), "QyEntity_Uid_PdaEntity");
  const QyNodePtr scene = QySceneGraphManager::Find()->FindSgByName("QyDefaultScene");
  ASSERT_NE(scene.Get(), nullptr);
  EXPECT_EQ(static_cast<QySgNode*>(scene.Get())->GetFirstChild(), entity);
  EXPECT_EQ(entity->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  // It draws in the GUI's render layer, after the scene; its parts keep the
  // default one.
  ASSERT_NE(dynamic_cast<QySgEntityNode*>(entity), nullptr);
  EXPECT_EQ(static_cast<QySgEntityNode*>(entity)->GetRenderParams().m_iId, 9);
  ASSERT_NE(dynamic_cast<QySgEntityNode*>(entity->GetFirstChild()), nullptr);
  EXPECT_EQ(static_cast<QySgEntityNode*>(entity->GetFirstChild())->GetRenderParams().m_iId, -1);
  // The two parts come first; the depth clear is the last child.
  QySgNode* last = entity->GetFirstChild();
  int count = 0;
  for (; last && last->GetNextSibling(); last = last->GetNextSibling()) ++count;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(last, model->GetDepthClear());
  EXPECT_NE(dynamic_cast<QySgClearZ*>(last), nullptr);
  EXPECT_FLOAT_EQ(model->GetSize(), 0.6f);
  // White, untilted, in no area.
  EXPECT_EQ(model->GetLightColour(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(model->GetCurrentArea(), nullptr);

  model->Show();
  EXPECT_NE(entity->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  model->Hide();
  EXPECT_EQ(entity->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
}

TEST_F(ZORPDA3DModelTest, TheCursorPicksTheScreenOfTheShownModelOnly) {
  // The model's front is its screen: a pickable body over x -0.1 to 0.1, y
  // 0 to 0.5 at z 0.02, facing +z; the cursor's ray comes from +z at its
  // middle.
  DataPackageBuilder package = PdaWorld::PackageChunks();
  package.Add(PickableQuadBody("Screen", 0, QyVector3(-0.1f, 0.0f, 0.02f), QyVector3(0.1f, 0.0f, 0.02f),
                               QyVector3(0.1f, 0.5f, 0.02f), QyVector3(-0.1f, 0.5f, 0.02f)));
  world.Install(ZORPDA3DModel::kPackagePath, package.Build());
  ZORPDA3DModel model;
  ZORCursorPick& pick = ZORCursorPick::Instance();
  pick.ResetForTest();
  const ZORCursorPick::Ray ray{QyVector4(0.0f, 0.25f, 1.0f, 1.0f), QyVector4(0.0f, 0.0f, -1.0f, 0.0f)};
  pick.SetRay(&ray);
  const auto screenPoint = [&] {
    pick.ClearComputed();
    XQVector3 point;
    pick.Pick(point);
    std::array<float, 2> uv{};
    pick.GetScreenCoordinates(uv[0], uv[1]);
    return uv;
  };
  // Hidden from the start, shown, hidden again.
  EXPECT_EQ(screenPoint(), (std::array<float, 2>{-1.0f, -1.0f}));
  model.Show();
  EXPECT_EQ(screenPoint(), (std::array<float, 2>{0.5f, 0.5f}));
  model.Hide();
  EXPECT_EQ(screenPoint(), (std::array<float, 2>{-1.0f, -1.0f}));
  pick.ResetForTest();
}

TEST_F(ZORPDA3DModelTest, APackageWithoutEntityOrThatDoesNotLoadIsFatalNamingThePath) {
  world.Install(ZORPDA3DModel::kPackagePath, PdaWorld::PackageWithoutEntity());
  const std::string message = "Error no valid entitys in pda model Data/Global/Graphics/Objects/PDA/pda";
  EXPECT_EQ(QyFatalTextOf([] { ZORPDA3DModel model; }), message);
  EXPECT_EQ(QyFatalTextOf([] { ZORPDA3DModel model("Data/Global/Graphics/Objects/PDA/absent"); }),
            "Error no valid entitys in pda model Data/Global/Graphics/Objects/PDA/absent");

  // When the report returns, the model stays empty and does nothing.
  ScopedReturningReporter returning;
  ZORPDA3DModel model;
  ASSERT_EQ(ScopedReturningReporter::Messages().size(), 1u);
  EXPECT_EQ(ScopedReturningReporter::Messages()[0], message);
  EXPECT_EQ(model.GetEntity(), nullptr);
  model.Show();
  model.Update(&gui, 1.0f, 0.1f);
  EXPECT_EQ(model.GetEntity(), nullptr);
}

TEST_F(ZORPDA3DModelTest, TheModelStandsBeforeTheCameraAtTheDistanceOfItsFieldOfViewFacingIt) {
  const auto model = Make();
  const struct {
    float fov;
    float distance;
  } cases[] = {
      {90.0f, 0.3f},
      {60.0f, 0.3f / std::tan(30.0f * kPi / 180.0f)},
  };
  // A camera at (1, 2, 3) looking along +x, up +y, right -z; its forward
  // row twice as long as a unit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fov);
    world.PlaceCamera(QyVector3(1.0f, 2.0f, 3.0f), QyVector3(0.0f, 0.0f, -1.0f), QyVector3(0.0f, 1.0f, 0.0f),
                      QyVector3(2.0f, 0.0f, 0.0f), c.fov);
    model->Update(&gui, 1.0f, 0.1f);
    const QyVector3 position = Position(*model);
    EXPECT_NEAR(position.x, 1.0f + c.distance, 1e-5f);
    EXPECT_NEAR(position.y, 2.0f, 1e-6f);
    EXPECT_NEAR(position.z, 3.0f, 1e-6f);
    // Right and forward turned round, up kept.
    const QyMatrix44& m = model->GetModelMatrix();
    EXPECT_FLOAT_EQ(m.m[0][2], 1.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(m.m[2][0], -2.0f);
    // The entity is where the model is.
    EXPECT_FLOAT_EQ(model->GetEntity()->GetWorldMatrix().m[3][0], position.x);
    EXPECT_FLOAT_EQ(model->GetEntity()->GetLocalMatrix().m[3][0], position.x);
  }
}

TEST_F(ZORPDA3DModelTest, TheRightButtonTiltsWithinLimitsAndTheAlphaFadesEveryEntity) {
  const auto model = Make();
  Gui::MouseState& mouse = gui.GetMouseState();
  mouse.Update(true, 100, 100, 0, 0);
  // Without the button a move does nothing.
  mouse.Update(true, 300, 100, 0, 0);
  model->Update(&gui, 0.5f, 0.1f);
  EXPECT_EQ(model->GetYaw(), 0.0f);
  // 200 to the right with the button down: 40 degrees, held at 35; 50 up: -10.
  mouse.Update(true, 100, 100, 0, Gui::MouseState::kRight);
  mouse.Update(true, 300, 50, 0, Gui::MouseState::kRight);
  model->Update(&gui, 0.5f, 0.1f);
  EXPECT_FLOAT_EQ(model->GetYaw(), 35.0f);
  EXPECT_FLOAT_EQ(model->GetPitch(), -10.0f);
  mouse.Update(true, 300, 250, 0, Gui::MouseState::kRight);
  model->Update(&gui, 0.5f, 0.1f);
  EXPECT_FLOAT_EQ(model->GetPitch(), 25.0f);
  // The yaw turns the facing rotation: its right row leaves the camera's
  // right axis by 35 degrees.
  const QyMatrix44& m = model->GetModelMatrix();
  const float length = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
  EXPECT_NEAR(length, 1.0f, 1e-5f);
  EXPECT_NEAR(-m.m[0][0], std::cos(35.0f * kPi / 180.0f), 1e-5f);

  for (QySgNode* node = model->GetEntity(); node; node = nullptr) {
    EXPECT_FLOAT_EQ(static_cast<QySgEntityNode*>(node)->GetColourMulA(), 1.0f) << "the root is not faded";
    int faded = 0;
    for (QySgNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (auto* entity = dynamic_cast<QySgEntityNode*>(child)) {
        EXPECT_FLOAT_EQ(entity->GetColourMulA(), 0.5f);
        ++faded;
      }
    }
    EXPECT_EQ(faded, 2);
  }
}

TEST_F(ZORPDA3DModelTest, TheNearestLightOfANewAreaTintsTheModelAndItsLight) {
  const auto model = Make(0, false);
  QySgLightNode* own =
      world.Light("pda_light", QyVector3(0.0f, 0.0f, 0.0f), {1.0f, 1.0f, 1.0f}, 1.0f, nullptr);
  const auto lit = std::make_unique<ZORPDA3DModel>();
  ASSERT_EQ(lit->GetLight(), own);

  // The model stands 0.3 ahead of the camera: (0, 0, 0.3) in the first
  // area. The far light's edge is nearer than the bright one's centre.
  QySgAreaNode* first = world.Area(QyVector3(-5.0f, -5.0f, 0.0f), QyVector3(5.0f, 5.0f, 5.0f));
  QySgAreaNode* second = world.Area(QyVector3(-5.0f, -5.0f, 10.0f), QyVector3(5.0f, 5.0f, 15.0f));
  world.Light("bright", QyVector3(0.0f, 0.0f, 1.3f), {9.0f, 9.0f, 9.0f}, 0.0f, first);
  QySgLightNode* warm = world.Light("warm", QyVector3(0.0f, 0.0f, 4.3f), {2.0f, 1.0f, 0.0f}, 3.5f, first);
  world.Light("blue", QyVector3(0.0f, 0.0f, 12.0f), {0.0f, 0.0f, -4.0f}, 1.0f, second);

  lit->Update(&gui, 1.0f, 0.1f);
  EXPECT_EQ(lit->GetCurrentArea(), static_cast<QySgNode*>(first));
  const std::array<float, 4> tint{1.0f, 0.7f, 0.4f, 1.0f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(lit->GetLightColour()[i], tint[i]) << i;
  const QyDefLightNode* definition = PdaWorld::DefinitionOf(own);
  EXPECT_FLOAT_EQ(definition->GetColour()[1], 0.7f);
  EXPECT_NE(definition->GetFlags() & ZORPDA3DModel::kLightDrivenFlag, 0u);

  // Moving within the area keeps the tint, though the light has changed.
  PdaWorld::DefinitionOf(warm)->SetColour(0.0f, 1.0f, 0.0f, 1.0f);
  world.PlaceCamera(QyVector3(1.0f, 1.0f, 1.0f), QyVector3(1.0f, 0.0f, 0.0f), QyVector3(0.0f, 1.0f, 0.0f),
                    QyVector3(0.0f, 0.0f, 1.0f), 90.0f);
  lit->Update(&gui, 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(lit->GetLightColour()[1], 0.7f);
  // After a reset it is worked out again.
  lit->Reset();
  lit->Update(&gui, 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(lit->GetLightColour()[0], 0.4f);
  EXPECT_FLOAT_EQ(lit->GetLightColour()[1], 1.0f);

  // Another area: its light's colour, negative components measured by size.
  world.PlaceCamera(QyVector3(0.0f, 0.0f, 12.0f), QyVector3(1.0f, 0.0f, 0.0f), QyVector3(0.0f, 1.0f, 0.0f),
                    QyVector3(0.0f, 0.0f, 1.0f), 90.0f);
  lit->Update(&gui, 1.0f, 0.1f);
  EXPECT_EQ(lit->GetCurrentArea(), static_cast<QySgNode*>(second));
  EXPECT_FLOAT_EQ(lit->GetLightColour()[0], 0.4f);
  EXPECT_FLOAT_EQ(lit->GetLightColour()[2], -0.2f);

  // Outside every area: white, and no current area.
  world.PlaceCamera(QyVector3(0.0f, 0.0f, 30.0f), QyVector3(1.0f, 0.0f, 0.0f), QyVector3(0.0f, 1.0f, 0.0f),
                    QyVector3(0.0f, 0.0f, 1.0f), 90.0f);
  lit->Update(&gui, 1.0f, 0.1f);
  EXPECT_EQ(lit->GetCurrentArea(), nullptr);
  EXPECT_EQ(lit->GetLightColour(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(definition->GetColour()[2], 1.0f);

  // An area without lights gives white too; the model without a light of
  // its own still tints itself.
  world.Area(QyVector3(-5.0f, -5.0f, 20.0f), QyVector3(5.0f, 5.0f, 35.0f));
  model->Update(&gui, 1.0f, 0.1f);
  EXPECT_EQ(model->GetLight(), nullptr);
  EXPECT_NE(model->GetCurrentArea(), nullptr);
  EXPECT_EQ(model->GetLightColour(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(ZORPDA3DModelTest, APackageLightIsTakenOnlyWithAnInstance) {
  // Loaded without instancing, the package's light has none: no light.
  const auto model = Make(0, true);
  EXPECT_EQ(model->GetLight(), nullptr);
}

}  // namespace
