/*
 * Checks the movie sink against a simulated device: which media types it takes, how it sizes the
 * texture and UV rectangle, and how a sample travels through the picture to texture pixels.
 * FrameSample encodes each pixel's position in its colour, so a flipped, shifted or skewed copy
 * shows up as a wrong value. The device can be told to fail its next texture or lock, which drives
 * the error paths. Samples are handed over on the test's own thread, so the flags stand in for
 * real overlap.
 */
#include "engine/scene/CTextureRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/MovieTestWorld.h"

namespace {

QyVideoMediaType Video(std::int32_t width, std::int32_t height) {
  QyVideoMediaType type;
  type.m_iWidth = width;
  type.m_iHeight = height;
  return type;
}

// A bottom-up 24-bit sample of `width` x `height` whose pixel (x, y), y from
// the top, is 0xRRGGBB = x << 16 | y << 8 | 0x40.
std::vector<std::uint8_t> FrameSample(std::uint32_t width, std::uint32_t height, std::uint32_t stride) {
  // Padding bytes keep the value 0xEE, so reading them as pixels would give colours the tests do
  // not expect.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * height, 0xEE);
  for (std::uint32_t row = 0; row < height; ++row) {
    // Row 0 in memory is the bottom of the picture: with a height of 3 it carries y = 2.
    const std::uint32_t y = height - 1 - row;
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* at = bytes.data() + row * stride + x * 3;
      at[0] = 0x40;
      at[1] = static_cast<std::uint8_t>(y);
      at[2] = static_cast<std::uint8_t>(x);
    }
  }
  return bytes;
}

class CTextureRendererTest : public ::testing::Test {
 protected:
  // Declared before the renderer, so it is built first and destroyed last, and outlives the
  // texture the renderer releases.
  MovieTestWorld world{{}};
  CTextureRenderer renderer;
};

// Each refused type differs from the accepted one in a single flag, so each result can be traced
// to that flag.
TEST_F(CTextureRendererTest, OnlyRgb24VideoWithAPictureFormatIsAccepted) {
  QyVideoMediaType noInfo = Video(4, 4);
  noInfo.m_bVideoInfo = false;
  QyVideoMediaType sound = Video(4, 4);
  sound.m_bVideo = false;
  QyVideoMediaType yuv = Video(4, 4);
  yuv.m_bRgb24 = false;
  const QyVideoMediaType good = Video(4, 4);
  EXPECT_EQ(CTextureRenderer::CheckMediaType(nullptr), QyMediaCheck::NoType);
  EXPECT_EQ(CTextureRenderer::CheckMediaType(&noInfo), QyMediaCheck::NotVideoInfo);
  EXPECT_EQ(CTextureRenderer::CheckMediaType(&sound), QyMediaCheck::Refused);
  EXPECT_EQ(CTextureRenderer::CheckMediaType(&yuv), QyMediaCheck::Refused);
  EXPECT_EQ(CTextureRenderer::CheckMediaType(&good), QyMediaCheck::Accepted);
}

TEST_F(CTextureRendererTest, TheTextureHoldsThePictureAtPowersOfTwoWhenTheDeviceAsksForThem) {
  const struct {
    bool powerOfTwo;
    std::int32_t width, height;
    std::uint32_t textureWidth, textureHeight;
    float right, bottom;
  } cases[] = {
      {true, 320, 240, 512, 256, 0.625f, 0.9375f},
      {false, 320, 240, 320, 240, 1.0f, 1.0f},
      {true, 1, -1, 2, 2, 0.5f, 0.5f},  // at least 2; a top-down height counts by its size
  };
  for (const auto& c : cases) {
    platform::GpuCaps caps;
    // The caps are read back before the change so that only the power-of-two setting differs
    // between cases.
    world.device.GetCaps(caps);
    caps.powerOfTwoTexturesOnly = c.powerOfTwo;
    world.device.SetCaps(caps);
    CTextureRenderer sink;
    ASSERT_TRUE(sink.SetMediaType(Video(c.width, c.height))) << c.width;
    EXPECT_EQ(world.TextureSize(sink.GetTexture().Get()), std::make_pair(c.textureWidth, c.textureHeight));
    float uv[4];
    sink.GetUVRect(uv);
    EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0.0f, 0.0f, c.right, c.bottom}));
    EXPECT_EQ(sink.GetFormat(), platform::GpuFormat::X8R8G8B8);
    // The buffer is sized by the texture, not the video: 320 x 240 with powers of two gives 512 x
    // 256 entries.
    EXPECT_EQ(sink.GetPicture().size(), std::size_t{c.textureWidth} * c.textureHeight);
  }
  EXPECT_FALSE(renderer.SetMediaType(Video(0, 4)));
  // 9000 is above the largest side of 8192, so this is refused before a texture is requested.
  EXPECT_FALSE(renderer.SetMediaType(Video(4, 9000)));
  // A 4 x 4 size is acceptable, so the refusal can come only from the failed texture.
  world.device.FailNext(platform::GpuFault::Texture);
  EXPECT_FALSE(renderer.SetMediaType(Video(4, 4)));
}

TEST_F(CTextureRendererTest, ABottomUpSampleShowsUprightToItsLastPixel) {
  // A width of 7 runs both conversion loops, one group of four pixels and three single ones, and
  // leaves three padding bytes a row.
  ASSERT_TRUE(renderer.SetMediaType(Video(7, 3)));  // 21 bytes a row, stride 24
  EXPECT_EQ(renderer.GetSourceStride(), 24u);
  renderer.SetDeviceReady(true);
  const std::vector<std::uint8_t> sample = FrameSample(7, 3, 24);
  ASSERT_TRUE(renderer.DoRenderSample(sample.data(), sample.size()));
  ASSERT_TRUE(renderer.IsFrameReady());
  ASSERT_TRUE(renderer.CopyToTexture());
  EXPECT_FALSE(renderer.IsFrameReady());
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 7; ++x)
      EXPECT_EQ(world.TexturePixel(renderer.GetTexture().Get(), x, y), 0xFF000040u | x << 16 | y << 8)
          << x << "," << y;
}

TEST_F(CTextureRendererTest, SamplesAreDroppedWhenShortWhileCopyingOrWithoutTheDevice) {
  ASSERT_TRUE(renderer.SetMediaType(Video(4, 2)));
  const std::vector<std::uint8_t> sample = FrameSample(4, 2, 12);
  renderer.SetDeviceReady(false);
  EXPECT_TRUE(renderer.DoRenderSample(sample.data(), sample.size()));
  EXPECT_FALSE(renderer.IsFrameReady());
  renderer.SetDeviceReady(true);
  // The device must be ready here, because the readiness test comes before the null test and would
  // return true.
  EXPECT_FALSE(renderer.DoRenderSample(nullptr, 24));
  // 23 bytes over 2 rows give 11 a row, below the stride of 12, so the sample is dropped without
  // an error.
  EXPECT_TRUE(renderer.DoRenderSample(sample.data(), sample.size() - 1));
  EXPECT_FALSE(renderer.IsFrameReady());
  renderer.SetCopying(true);
  EXPECT_TRUE(renderer.DoRenderSample(sample.data(), sample.size()));
  EXPECT_FALSE(renderer.IsFrameReady());
  renderer.SetCopying(false);
  EXPECT_TRUE(renderer.DoRenderSample(sample.data(), sample.size()));
  EXPECT_TRUE(renderer.IsFrameReady());

  // A texture that does not lock keeps the frame for the next update, and
  // samples are dropped meanwhile.
  world.device.FailNext(platform::GpuFault::Lock);
  EXPECT_FALSE(renderer.CopyToTexture());
  EXPECT_TRUE(renderer.IsFrameReady());
  EXPECT_TRUE(renderer.CopyToTexture());
  // The last pixel, x = 3 and y = 1, shows that the picture kept from before the failed lock
  // arrived whole.
  EXPECT_EQ(world.TexturePixel(renderer.GetTexture().Get(), 3, 1), 0xFF030140u);
}

}  // namespace
