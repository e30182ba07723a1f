// The interactable-model screens' rules: framing, hover, selection, the
// glide of the view and the screen's states.

#include "game/frontend/ZORInteractableModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/ZORInteractableModelBase.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Box = ZORInteractableModel::Box;
using Part = ZORInteractableModel::Part;

// The model 8 wide and 2 high about (0, -1000, 0).
const Box kModelBounds{{-4.0f, -1001.0f, -1.0f}, {4.0f, -999.0f, 1.0f}};

/// A screen whose texts are logged and whose UI layer's fade is set by hand;
/// its models have `kModelBounds`.
class LoggedScreen : public ZORInteractableModelBase {
 public:
  LoggedScreen() : ZORInteractableModelBase("Test", nullptr, nullptr) {}
  void ApplyPickFlags(QySgNode* /*entityRoot*/) override { log.push_back("pick flags"); }
  void ShowText(const char* partName) override { log.push_back(std::string("show ") + partName); }
  void HideText() override { log.push_back("hide"); }
  float GetFade() const override { return fade; }
  void OnSelectionCleared() override { log.push_back("cleared"); }

  std::vector<std::string> log;
  float fade = 1.0f;
  int modelsMade = 0;

 protected:
  std::unique_ptr<ZORInteractableModel> CreateModel(const char* modelName, const char* /*folder*/) override {
    ++modelsMade;
    return std::make_unique<ZORInteractableModel>(this, modelName, kModelBounds, GetFramingMargin());
  }
};

Part MakePart(const void* definition, const char* name, float x) {
  return Part{definition, name, Box{{x - 0.5f, -1000.5f, -0.5f}, {x + 0.5f, -999.5f, 0.5f}}};
}

void ExpectNear(const XQVector3& a, const XQVector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

XQVector3 Mix(const XQVector3& to, const XQVector3& from, float s) {
  return XQVector3(to.x * s + from.x * (1 - s), to.y * s + from.y * (1 - s), to.z * s + from.z * (1 - s));
}

const int kA = 1;
const int kB = 2;

class ZORInteractableModelTest : public ::testing::Test {
 protected:
  ZORInteractableModelTest() {
    screen.Show("map", "folder/");
    screen.log.clear();
  }
  ZORInteractableModel& Model() { return *screen.GetModel(); }

  ScopedThrowingFatalReporter fatal;
  LoggedScreen screen;
  const Part a = MakePart(&kA, "QyEntity_Uid_tower", 4.0f);
  const Part b = MakePart(&kB, "QyEntity_Uid_bridge:2", -4.0f);
};

TEST_F(ZORInteractableModelTest, TheDefaultViewFramesTheWholeModel) {
  const XQVector3 level = ZORInteractableModel::ViewDirection(90.0f, 0.0f);
  const XQVector3 tilted = ZORInteractableModel::ViewDirection(90.0f, 7.5f);
  EXPECT_NEAR(level.Length(), 1.0f, 1e-6f);
  EXPECT_NEAR(level.y, 0.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(tilted.y), std::sin(7.5f * 3.1415927f / 180.0f), 1e-6f);
  EXPECT_NEAR(tilted.x, 0.0f, 1e-6f);
  EXPECT_NEAR(tilted.Length(), 1.0f, 1e-6f);
  ExpectNear(Model().GetDirection(), tilted, "direction");
  // Whole: the smaller of 1 / tan 30 (height) and 4 / tan 30 (width), plus
  // the margin.
  const float distance = 1.0f / std::tan(30.0f * 3.1415927f / 180.0f) + 0.25f;
  EXPECT_NEAR(ZORInteractableModel::FramingDistance(kModelBounds, false), 4.0f / std::tan(0.5235988f), 1e-4f);
  const XQVector3 placed(0.0f, -1000.0f, 0.0f);
  ExpectNear(Model().GetEye(),
             XQVector3(placed.x - tilted.x * distance, placed.y - tilted.y * distance,
                       placed.z - tilted.z * distance),
             "eye");
  EXPECT_EQ(Model().GetHalfWidth(), 4.0f);
  EXPECT_EQ(Model().GetHalfHeight(), 1.0f);
}

TEST_F(ZORInteractableModelTest, PartNamesAreTheEntityNamesAfterThePrefix) {
  EXPECT_EQ(ZORInteractableModel::PartName("QyEntity_Uid_tower"), "tower");
  EXPECT_EQ(ZORInteractableModel::PartName("QyEntity_Uid_bridge:2"), "bridge:2");
  EXPECT_EQ(ZORInteractableModel::PartName("QyEntity_Uid_"), "");
  // A nameless entity is "NoName", shorter than the prefix: no part name.
  EXPECT_EQ(ZORInteractableModel::PartName(nullptr), "");
  EXPECT_EQ(ZORInteractableModel::PartName("short"), "");
}

TEST_F(ZORInteractableModelTest, HoveringNamesPartsAndLeavingThemHidesTheText) {
  Model().Pick(&a, false);
  Model().Pick(&a, false);
  Model().Pick(&b, false);
  Model().Pick(nullptr, false);
  Model().Pick(nullptr, false);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"show tower", "show bridge:2", "hide"}));
  EXPECT_EQ(Model().GetHoveredPart(), nullptr);
  EXPECT_FALSE(screen.HasSelection());
}

TEST_F(ZORInteractableModelTest, AClickSelectsThePartAndGlidesToItOverOneSecond) {
  Model().Pick(&a, true);
  EXPECT_TRUE(screen.HasSelection());
  EXPECT_TRUE(screen.IsSelectedEntity("tower"));
  EXPECT_FALSE(screen.IsSelectedEntity("Tower"));
  EXPECT_FALSE(Model().IsHoverEnabled());
  EXPECT_FALSE(Model().WantsMouse());
  EXPECT_EQ(screen.log, (std::vector<std::string>{"show tower", "hide"}));
  ASSERT_TRUE(Model().IsAnimating());
  // At the model's edge the view turns the whole 12.5 degrees.
  const XQVector3 target = ZORInteractableModel::ViewDirection(102.5f, 0.0f);
  ExpectNear(Model().GetTargetDirection(), target, "target direction");
  const float d = ZORInteractableModel::FramingDistance(a.bounds, false);
  ExpectNear(Model().GetTargetEye(),
             XQVector3(4.0f - target.x * d, -1000.0f - target.y * d, 0.0f - target.z * d), "target eye");

  // Hover is off: a click on another part changes nothing.
  screen.log.clear();
  Model().Pick(&b, true);
  EXPECT_TRUE(screen.log.empty());
  EXPECT_TRUE(screen.IsSelectedEntity("tower"));

  const XQVector3 startEye = Model().GetDefaultEye();
  Model().Advance(0.5f);
  const float s = std::sin(0.5f * 1.5707964f);
  ExpectNear(Model().GetEye(), Mix(Model().GetTargetEye(), startEye, s), "eye half way");
  EXPECT_TRUE(Model().IsAnimating());
  Model().Advance(0.5f);
  EXPECT_FALSE(Model().IsAnimating());
  ExpectNear(Model().GetEye(), Model().GetTargetEye(), "eye at the end");

  // Zooming out keeps the selection and glides back.
  screen.ZoomOut();
  EXPECT_TRUE(screen.HasSelection());
  EXPECT_TRUE(Model().IsHoverEnabled());
  Model().Advance(1.0f);
  ExpectNear(Model().GetEye(), Model().GetDefaultEye(), "eye back");
  screen.ResetSelection();
  EXPECT_FALSE(screen.HasSelection());
  EXPECT_EQ(screen.log.back(), "cleared");
}

TEST_F(ZORInteractableModelTest, TheYawOffsetGrowsFromTheCentreToTheEdges) {
  const struct {
    float x;
    float offset;
  } cases[] = {{0.0f, 0.0f}, {4.0f, 12.5f}, {-4.0f, -12.5f}, {2.0f, 6.25f}, {-1.0f, -3.125f}};
  for (const auto& c : cases) EXPECT_NEAR(Model().YawOffset(c.x), c.offset, 1e-5f) << c.x;
  // A model without width turns nowhere.
  const ZORInteractableModel flat(&screen, "flat", Box{{1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}}, 0.25f);
  EXPECT_EQ(flat.YawOffset(5.0f), 0.0f);
  EXPECT_EQ(flat.YawOffset(1.0f), 0.0f);
}

TEST_F(ZORInteractableModelTest, TheScreenClosesOnceItsLayerHasFadedOut) {
  EXPECT_EQ(screen.GetState(), ZORInteractableModelBase::kOpen);
  EXPECT_TRUE(screen.IsActive());
  EXPECT_TRUE(Model().IsPickable());
  Model().Pick(&a, true);
  screen.Close();
  EXPECT_EQ(screen.GetState(), ZORInteractableModelBase::kClosing);
  EXPECT_FALSE(Model().IsPickable());
  // The glide goes on while the screen fades.
  screen.fade = 0.004f;
  screen.Update();
  Model().Advance(0.25f);
  EXPECT_TRUE(Model().IsAnimating());
  EXPECT_EQ(screen.GetState(), ZORInteractableModelBase::kClosing);
  EXPECT_TRUE(screen.IsActive());
  screen.fade = 0.0f;
  screen.Update();
  EXPECT_EQ(screen.GetState(), ZORInteractableModelBase::kClosed);
  EXPECT_FALSE(screen.IsActive());
  EXPECT_FALSE(screen.AreWindowsEnabled());
  // The reset put the view back at once; the model stays loaded.
  ASSERT_NE(screen.GetModel(), nullptr);
  EXPECT_FALSE(Model().IsAnimating());
  ExpectNear(Model().GetEye(), Model().GetDefaultEye(), "eye");
}

TEST_F(ZORInteractableModelTest, ASecondShowOfTheSameModelReusesIt) {
  ZORInteractableModel* first = screen.GetModel();
  Model().Pick(&a, true);
  Model().Advance(0.3f);
  screen.Show("map", "folder/");
  EXPECT_EQ(screen.GetModel(), first);
  EXPECT_EQ(screen.modelsMade, 1);
  EXPECT_EQ(Model().GetOpacity(), 0.0f);
  EXPECT_FALSE(Model().IsAnimating());
  EXPECT_TRUE(Model().IsHoverEnabled());
  // The selection lives in the model until a new one comes.
  EXPECT_TRUE(screen.HasSelection());
  screen.Show("other", "folder/");
  EXPECT_NE(screen.GetModel(), nullptr);
  EXPECT_EQ(screen.modelsMade, 2);
  EXPECT_FALSE(screen.HasSelection());
  // The update step gives the parts the screen's fade.
  screen.fade = 0.5f;
  Model().Advance(0.0f);
  EXPECT_EQ(Model().GetOpacity(), 0.5f);
}

TEST_F(ZORInteractableModelTest, WithoutAModelScriptsChangeNothing) {
  screen.DeleteModel();
  EXPECT_EQ(screen.GetState(), ZORInteractableModelBase::kClosed);
  EXPECT_FALSE(screen.IsActive());
  EXPECT_EQ(screen.GetModel(), nullptr);
  screen.Close();
  screen.ZoomOut();
  screen.ResetSelection();
  screen.Reset();
  EXPECT_FALSE(screen.HasSelection());
  EXPECT_FALSE(screen.IsSelectedEntity(""));
  EXPECT_FALSE(screen.IsSelectedEntity(nullptr));
  // Hiding an inactive screen needs no model.
  EXPECT_EQ(QyFatalTextOf([&] { screen.SetHidden(false); }), "");
  EXPECT_FALSE(screen.AreWindowsEnabled());
  screen.SetShown(true);
  EXPECT_EQ(QyFatalTextOf([&] { screen.SetHidden(false); }), "Assert failure: (m_pModel.IsValid())");
}

TEST_F(ZORInteractableModelTest, HidingFollowsTheInterfaceAndTheActiveFlag) {
  screen.SetHidden(true);
  EXPECT_FALSE(screen.AreWindowsEnabled());
  EXPECT_TRUE(screen.IsHidden());
  screen.SetHidden(false);
  EXPECT_TRUE(screen.AreWindowsEnabled());
  // Pickable again on every opening: the owner marks the parts.
  screen.log.clear();
  screen.Open();
  EXPECT_EQ(screen.log, (std::vector<std::string>{"pick flags"}));
}

}  // namespace
