// The screen flash on OpenGL (llvmpipe in CI), through the whole frame: the
// debug manager's screen fill in layer 7, recorded by the primitive manager
// and drawn by the window with the untextured 2D program. The fill covers
// the picture edge to edge, at the flash's alpha.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kScreenFlashWindowSide = 64;

class QySgSfxScreenFlashGlTest : public EffectsGlFixture<kScreenFlashWindowSide> {
 protected:
  void TearDown() override {
    QyFrameState::SetFrameDelta(0.0f);
    flashNode.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  /// A flash of `length` seconds in `colour`, triggered, after `seconds` of
  /// scene time.
  QySgSfxScreenFlash* FlashAfter(const QyfRGBA& colour, float length, float seconds) {
    auto* made = new QyDefSfxScreenFlash;
    definition.Reset(made);
    made->m_fFlashLength = length;
    made->m_Colour = colour;
    made->CreateInstance(flashNode, 0, "flash", nullptr);
    auto* flash = dynamic_cast<QySgSfxScreenFlash*>(flashNode.Get());
    if (!flash) return nullptr;
    flash->Trigger();
    QyFrameState::SetFrameDelta(0.25f);
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f) flash->Update();
    QyFrameState::SetFrameDelta(0.0f);
    flash->Update();  // reads the elapsed time
    Show(flash);
    return flash;
  }

  QyNodePtr definition;
  QyNodePtr flashNode;
};

TEST_F(QySgSfxScreenFlashGlTest, AWhiteFlashAtHalfAlphaCoversThePictureEdgeToEdge) {
  QySgSfxScreenFlash* flash = FlashAfter(QyfRGBA(1.0f, 1.0f, 1.0f, 1.0f), 2.0f, 1.0f);
  ASSERT_NE(flash, nullptr);
  ASSERT_FLOAT_EQ(flash->GetCurrentColour().a, 0.5f);
  ASSERT_EQ(flash->FillColour(), 0x40808080u);
  DrawFrame({flash}, 0xFF000000u);
  // Grey 0x80 laid over black at 0x40 / 255.
  const std::uint8_t expected = static_cast<std::uint8_t>(128 * 64 / 255);
  for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{kScreenFlashWindowSide - 1, 0u},
                             std::pair{0u, kScreenFlashWindowSide - 1},
                             std::pair{kScreenFlashWindowSide - 1, kScreenFlashWindowSide - 1},
                             std::pair{kScreenFlashWindowSide / 2, kScreenFlashWindowSide / 2}}) {
    for (std::uint32_t channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(Pixel(x, y, channel), expected, 2) << "(" << x << ", " << y << ") channel " << channel;
  }
}

TEST_F(QySgSfxScreenFlashGlTest, AnEndedFlashDrawsNothing) {
  QySgSfxScreenFlash* flash = FlashAfter(QyfRGBA(1.0f, 0.0f, 0.0f, 1.0f), 0.5f, 1.0f);
  ASSERT_NE(flash, nullptr);
  ASSERT_EQ(flash->GetCurrentColour().a, 0.0f);
  DrawFrame({flash}, 0xFF203040u);
  EXPECT_EQ(Pixel(kScreenFlashWindowSide / 2, kScreenFlashWindowSide / 2, 2), 0x20);
  EXPECT_EQ(Pixel(kScreenFlashWindowSide / 2, kScreenFlashWindowSide / 2, 1), 0x30);
  EXPECT_EQ(Pixel(kScreenFlashWindowSide / 2, kScreenFlashWindowSide / 2, 0), 0x40);
}

}  // namespace
