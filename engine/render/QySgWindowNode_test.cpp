#include "engine/render/QySgWindowNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneWorld.h"

namespace {

class QySgWindowNodeTest : public ::testing::Test {
 protected:
  QySgWindowNodeTest() {
    world.windows.SetBackBufferSize(800, 600);
    main = static_cast<QySgWindowNode*>(world.windows.FindWindow("QyDefaultWindow"));
    preview = static_cast<QySgWindowNode*>(world.windows.FindWindow("QyPreviewWindow"));
    gameHold.Reset(world.cameras.CreateCamera());
    game = static_cast<QySgCameraNode*>(gameHold.Get());
    game->SetBaseFlags(game->GetBaseFlags() | QY_BASEFLAG_ACTIVEUPDATE);
  }
  ~QySgWindowNodeTest() override { world.windows.SetCurrentWindow(nullptr); }
  QySgCameraNode* Debug() { return static_cast<QySgCameraNode*>(world.cameras.GetDebugCamera().Get()); }

  SceneWorld world;
  QySgWindowNode* main = nullptr;
  QySgWindowNode* preview = nullptr;
  QyNodePtr gameHold;
  QySgCameraNode* game = nullptr;
};

TEST_F(QySgWindowNodeTest, UpdateFitsTheActiveCameraToTheViewportAndTarget) {
  struct Case {
    float width, height;
    std::uint32_t mode;
    float aspect;
  } cases[] = {
      {1000.0f, 1000.0f, 1, 0.75f},  // the whole screen: the back buffer's shape
      {500.0f, 1000.0f, 1, 1.5f},    // a tall half
      {1000.0f, 1000.0f, 0, 1.0f},   // mode 0 leaves the camera's own
      {0.0f, 1000.0f, 1, 1.0f},      // no area: left alone
  };
  for (const Case& c : cases) {
    game->SetAspectRatio(1.0f);
    world.cameras.SetActiveCamera(game);
    main->SetSize(c.width, c.height);
    main->SetCameraAspectMode(c.mode);
    main->Update();
    EXPECT_FLOAT_EQ(game->GetAspectRatio(), c.aspect) << c.width << " " << c.mode;
    // The camera was brought up to date for the window.
    EXPECT_FALSE(game->IsProjectionDirty());
    EXPECT_FLOAT_EQ(game->GetProjectionMatrix().m[0][0], c.aspect / std::tan(30.0f * 0.017453292f));
  }
}

TEST_F(QySgWindowNodeTest, EachWindowMakesItsCameraActiveInTurn) {
  main->SetCamera(game);
  main->SetBaseFlags(main->GetBaseFlags() | QY_BASEFLAG_ACTIVEUPDATE);
  preview->SetBaseFlags(preview->GetBaseFlags() | QY_BASEFLAG_ACTIVEUPDATE);
  preview->SetSize(1000.0f, 500.0f);
  preview->SetCamera(nullptr);  // a window without a camera of its own
  world.windows.UpdateWindowCameras();
  // The default window fitted its camera; the preview window, without one,
  // left no active camera, so the debug camera answers and was fitted.
  EXPECT_FLOAT_EQ(game->GetAspectRatio(), 0.75f);
  EXPECT_FALSE(world.cameras.GetActiveCameraSlot());
  EXPECT_FLOAT_EQ(Debug()->GetAspectRatio(), 0.375f);
  EXPECT_EQ(world.windows.GetCurrentWindow(), preview);
  main->SetCamera(nullptr);
}

TEST_F(QySgWindowNodeTest, ViewportInPixelsOfTheTarget) {
  struct Case {
    float x, y, width, height;
    std::uint32_t targetWidth, targetHeight;
    platform::GpuViewport expected;
  } cases[] = {
      {250, 0, 500, 1000, 800, 600, {200, 0, 400, 600, 0, 1}},
      {0, 0, 1000, 1000, 1024, 768, {0, 0, 1024, 768, 0, 1}},
      {-100, 900, 1200, 500, 100, 100, {0, 90, 100, 10, 0, 1}},
      {333, 333, 333, 333, 1000, 1000, {333, 333, 333, 333, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QySgWindowNode::ViewportInPixels(c.x, c.y, c.width, c.height, c.targetWidth, c.targetHeight),
              c.expected)
        << c.x << "," << c.y << "," << c.width << "," << c.height;
  }
}

TEST_F(QySgWindowNodeTest, ScreenToWorldRayGoesThroughTheViewportAsTheActiveCameraSees) {
  // The game camera at (1, 2, 3) looking along +z, fitted to a right half
  // of the screen on the 800 x 600 back buffer.
  QyMatrix44* local = game->GetLocalMatrixForWrite();
  local->m[3][0] = 1.0f;
  local->m[3][1] = 2.0f;
  local->m[3][2] = 3.0f;
  game->UpdateWorldMatrix();
  main->SetPosition(500.0f, 0.0f);
  main->SetSize(500.0f, 1000.0f);
  world.cameras.SetActiveCamera(game);
  main->Update();
  // Every point of the ray is drawn where the ray was asked for: the view
  // and projection take it back to the same place of the viewport.
  const QyMatrix44& m = game->GetViewProjectionMatrix();
  struct Case {
    float x, y;
    float ndcX, ndcY;  // -1..1 across the viewport, y upwards
  } cases[] = {
      {750.0f, 500.0f, 0.0f, 0.0f},    // the viewport's centre: straight ahead
      {500.0f, 500.0f, -1.0f, 0.0f},   // its left edge
      {1000.0f, 0.0f, 1.0f, 1.0f},     // its top right corner
      {625.0f, 750.0f, -0.5f, -0.5f},  // a quarter in from the left, a quarter up from the bottom
  };
  for (const Case& c : cases) {
    QyVector3 origin;
    QyVector3 direction;
    ASSERT_TRUE(main->ScreenToWorldRay(c.x, c.y, origin, direction));
    EXPECT_FLOAT_EQ(origin.x, 1.0f);
    EXPECT_FLOAT_EQ(origin.z, 3.0f);
    EXPECT_NEAR(QyVector3::Length(direction), 1.0f, 1e-5f);
    for (const float distance : {1.0f, 10.0f}) {
      const QyVector3 at = origin + QyVector3::Scale(distance, direction);
      const float clipX = at.x * m.m[0][0] + at.y * m.m[1][0] + at.z * m.m[2][0] + m.m[3][0];
      const float clipY = at.x * m.m[0][1] + at.y * m.m[1][1] + at.z * m.m[2][1] + m.m[3][1];
      const float clipW = at.x * m.m[0][3] + at.y * m.m[1][3] + at.z * m.m[2][3] + m.m[3][3];
      ASSERT_GT(clipW, 0.0f) << "in front of the camera";
      EXPECT_NEAR(clipX / clipW, c.ndcX, 1e-4f) << c.x << "," << c.y << " at " << distance;
      EXPECT_NEAR(clipY / clipW, c.ndcY, 1e-4f) << c.x << "," << c.y << " at " << distance;
    }
  }
  world.cameras.SetActiveCamera(nullptr);
}

TEST_F(QySgWindowNodeTest, ScreenToWorldRayNeedsACameraAndAViewportWithArea) {
  QyVector3 origin(7.0f, 7.0f, 7.0f);
  QyVector3 direction(7.0f, 7.0f, 7.0f);
  main->SetCamera(game);
  main->SetSize(0.0f, 1000.0f);
  EXPECT_FALSE(main->ScreenToWorldRay(500.0f, 500.0f, origin, direction));
  EXPECT_FLOAT_EQ(origin.x, 7.0f);
  main->SetSize(1000.0f, 1000.0f);
  EXPECT_TRUE(main->ScreenToWorldRay(500.0f, 500.0f, origin, direction)) << "the window's own camera serves";
  main->SetCamera(nullptr);
}

/// The window class registered by the engine, and a window of it.
class QySgWindowNodeAttributeTest : public ::testing::Test {
 protected:
  QySgWindowNodeAttributeTest() : held(QyWindowManager::Get().NewWindowNode()) {}
  ~QySgWindowNodeAttributeTest() override { held.Release(); }

  QySgWindowNode& Window() { return *static_cast<QySgWindowNode*>(held.Get()); }
  /// Applies one group of the window class's entries (name, text).
  void Write(const std::vector<std::pair<const char*, const char*>>& entries) {
    QyAttributeList list;
    auto* group = new QyAttribute;
    group->SetName("QySgWindowNode");
    list.AddChild(group);
    for (const auto& [name, text] : entries) {
      auto* entry = new QyAttribute;
      entry->SetName(name);
      entry->SetText(text);
      group->AddChild(entry);
    }
    Window().ApplyAttributes(&list);
    list.DeleteChildren();
  }

  HeadlessEngine engine;
  QyNodePtr held;
};

TEST_F(QySgWindowNodeAttributeTest, TheWindowWordItsClearBitsAndTheColourAreRegistered) {
  const QyClassDesc* desc = QySgWindowNode::StaticClassDesc();
  EXPECT_STREQ(desc->GetIcon(0).GetText(), "Icons/QyWindowNode.bmp");
  EXPECT_STREQ(desc->GetIcon(1).GetText(), "Icons/QyWindowNode.bmp");
  struct Expected {
    std::string name;
    std::uint32_t dataType;
    std::uint32_t kind;
    std::int32_t bit;
    bool settable;
  } expected[] = {
      {"m_uiFlags", QY_DATATYPE_U32, QY_ATTRKIND_VALUE, -1, true},
      {"ClearColour", QY_DATATYPE_U32, QY_ATTRKIND_FLAG, 0, false},
      {"ClearDepth", QY_DATATYPE_U32, QY_ATTRKIND_FLAG, 1, true},
      {"ClearStencil", QY_DATATYPE_U32, QY_ATTRKIND_FLAG, 2, true},
      {"ClearColour", QY_DATATYPE_FRGBA, QY_ATTRKIND_VALUE, -1, true},
  };
  // The window's attributes follow those of the scene node, in this order.
  const QyArray<QyAttribute*>& all = desc->GetAttributes().GetChildren();
  std::uint32_t first = 0;
  while (first < all.GetCount() && !all[first]->GetName().Equals("m_uiFlags")) ++first;
  ASSERT_EQ(first + 5, all.GetCount());
  const auto* prototype = reinterpret_cast<const std::uint8_t*>(desc->GetClassId().m_pClass);
  for (std::uint32_t i = 0; i < 5; ++i) {
    const QyAttribute& attribute = *all[first + i];
    const Expected& e = expected[i];
    EXPECT_STREQ(attribute.GetName().GetText(), e.name.c_str());
    EXPECT_EQ(attribute.GetDataTypeCode(), e.dataType) << e.name;
    EXPECT_EQ(attribute.GetKind(), e.kind) << e.name;
    EXPECT_EQ(attribute.GetBitIndex(), e.bit) << e.name;
    EXPECT_EQ((attribute.GetFlags() & QY_ATTRFLAG_READONLY) == 0, e.settable) << e.name;
    // Every attribute points into the prototype's own fields.
    ASSERT_GE(attribute.GetOffset(), 0) << e.name;
    EXPECT_EQ(attribute.GetValueAddress(), prototype + attribute.GetOffset()) << e.name;
  }
  EXPECT_EQ(all[first]->GetOffset(), all[first + 2]->GetOffset()) << "the bits live in the word";
  EXPECT_EQ(QyClassDesc::FindAttributeInChain(desc, QyString("m_uiFlags")), all[first]);
}

TEST_F(QySgWindowNodeAttributeTest, WrittenByNameTheWordAndColourTakeTheirTexts) {
  EXPECT_EQ(Window().GetWindowFlags(), 0x1Fu);
  Write({{"m_uiFlags", "00000006"}, {"ClearColour", "0.25 0.5 1 0"}});
  EXPECT_EQ(Window().GetWindowFlags(), 6u) << "the colour's text leaves the word alone";
  EXPECT_EQ(Window().PackClearColour(), 0x003F7FFFu);
  // A flag of the word, written as text, replaces the whole word.
  Write({{"ClearStencil", "00000004"}});
  EXPECT_EQ(Window().GetWindowFlags(), 4u);
}

TEST_F(QySgWindowNodeAttributeTest, ColourComponentsOutsideZeroToOneArePackedWithinTheByte) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* text;
    std::uint32_t packed;  // ARGB
  } cases[] = {
      {"1 1 1 1", 0xFFFFFFFFu},    {"0.5 0.999 0.004 0", 0x007FFE01u},  // truncated, not rounded
      {"2 -1 0 1.5", 0xFFFF0000u}, {"nan 1 -nan 1", 0xFF00FF00u},      {"inf -inf 1e30 -1e30", 0x00FF00FFu},
  };
  for (const Case& c : cases) {
    Write({{"ClearColour", c.text}});
    EXPECT_EQ(Window().PackClearColour(), c.packed) << c.text;
  }
  // The recorded frame carries the packed value, whatever the floats hold.
  Write({{"ClearColour", "nan 2 inf -3"}});
  EXPECT_TRUE(std::isnan(Window().GetClearColourFloat()[0]));
  EXPECT_EQ(Window().PackClearColour(), 0x0000FFFFu);
  Window().SetClearColourFloat(nan, inf, -inf, 0.5f);
  EXPECT_EQ(Window().GetClearColour(), 0x7F00FF00u);
}

}  // namespace
