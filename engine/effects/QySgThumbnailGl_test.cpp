// The save-game thumbnail on OpenGL (llvmpipe in CI): a request queues the
// copy into the frame's layer 7, and the frame as drawn lands, scaled and
// upright, in the node's 256 x 256 target with its alpha made opaque.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/effects/QySgThumbnail.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kThumbnailWindowSide = 64;

class QySgThumbnailGlTest : public EffectsGlFixture<kThumbnailWindowSide> {
 protected:
  void TearDown() override {
    thumbnailNode.DetachAndRelease();
    picture.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  QyNodePtr thumbnailNode;
  QyNodePtr picture;
};

TEST_F(QySgThumbnailGlTest, ARequestCopiesTheDrawnFrameIntoTheTargetUpright) {
  auto* thumbnail = new QySgThumbnail;
  thumbnailNode.Reset(thumbnail);
  Show(thumbnail);
  // The frame: blue, with a red rectangle over its top left quarter.
  auto* rects = new ScreenRectsNode;
  picture.Reset(rects);
  Show(rects);
  rects->rects.push_back({0.0f, 0.0f, 500.0f, 500.0f, 0xFFFF0000u, 0});

  DrawFrame({rects, thumbnail}, 0xFF0000FFu);
  EXPECT_EQ(thumbnail->GetTarget(), nullptr) << "nothing asked";
  ASSERT_EQ(Pixel(8, 8, 2), 0xFF) << "the rectangle lands on the screen's top left";
  ASSERT_EQ(Pixel(kThumbnailWindowSide - 8, 8, 0), 0xFF);

  thumbnail->RequestCapture();
  DrawFrame({rects, thumbnail}, 0xFF0000FFu);
  EXPECT_EQ(thumbnail->GetGrabRequest(), 0u);
  ASSERT_NE(thumbnail->GetTarget(), nullptr);
  const platform::GpuPicture copy = TexturePicture(thumbnail->GetTarget());
  ASSERT_EQ(copy.width, QySgThumbnail::kSize);
  ASSERT_EQ(copy.height, QySgThumbnail::kSize);
  struct Probe {
    std::uint32_t x;
    std::uint32_t y;
    bool red;
  };
  for (const Probe& p : {Probe{32, 32, true}, Probe{220, 32, false}, Probe{32, 220, false},
                         Probe{220, 220, false}, Probe{100, 100, true}}) {
    EXPECT_EQ(At(copy, p.x, p.y, 2), p.red ? 0xFF : 0x00) << p.x << ", " << p.y;
    EXPECT_EQ(At(copy, p.x, p.y, 0), p.red ? 0x00 : 0xFF) << p.x << ", " << p.y;
    EXPECT_EQ(At(copy, p.x, p.y, 3), 0xFF) << "alpha made opaque at " << p.x << ", " << p.y;
  }
}

}  // namespace
