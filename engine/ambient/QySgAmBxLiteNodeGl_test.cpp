// The ambient connection node's debug view on OpenGL (llvmpipe in CI), through
// the whole frame: each light device is a box in its colour at its place
// around the view's centre, drawn by the debug manager's 2D rectangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/EffectsGlFixture.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr std::uint32_t kSide = 256;
// Pixels of the virtual screen's 1000 units.
constexpr float kScale = static_cast<float>(kSide) / 1000.0f;

class QySgAmBxLiteNodeGlTest : public EffectsGlFixture<kSide> {
 protected:
  QySgAmBxLiteNodeGlTest() : current(ambientPlatform) {}

  void SetUp() override {
    amBXL_ResetForTests();
    QySgAmBxLiteNode::ResetCycleCountdown();
    ambientPlatform.scriptedAmbientRuntime().ScriptReady();
    EffectsGlFixture::SetUp();
  }
  void TearDown() override {
    node.DetachAndRelease();
    definition.DetachAndRelease();
    EffectsGlFixture::TearDown();
    amBXL_ResetForTests();
    QySgAmBxLiteNode::ResetCycleCountdown();
  }

  /// The pixel at the middle of the box of a device whose box has its top
  /// left corner at (x, y) in virtual units (boxes are 32 x 20).
  std::uint8_t BoxPixel(float x, float y, std::uint32_t channel) {
    return Pixel(static_cast<std::uint32_t>((x + 16.0f) * kScale),
                 static_cast<std::uint32_t>((y + 10.0f) * kScale), channel);
  }

  TestPlatform ambientPlatform;
  platform::CurrentPlatformScope current;
  QyNodePtr definition;
  QyNodePtr node;
};

TEST_F(QySgAmBxLiteNodeGlTest, EachLightDeviceIsABoxInItsColourAtItsPlace) {
  auto* made = new QyDefAmBxLiteNode;
  definition.Reset(made);
  made->CreateInstance(node, 0, "QySgAmBxLiteNode", nullptr);
  auto* connection = dynamic_cast<QySgAmBxLiteNode*>(node.Get());
  ASSERT_NE(connection, nullptr);
  // Every light device mixes the colour offset alone: red 0.5, blue 0.25.
  amBXL_SetLightColourOffset(0.5f, 0.0f, 0.25f);
  amBXL_SendUpdate();
  ASSERT_FLOAT_EQ(amBXL_GetLightValue(0, 0), 0.5f);
  ASSERT_FLOAT_EQ(amBXL_GetLightValue(0, 2), 0.25f);
  // The view only: the node's own drawing is its device cycle.
  connection->SetBaseFlags(QY_BASEFLAG_ACTIVEDEBUGRENDER);

  DrawFrame({connection}, 0xFF000000u);
  // The box colour is 0x80400020 (128 for 1.0): red 64 and blue 32 laid
  // over black at alpha 128 / 255.
  const auto over = [](int byte) { return byte * 128 / 255; };
  // "N" above the centre, "E" to its right, the centre itself.
  for (const auto& [x, y] :
       {std::pair{250.0f, 580.0f}, std::pair{400.0f, 730.0f}, std::pair{250.0f, 730.0f}}) {
    EXPECT_NEAR(BoxPixel(x, y, 2), over(64), 2) << x << ", " << y;
    EXPECT_EQ(BoxPixel(x, y, 1), 0) << x << ", " << y;
    EXPECT_NEAR(BoxPixel(x, y, 0), over(32), 2) << x << ", " << y;
  }
  // Between the boxes the picture stays black.
  EXPECT_EQ(BoxPixel(325.0f, 655.0f, 2), 0);
  EXPECT_EQ(Pixel(4, 4, 2), 0);
}

}  // namespace
