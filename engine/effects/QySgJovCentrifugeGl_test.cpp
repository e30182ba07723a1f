// The centrifuge's screen fill on OpenGL (llvmpipe in CI), through the whole
// frame: nothing before its flash mode; in the flash mode the fill covers
// the picture edge to edge in the entity's colour at the flash's alpha.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/render/QyEntityManager.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kCentrifugeWindowSide = 64;

class QySgJovCentrifugeGlTest : public EffectsGlFixture<kCentrifugeWindowSide> {
 protected:
  void SetUp() override {
    EffectsGlFixture::SetUp();
    if (!gl) return;
    if (!QyEntityManager::Find()) entities = std::make_unique<QyEntityManager>();
    QyJovCentrifugeConfig config;
    config.m_strEntity = "Hero";
    config.m_astrAreas = {"Hall", "Pit", "Rim"};
    ASSERT_TRUE(QySgJovCentrifuge::SetConfiguration(config));
    entity.Reset(new QySgRenderNode);
    static_cast<QySgNode*>(entity.Get())->SetName("Hero");
    QyEntityManager::Find()->AppendSgNode(static_cast<QySgNode*>(entity.Get()));
    centrifuge.Reset(new QySgJovCentrifuge);
  }
  void TearDown() override {
    QyFrameState::SetFrameDelta(0.0f);
    if (entity) QyEntityManager::Find()->RemoveSgNode(static_cast<QySgNode*>(entity.Get()));
    centrifuge.Release();
    entity.Release();
    QySgJovCentrifuge::ClearConfiguration();
    entities.reset();
    EffectsGlFixture::TearDown();
  }

  QySgJovCentrifuge* Centrifuge() const { return static_cast<QySgJovCentrifuge*>(centrifuge.Get()); }
  // Updates of a quarter second until the timeline reaches `step`.
  void RunTo(std::uint32_t step) {
    QyFrameState::SetFrameDelta(0.25f);
    for (int guard = 0; guard < 10000 && Centrifuge()->GetStep() != step; ++guard) Centrifuge()->Update();
  }
  // One frame with the centrifuge as the scene root, the scene delta
  // `delta` during it.
  void Frame(float delta) {
    QyFrameState::SetFrameDelta(delta);
    Show(Centrifuge());
    DrawFrame({Centrifuge()}, 0xFF000000u);
  }
  // Whether the corners and the centre all have `expected` (within 2) in
  // red, green and blue.
  void ExpectEverywhere(std::uint8_t expected, const char* what) {
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{kCentrifugeWindowSide - 1, 0u},
                               std::pair{0u, kCentrifugeWindowSide - 1},
                               std::pair{kCentrifugeWindowSide - 1, kCentrifugeWindowSide - 1},
                               std::pair{kCentrifugeWindowSide / 2, kCentrifugeWindowSide / 2}}) {
      for (std::uint32_t channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(Pixel(x, y, channel), expected, 2)
            << what << ": (" << x << ", " << y << ") channel " << channel;
      }
    }
  }

  std::unique_ptr<QyEntityManager> entities;
  QyNodePtr entity;
  QyNodePtr centrifuge;
};

TEST_F(QySgJovCentrifugeGlTest, TheFlashModeFillsThePictureInTheEntitysColour) {
  RunTo(14);
  ASSERT_EQ(Centrifuge()->GetMode(), 1u);
  Frame(0.0f);
  ExpectEverywhere(0, "pulse mode: no fill");

  RunTo(15);
  ASSERT_EQ(Centrifuge()->GetMode(), 2u);
  // The flash's phase starts at 0 (a transparent fill) and moves on by the
  // scene delta at each drawing: a quarter turn gives the full weight.
  Frame(std::numbers::pi_v<float> / 2.0f);
  ExpectEverywhere(0, "phase 0");
  Frame(0.0f);
  // The entity's colour multiplier (1, 1, 1) at alpha sin(pi / 2) x 1:
  // 0x80808080, grey 0x80 over black at 0x80 / 255.
  ExpectEverywhere(static_cast<std::uint8_t>(128 * 128 / 255), "full flash");

  // A red-tinted entity tints the fill.
  auto* render = static_cast<QySgRenderNode*>(entity.Get());
  render->GetRenderParams().m_ColourMul = QyVector4(1.0f, 0.0f, 0.0f, 1.0f);
  Frame(0.0f);
  EXPECT_NEAR(Pixel(kCentrifugeWindowSide / 2, kCentrifugeWindowSide / 2, 2), 128 * 128 / 255, 2);
  EXPECT_EQ(Pixel(kCentrifugeWindowSide / 2, kCentrifugeWindowSide / 2, 1), 0);
  EXPECT_EQ(Pixel(kCentrifugeWindowSide / 2, kCentrifugeWindowSide / 2, 0), 0);
}

}  // namespace
