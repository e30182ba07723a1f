#include "platform/gl/GlGpuDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/gl/GlCallCounter.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/GlTestDevice.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

/// An OpenGL device on SDL (the offscreen driver in CI); each test skips,
/// saying why, when no 3.3 core context can be made here.
class GlGpuDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver (llvmpipe) keeps allocations of its own for the life of
    // the process, made during any GL call: they are not reported. The
    // device itself holds everything in containers.
    __lsan_disable();
#endif
    sdl_ = SdlPlatform::Create();
    if (!sdl_) SKIP_OR_FAIL_WITHOUT_GL() << "SDL video cannot start here (set SDL_VIDEODRIVER=offscreen)";
    device_ = dynamic_cast<GlGpuDevice*>(&sdl_->gpu());
    ASSERT_NE(device_, nullptr) << "the SDL platform's device is the OpenGL one";
    GpuPresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 32;
    if (device_->Create(GpuVertexProcessing::Hardware, parameters) != GpuResult::Ok) {
      SKIP_OR_FAIL_WITHOUT_GL() << "no OpenGL 3.3 core context can be made on this machine";
    }
  }
  void TearDown() override {
    if (device_) device_->Destroy();
    device_ = nullptr;
    sdl_.reset();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  static const std::uint8_t* Pixel(const GpuPicture& picture, std::uint32_t x, std::uint32_t y) {
    return &picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  }

  std::unique_ptr<SdlPlatform> sdl_;
  GlGpuDevice* device_ = nullptr;
};

TEST_F(GlGpuDeviceTest, ClearCoversTheViewportOnlyAndReadsBackTopDown) {
  EXPECT_GE(device_->GlVersion(), 33);
  device_->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER | GPU_CLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
  device_->SetViewport({8, 4, 16, 8, 0.0f, 1.0f});
  ASSERT_EQ(device_->Clear(GPU_CLEAR_TARGET, 0xFF336699u, 1.0f, 0), GpuResult::Ok);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  ASSERT_EQ(picture.width, 64u);
  ASSERT_EQ(picture.height, 32u);
  const std::uint8_t* inside = Pixel(picture, 10, 5);
  EXPECT_NEAR(inside[0], 0x99, 2);
  EXPECT_NEAR(inside[1], 0x66, 2);
  EXPECT_NEAR(inside[2], 0x33, 2);
  EXPECT_EQ(Pixel(picture, 7, 5)[0], 0) << "left of the viewport";
  EXPECT_EQ(Pixel(picture, 10, 3)[0], 0) << "above the viewport";
  EXPECT_EQ(Pixel(picture, 10, 12)[0], 0) << "below the viewport";
  EXPECT_NEAR(Pixel(picture, 23, 11)[0], 0x99, 2);
  EXPECT_EQ(device_->Present(), GpuResult::Ok);
}

TEST_F(GlGpuDeviceTest, EachTextureFormatUploadsAndReadsBack) {
  struct Case {
    GpuFormat format;
    std::uint32_t texel;  // written to every texel (16 bits for packed formats)
    std::uint8_t blue, green, red, alpha;
  } cases[] = {
      {GpuFormat::A8R8G8B8, 0x80402010u, 0x10, 0x20, 0x40, 0x80},
      {GpuFormat::X8R8G8B8, 0x00402010u, 0x10, 0x20, 0x40, 0xFF},
      {GpuFormat::A4R4G4B4, 0x8F42u, 0x22, 0x44, 0xFF, 0x88},
      {GpuFormat::A1R5G5B5, 0xFC00u, 0x00, 0x00, 0xFF, 0xFF},
      {GpuFormat::R5G6B5, 0x07E0u, 0x00, 0xFF, 0x00, 0xFF},
  };
  for (const Case& c : cases) {
    const GpuHandle texture = device_->CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, c.format});
    ASSERT_NE(texture, 0u);
    GpuLockedRect locked;
    ASSERT_EQ(device_->LockTexture(texture, 0, 0, 0, locked), GpuResult::Ok);
    const std::uint32_t bytes = GpuBytesPerTexel(c.format);
    for (std::uint32_t y = 0; y < 4; ++y) {
      for (std::uint32_t x = 0; x < 4; ++x) {
        std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * bytes, &c.texel, bytes);
      }
    }
    device_->UnlockTexture(texture, 0, 0);
    GpuPicture picture;
    ASSERT_EQ(device_->ReadTexture(texture, 0, picture), GpuResult::Ok);
    const std::uint8_t* texel = Pixel(picture, 3, 3);
    EXPECT_NEAR(texel[0], c.blue, 2) << static_cast<int>(c.format);
    EXPECT_NEAR(texel[1], c.green, 2) << static_cast<int>(c.format);
    EXPECT_NEAR(texel[2], c.red, 2) << static_cast<int>(c.format);
    device_->ReleaseTexture(texture);
  }
}

TEST_F(GlGpuDeviceTest, BlockCompressedTexturesDecode) {
  // One DXT1 block: colour 0 pure red, colour 1 pure blue, every index 0.
  const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
  const GpuHandle texture = device_->CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, GpuFormat::Dxt1});
  ASSERT_NE(texture, 0u);
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(texture, 0, 0, 0, locked), GpuResult::Ok);
  EXPECT_EQ(locked.pitch, 8);
  std::memcpy(locked.bits, block, sizeof(block));
  device_->UnlockTexture(texture, 0, 0);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadTexture(texture, 0, picture), GpuResult::Ok);
  EXPECT_NEAR(Pixel(picture, 2, 2)[2], 255, 2);
  EXPECT_NEAR(Pixel(picture, 2, 2)[0], 0, 2);

  std::uint8_t decoded[4 * 4 * 4];
  GlDecodeBlocks(GpuFormat::Dxt1, block, 4, 4, decoded);
  EXPECT_EQ(decoded[2], 255);
  EXPECT_EQ(decoded[3], 255);
}

/// A DXT3 and a DXT5 block of red texels whose alpha differs per texel.
struct AlphaBlockCase {
  GpuFormat format;
  std::uint8_t block[16];
  std::uint8_t alpha[4];  // texels 0-3 of the top row
};
const AlphaBlockCase kAlphaBlocks[] = {
    // Explicit alpha: texel 0 nibble F, texel 1 nibble 8, texels 2 and 3
    // nibbles 0 and 1.
    {GpuFormat::Dxt3, {0x8F, 0x10, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}, {255, 136, 0, 17}},
    // Interpolated alpha between 255 and 0: indices 0, 1, 2 and 7.
    {GpuFormat::Dxt5,
     {255, 0, 0x88, 0x0E, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0},
     {255, 0, 218, 36}},
};

TEST(GlGpuDeviceBlocksTest, AlphaBlocksDecodeOnTheProcessor) {
  for (const AlphaBlockCase& c : kAlphaBlocks) {
    std::uint8_t decoded[4 * 4 * 4];
    GlDecodeBlocks(c.format, c.block, 4, 4, decoded);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(decoded[x * 4 + 2], 255) << static_cast<int>(c.format) << " red, texel " << x;
      EXPECT_EQ(decoded[x * 4 + 3], c.alpha[x]) << static_cast<int>(c.format) << " alpha, texel " << x;
    }
  }
}

TEST_F(GlGpuDeviceTest, AlphaBlocksUploadAndReadBack) {
  for (const AlphaBlockCase& c : kAlphaBlocks) {
    const GpuHandle texture = device_->CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, c.format});
    ASSERT_NE(texture, 0u);
    GpuLockedRect locked;
    ASSERT_EQ(device_->LockTexture(texture, 0, 0, 0, locked), GpuResult::Ok);
    EXPECT_EQ(locked.pitch, 16);
    std::memcpy(locked.bits, c.block, sizeof(c.block));
    device_->UnlockTexture(texture, 0, 0);
    GpuPicture picture;
    ASSERT_EQ(device_->ReadTexture(texture, 0, picture), GpuResult::Ok);
    for (std::uint32_t x = 0; x < 4; ++x) {
      EXPECT_NEAR(Pixel(picture, x, 0)[2], 255, 2) << static_cast<int>(c.format) << " texel " << x;
      EXPECT_NEAR(Pixel(picture, x, 0)[3], c.alpha[x], 2) << static_cast<int>(c.format) << " texel " << x;
    }
    device_->ReleaseTexture(texture);
  }
}

TEST_F(GlGpuDeviceTest, RenderTargetClearsInTopLeftOrderAndReadsBackIntoSystemMemory) {
  const GpuHandle target = device_->CreateTexture(
      {GpuTextureKind::RenderTarget, 8, 8, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  const GpuHandle copy =
      device_->CreateTexture({GpuTextureKind::SystemMemory, 8, 8, 1, 0, GpuFormat::A8R8G8B8});
  ASSERT_NE(target, 0u);
  ASSERT_NE(copy, 0u);
  ASSERT_EQ(device_->SetRenderTarget(target, 0), GpuResult::Ok);
  EXPECT_EQ(device_->GetViewport().width, 8u);
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device_->SetViewport({0, 0, 8, 2, 0.0f, 1.0f});  // the top two rows
  device_->Clear(GPU_CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
  ASSERT_EQ(device_->GetRenderTargetData(target, copy), GpuResult::Ok);
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(copy, 0, 0, GPU_LOCK_READONLY, locked), GpuResult::Ok);
  const auto* bits = static_cast<const std::uint8_t*>(locked.bits);
  EXPECT_EQ(bits[1], 0xFF) << "row 0 is the top";
  EXPECT_EQ(bits[7 * locked.pitch + 1], 0x00) << "row 7 is the bottom";
  device_->UnlockTexture(copy, 0, 0);
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
  EXPECT_EQ(device_->GetViewport().width, 64u);
}

TEST_F(GlGpuDeviceTest, AClearWritesEveryChannelWhateverTheWriteMaskAndLeavesTheMask) {
  const GpuHandle target = device_->CreateTexture(
      {GpuTextureKind::RenderTarget, 8, 8, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  const GpuHandle copy =
      device_->CreateTexture({GpuTextureKind::SystemMemory, 8, 8, 1, 0, GpuFormat::A8R8G8B8});
  ASSERT_NE(target, 0u);
  ASSERT_NE(copy, 0u);
  ASSERT_EQ(device_->SetRenderTarget(target, 0), GpuResult::Ok);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device_->SetVertexShaderConstantF(0, identity, 4);
  // The renderer's usual mask: red, green and blue, no alpha. A fresh
  // target holds nothing, so alpha shows whether the clear reached it.
  device_->SetRenderState(GPU_RS_COLORWRITEENABLE, 7);
  device_->Clear(GPU_CLEAR_TARGET, 0x80204060u, 1.0f, 0);
  // A white quad over the top half after the clear: the mask still keeps
  // its alpha out.
  const float quad[6][4] = {{-1, 1, 0, 1}, {1, 1, 0, 1},  {1, 0, 0, 1},
                            {1, 0, 0, 1},  {-1, 0, 0, 1}, {-1, 1, 0, 1}};
  ASSERT_EQ(device_->DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 2, quad, 16), GpuResult::Ok);
  device_->SetRenderState(GPU_RS_COLORWRITEENABLE, 15);
  ASSERT_EQ(device_->GetRenderTargetData(target, copy), GpuResult::Ok);
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(copy, 0, 0, GPU_LOCK_READONLY, locked), GpuResult::Ok);
  const auto* bits = static_cast<const std::uint8_t*>(locked.bits);
  const std::uint8_t* bottom = bits + 7 * locked.pitch;
  EXPECT_EQ(bottom[0], 0x60) << "blue of the clear";
  EXPECT_EQ(bottom[2], 0x20) << "red of the clear";
  EXPECT_EQ(bottom[3], 0x80) << "alpha of the clear, outside the mask";
  EXPECT_EQ(bits[0], 0xFF) << "the quad's blue";
  EXPECT_EQ(bits[3], 0x80) << "the quad left the cleared alpha";
  device_->UnlockTexture(copy, 0, 0);
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
  device_->ReleaseTexture(copy);
  device_->ReleaseTexture(target);
}

TEST_F(GlGpuDeviceTest, WritesStayInsideEachLevelWhateverItsFormat) {
  // Targets and cubes of every format and of sides that are not whole
  // blocks: each lock is filled through its pitch and row count and
  // uploaded, and clears by viewports reaching past the target (or past GL's
  // integers) clear to the target's edges.
  const GpuFormat formats[] = {GpuFormat::A8R8G8B8, GpuFormat::X8R8G8B8, GpuFormat::A4R4G4B4,
                               GpuFormat::A1R5G5B5, GpuFormat::R5G6B5,   GpuFormat::X1R5G5B5,
                               GpuFormat::Dxt1,     GpuFormat::Dxt3,     GpuFormat::Dxt5};
  for (const GpuFormat format : formats) {
    SCOPED_TRACE(static_cast<int>(format));
    for (const GpuTextureKind kind : {GpuTextureKind::Managed, GpuTextureKind::Dynamic,
                                      GpuTextureKind::RenderTarget, GpuTextureKind::Cube}) {
      const std::uint32_t width = kind == GpuTextureKind::Cube ? 6 : 2;
      const std::uint32_t height = kind == GpuTextureKind::Cube ? 6 : 37;
      const GpuHandle texture = device_->CreateTexture({kind, width, height, 0, 0, format});
      if (texture == 0) {
        // A compressed format GL cannot draw into makes no target.
        EXPECT_TRUE(GpuIsBlockCompressed(format) &&
                    (kind == GpuTextureKind::RenderTarget || kind == GpuTextureKind::Cube));
        continue;
      }
      for (std::uint32_t face = 0; face < (kind == GpuTextureKind::Cube ? 6u : 1u); ++face) {
        for (std::uint32_t level = 0;; ++level) {
          GpuLockedRect locked;
          if (device_->LockTexture(texture, face, level, 0, locked) != GpuResult::Ok) break;
          const std::uint32_t w = std::max<std::uint32_t>(1, width >> level);
          const std::uint32_t h = std::max<std::uint32_t>(1, height >> level);
          EXPECT_EQ(static_cast<std::uint32_t>(locked.pitch), GpuRowBytes(format, w));
          std::memset(locked.bits, 0xFF, static_cast<std::size_t>(locked.pitch) * GpuRowCount(format, h));
          device_->UnlockTexture(texture, face, level);
        }
        GpuLockedRect locked;
        EXPECT_EQ(device_->LockTexture(texture, kind == GpuTextureKind::Cube ? 6 : 1, 0, 0, locked),
                  GpuResult::Failed)
            << "no such face";
      }
      GpuPicture picture;
      ASSERT_EQ(device_->ReadTexture(texture, 0, picture), GpuResult::Ok);
      EXPECT_EQ(picture.bgra.size(), static_cast<std::size_t>(width) * height * 4);
      if (kind == GpuTextureKind::RenderTarget && !GpuIsBlockCompressed(format)) {
        for (const GpuViewport& viewport : {GpuViewport{0, 0, 64, 64, 0.0f, 1.0f},
                                            GpuViewport{1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 1.0f}}) {
          ASSERT_EQ(device_->SetRenderTarget(texture, 0), GpuResult::Ok);
          device_->SetViewport(viewport);
          const bool whole = viewport.x == 0;
          ASSERT_EQ(device_->Clear(GPU_CLEAR_TARGET, whole ? 0xFF000000u : 0xFFFFFFFFu, 1.0f, 0),
                    GpuResult::Ok);
        }
        ASSERT_EQ(device_->ReadTexture(texture, 0, picture), GpuResult::Ok);
        EXPECT_EQ(Pixel(picture, 0, 0)[0], 0) << "outside the second clear";
        EXPECT_EQ(Pixel(picture, 1, 0)[0], 0) << "outside the second clear";
        EXPECT_EQ(Pixel(picture, width - 1, height - 1)[0], 0xFF) << "the second clear reaches the corner";
        ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
      }
      device_->ReleaseTexture(texture);
    }
  }
}

TEST_F(GlGpuDeviceTest, BufferLocksRefuseRangesBeyondTheBufferAndFencesComplete) {
  const GpuHandle buffer = device_->CreateVertexBuffer(64, GPU_USAGE_DYNAMIC, GpuPool::Default);
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(device_->LockBuffer(buffer, 32, 64, 0), nullptr);
  void* bits = device_->LockBuffer(buffer, 0, 64, GPU_LOCK_DISCARD);
  ASSERT_NE(bits, nullptr);
  std::memset(bits, 1, 64);
  device_->UnlockBuffer(buffer);
  device_->ReleaseBuffer(buffer);
  const GpuHandle fence = device_->CreateFence();
  device_->IssueFence(fence);
  GpuResult result = GpuResult::StillDrawing;
  for (int i = 0; i < 5000 && result == GpuResult::StillDrawing; ++i) result = device_->PollFence(fence);
  EXPECT_EQ(result, GpuResult::Ok);
  device_->ReleaseFence(fence);
}

/// Geometry for the draw tests: positions (16 bytes each), packed colours,
/// texture coordinates and 16-bit indices, in buffers of the device.
class GlDrawFixture {
 public:
  /// `uv` gives two texture coordinates per vertex (zeros when empty).
  GlDrawFixture(GpuDevice& device, const std::vector<float>& xy, std::uint32_t colour,
                const std::vector<std::uint16_t>& indices, const std::vector<float>& uv = {})
      : device_(device) {
    const auto count = static_cast<std::uint32_t>(xy.size() / 2);
    positions = Fill(count * 16, [&](std::uint8_t* bytes) {
      for (std::uint32_t i = 0; i < count; ++i) {
        const float p[4] = {xy[i * 2], xy[i * 2 + 1], 0.5f, 0.0f};
        std::memcpy(bytes + i * 16, p, 16);
      }
    });
    colours = Fill(count * 4, [&](std::uint8_t* bytes) {
      for (std::uint32_t i = 0; i < count; ++i) std::memcpy(bytes + i * 4, &colour, 4);
    });
    texcoords = Fill(count * 8, [&](std::uint8_t* bytes) {
      std::memset(bytes, 0, count * 8);
      if (uv.size() == count * 2) std::memcpy(bytes, uv.data(), count * 8);
    });
    index = device.CreateIndexBuffer(static_cast<std::uint32_t>(indices.size() * 2), 0, GpuPool::Managed);
    void* bits = device.LockBuffer(index, 0, 0, 0);
    std::memcpy(bits, indices.data(), indices.size() * 2);
    device.UnlockBuffer(index);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetVertexShaderConstantF(0, identity, 4);
    device.SetIndices(index);
  }
  ~GlDrawFixture() {
    for (GpuHandle buffer : {positions, colours, texcoords, index}) device_.ReleaseBuffer(buffer);
  }
  GlDrawFixture(const GlDrawFixture&) = delete;
  GlDrawFixture& operator=(const GlDrawFixture&) = delete;

  template <class Write>
  GpuHandle Fill(std::uint32_t length, Write write) {
    const GpuHandle buffer = device_.CreateVertexBuffer(length, 0, GpuPool::Managed);
    write(static_cast<std::uint8_t*>(device_.LockBuffer(buffer, 0, 0, 0)));
    device_.UnlockBuffer(buffer);
    return buffer;
  }

  GpuDevice& device_;
  GpuHandle positions = 0;
  GpuHandle colours = 0;
  GpuHandle texcoords = 0;
  GpuHandle index = 0;
};

TEST_F(GlGpuDeviceTest, IndexedDrawsDrawWithVertexColoursOrTheStageTexture) {
  // Two triangles over the left half of the target (x from -1 to 0), given
  // from vertex 1 on so that the base vertex counts.
  GlDrawFixture geometry(*device_, {9.0f, 9.0f, -1.0f, -1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f},
                         0xFF00FF00u, {0, 1, 2, 1, 3, 2});
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device_->SetStreamSource(0, geometry.positions, 0, 16);
  device_->SetStreamSource(1, geometry.colours, 0, 4);
  ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 1, 0, 4, 0, 2), GpuResult::Ok);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 8, 16)[1], 0xFF) << "inside the triangle: its green";
  EXPECT_EQ(Pixel(picture, 8, 16)[2], 0x00);
  EXPECT_EQ(Pixel(picture, 48, 16)[1], 0x00) << "the right half stays clear";

  // Without a colour stream the vertices are white, modulated by stage 0's
  // texture through the texture-coordinate stream.
  const GpuHandle texture =
      device_->CreateTexture({GpuTextureKind::Managed, 1, 1, 1, 0, GpuFormat::A8R8G8B8});
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(texture, 0, 0, 0, locked), GpuResult::Ok);
  const std::uint32_t red = 0xFFFF0000u;
  std::memcpy(locked.bits, &red, 4);
  device_->UnlockTexture(texture, 0, 0);
  device_->SetTexture(0, texture);
  device_->SetStreamSource(1, geometry.texcoords, 0, 8);
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 1, 0, 4, 0, 2), GpuResult::Ok);
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 8, 16)[2], 0xFF);
  EXPECT_EQ(Pixel(picture, 8, 16)[1], 0x00);
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(texture);

  // Indices beyond the index buffer, vertices beyond the position stream,
  // or no position stream draw nothing.
  EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 3, 2), GpuResult::Failed);
  EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 2, 0, 4, 0, 2), GpuResult::Failed);
  EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, -1, 0, 4, 0, 2), GpuResult::Failed);
  device_->SetStreamSource(0, 0, 0, 16);
  EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 1), GpuResult::Failed);
}

// Making, filling and reading back other textures binds them for a moment:
// the texture set on stage 0 is still the one drawn with afterwards.
TEST_F(GlGpuDeviceTest, MakingFillingOrReadingATextureLeavesStageZerosTextureBound) {
  const auto solid = [&](std::uint32_t colour) {
    const GpuHandle texture =
        device_->CreateTexture({GpuTextureKind::Managed, 1, 1, 1, 0, GpuFormat::A8R8G8B8});
    GpuLockedRect locked;
    EXPECT_EQ(device_->LockTexture(texture, 0, 0, 0, locked), GpuResult::Ok);
    std::memcpy(locked.bits, &colour, 4);
    device_->UnlockTexture(texture, 0, 0);
    return texture;
  };
  GlDrawFixture geometry(*device_, {9.0f, 9.0f, -1.0f, -1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f},
                         0xFFFFFFFFu, {0, 1, 2, 1, 3, 2});
  device_->SetStreamSource(0, geometry.positions, 0, 16);
  device_->SetStreamSource(1, geometry.texcoords, 0, 8);
  const GpuHandle red = solid(0xFFFF0000u);
  device_->SetTexture(0, red);
  const GpuHandle blue = solid(0xFF0000FFu);  // made and filled while red is set
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(red, 0, 0, 0, locked), GpuResult::Ok);
  device_->UnlockTexture(red, 0, 0);  // red filled again: still red
  GpuPicture read;
  ASSERT_EQ(device_->ReadTexture(blue, 0, read), GpuResult::Ok);
  EXPECT_EQ(read.bgra[0], 0xFF) << "blue read back";

  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 1, 0, 4, 0, 2), GpuResult::Ok);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 8, 16)[2], 0xFF) << "stage 0's red";
  EXPECT_EQ(Pixel(picture, 8, 16)[0], 0x00) << "not the blue filled last";
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(blue);
  device_->ReleaseTexture(red);
}

TEST_F(GlGpuDeviceTest, AlphaTestAndBlendStatesApplyToDraws) {
  // Green at alpha 0x40 over the left half.
  GlDrawFixture geometry(*device_, {9.0f, 9.0f, -1.0f, -1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f},
                         0x4000FF00u, {0, 1, 2, 1, 3, 2});
  device_->SetStreamSource(0, geometry.positions, 0, 16);
  device_->SetStreamSource(1, geometry.colours, 0, 4);
  const auto drawOverRed = [&] {
    device_->Clear(GPU_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 1, 0, 4, 0, 2), GpuResult::Ok);
    GpuPicture picture;
    EXPECT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    return std::vector<std::uint8_t>(Pixel(picture, 8, 16), Pixel(picture, 8, 16) + 4);
  };
  // Alpha 0x40 fails "greater than 0x80" and passes "greater than 0x3F".
  device_->SetRenderState(GPU_RS_ALPHATESTENABLE, 1);
  device_->SetRenderState(GPU_RS_ALPHAFUNC, 5);
  device_->SetRenderState(GPU_RS_ALPHAREF, 0x80);
  EXPECT_EQ(drawOverRed()[2], 0xFF) << "the red clear stays";
  device_->SetRenderState(GPU_RS_ALPHAREF, 0x3F);
  EXPECT_EQ(drawOverRed()[1], 0xFF) << "green drawn";
  EXPECT_EQ(drawOverRed()[2], 0x00);
  device_->SetRenderState(GPU_RS_ALPHATESTENABLE, 0);
  // Adding (one, one) keeps the red and adds the green; source alpha over
  // inverse source alpha mixes a quarter of green.
  device_->SetRenderState(GPU_RS_ALPHABLENDENABLE, 1);
  device_->SetRenderState(GPU_RS_SRCBLEND, 2);
  device_->SetRenderState(GPU_RS_DESTBLEND, 2);
  std::vector<std::uint8_t> pixel = drawOverRed();
  EXPECT_EQ(pixel[2], 0xFF);
  EXPECT_EQ(pixel[1], 0xFF);
  device_->SetRenderState(GPU_RS_SRCBLEND, 5);
  device_->SetRenderState(GPU_RS_DESTBLEND, 6);
  pixel = drawOverRed();
  EXPECT_NEAR(pixel[1], 0x40, 2);
  EXPECT_NEAR(pixel[2], 0xBF, 2);
  // Reverse subtraction takes the source from the target: red stays red.
  device_->SetRenderState(GPU_RS_BLENDOP, 3);
  pixel = drawOverRed();
  EXPECT_EQ(pixel[1], 0x00);
  device_->SetRenderState(GPU_RS_BLENDOP, 1);
  device_->SetRenderState(GPU_RS_ALPHABLENDENABLE, 0);
}

TEST_F(GlGpuDeviceTest, PresentPassesThePictureThroughTheGammaRamp) {
  device_->Clear(GPU_CLEAR_TARGET, 0xFF204080u, 1.0f, 0);
  GpuGammaRamp inverse;
  for (std::uint32_t i = 0; i < 256; ++i) {
    inverse.red[i] = inverse.green[i] = inverse.blue[i] = static_cast<std::uint16_t>((255 - i) * 255);
  }
  ASSERT_EQ(device_->Present(), GpuResult::Ok);
  GpuPicture shown;
  ASSERT_EQ(device_->ReadPresented(shown), GpuResult::Ok);
  EXPECT_EQ(Pixel(shown, 5, 5)[0], 0x80) << "the device starts with the identity ramp";
  EXPECT_EQ(Pixel(shown, 5, 5)[2], 0x20);

  device_->SetGammaRamp(inverse, false);
  ASSERT_EQ(device_->Present(), GpuResult::Ok);
  ASSERT_EQ(device_->ReadPresented(shown), GpuResult::Ok);
  EXPECT_EQ(Pixel(shown, 5, 5)[0], 0x7F);
  EXPECT_EQ(Pixel(shown, 5, 5)[1], 0xBF);
  EXPECT_EQ(Pixel(shown, 5, 5)[2], 0xDF);
  GpuPicture back;
  ASSERT_EQ(device_->ReadBackBuffer(back), GpuResult::Ok);
  EXPECT_EQ(Pixel(back, 5, 5)[0], 0x80) << "the back buffer itself is untouched";
}

TEST_F(GlGpuDeviceTest, AResetIntoMultisamplingSmoothsEdgesAndResolvesForReadBack) {
  if (!device_->CheckMultisample(4, GpuFormat::A8R8G8B8, true)) GTEST_SKIP() << "no 4-sample buffers here";
  EXPECT_FALSE(device_->CheckMultisample(1, GpuFormat::A8R8G8B8, true));
  EXPECT_EQ(device_->BackBufferSamples(), 0u);
  GpuPresentParameters parameters = device_->PresentParameters();
  parameters.multisampleType = 4;
  ASSERT_EQ(device_->Reset(parameters), GpuResult::Ok);
  EXPECT_GE(device_->BackBufferSamples(), 4u);
  EXPECT_EQ(device_->GetViewport().width, 64u);

  // A clear of a sub-viewport still reads back in place.
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device_->SetViewport({8, 4, 16, 8, 0.0f, 1.0f});
  device_->Clear(GPU_CLEAR_TARGET, 0xFF336699u, 1.0f, 0);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_NEAR(Pixel(picture, 10, 5)[0], 0x99, 2);
  EXPECT_EQ(Pixel(picture, 7, 5)[0], 0);

  // A diagonal edge across the whole target leaves partly covered pixels.
  device_->SetViewport({0, 0, 64, 32, 0.0f, 1.0f});
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  GlDrawFixture geometry(*device_, {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu, {0, 1, 2});
  device_->SetStreamSource(0, geometry.positions, 0, 16);
  device_->SetStreamSource(1, geometry.colours, 0, 4);
  ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 3, 0, 1), GpuResult::Ok);
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  int partial = 0;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      const std::uint8_t value = Pixel(picture, x, y)[1];
      if (value != 0 && value != 255) ++partial;
    }
  }
  EXPECT_GT(partial, 0) << "edge pixels blend";
  EXPECT_EQ(device_->Present(), GpuResult::Ok);

  parameters.multisampleType = 0;
  ASSERT_EQ(device_->Reset(parameters), GpuResult::Ok);
  EXPECT_EQ(device_->BackBufferSamples(), 0u);
}

/// A quad as the engine gives one for a whole viewport of w x h pixels:
/// clip corners moved left and up by half a pixel so that texel centres fall
/// on pixel centres, v = 0 at the top.
std::vector<float> PixelExactQuad(std::uint32_t w, std::uint32_t h) {
  const float dx = 1.0f / static_cast<float>(w);
  const float dy = 1.0f / static_cast<float>(h);
  return {-1.0f - dx, 1.0f + dy, 1.0f - dx, 1.0f + dy, -1.0f - dx, -1.0f + dy, 1.0f - dx, -1.0f + dy};
}
/// A managed 4 x 4 A8R8G8B8 texture whose texel (x, y) is texel(x, y).
template <class Texel>
GpuHandle Texture4x4(GpuDevice& device, Texel texel) {
  const GpuHandle texture = device.CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, GpuFormat::A8R8G8B8});
  GpuLockedRect locked;
  if (device.LockTexture(texture, 0, 0, 0, locked) != GpuResult::Ok) return texture;
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      const std::uint32_t value = texel(x, y);
      std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &value, 4);
    }
  }
  device.UnlockTexture(texture, 0, 0);
  return texture;
}
const std::vector<float> kQuadUv = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
// Both triangles wind clockwise on the screen.
const std::vector<std::uint16_t> kQuadIndices = {0, 1, 2, 2, 1, 3};

TEST_F(GlGpuDeviceTest, ADrawnTargetSamplesTheSameWayUpAsAnUploadedTexture) {
  // Into an 8 x 8 target: black, then a red quad over its top half
  // (clip y 0..1 is the top).
  const GpuHandle target = device_->CreateTexture(
      {GpuTextureKind::RenderTarget, 8, 8, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  ASSERT_NE(target, 0u);
  ASSERT_EQ(device_->SetRenderTarget(target, 0), GpuResult::Ok);
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  {
    GlDrawFixture top(*device_, {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f}, 0xFFFF0000u,
                      kQuadIndices);
    device_->SetStreamSource(0, top.positions, 0, 16);
    device_->SetStreamSource(1, top.colours, 0, 4);
    ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
  }
  GpuPicture drawn;
  ASSERT_EQ(device_->ReadTexture(target, 0, drawn), GpuResult::Ok);
  EXPECT_EQ(Pixel(drawn, 4, 1)[2], 0xFF) << "read back, the top half is red";
  EXPECT_EQ(Pixel(drawn, 4, 6)[2], 0x00);

  // The same picture uploaded: rows 0-3 red.
  const GpuHandle uploaded =
      device_->CreateTexture({GpuTextureKind::Managed, 8, 8, 1, 0, GpuFormat::A8R8G8B8});
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(uploaded, 0, 0, 0, locked), GpuResult::Ok);
  for (std::uint32_t y = 0; y < 8; ++y) {
    const std::uint32_t texel = y < 4 ? 0xFFFF0000u : 0xFF000000u;
    for (std::uint32_t x = 0; x < 8; ++x)
      std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &texel, 4);
  }
  device_->UnlockTexture(uploaded, 0, 0);

  // Each sampled over the whole back buffer with v = 0 at the top: both come
  // out the same way up.
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
  GlDrawFixture quad(*device_, PixelExactQuad(64, 32), 0xFFFFFFFFu, kQuadIndices, kQuadUv);
  device_->SetStreamSource(0, quad.positions, 0, 16);
  device_->SetStreamSource(1, quad.texcoords, 0, 8);
  for (GpuHandle texture : {target, uploaded}) {
    device_->Clear(GPU_CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    device_->SetTexture(0, texture);
    ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
    GpuPicture picture;
    ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    const char* which = texture == target ? "drawn target" : "uploaded texture";
    EXPECT_EQ(Pixel(picture, 32, 2)[2], 0xFF) << which << ": red at the top";
    EXPECT_EQ(Pixel(picture, 32, 29)[2], 0x00) << which << ": black at the bottom";
    EXPECT_EQ(Pixel(picture, 32, 29)[0], 0x00) << which << ": the quad covers the buffer";
    // What is presented is the same way up.
    ASSERT_EQ(device_->Present(), GpuResult::Ok);
    GpuPicture shown;
    ASSERT_EQ(device_->ReadPresented(shown), GpuResult::Ok);
    EXPECT_EQ(Pixel(shown, 32, 2)[2], 0xFF) << which;
    EXPECT_EQ(Pixel(shown, 32, 29)[2], 0x00) << which;
  }
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(uploaded);
  device_->ReleaseTexture(target);
}

TEST_F(GlGpuDeviceTest, TexelCentresFallOnPixelCentresAsTheDevicePlacesThem) {
  // A 4 x 4 texture of distinct texels drawn 1:1 into a 4 x 4 viewport of
  // the back buffer (away from its corner) and of a target reads back texel
  // for texel, without blending neighbours.
  const GpuHandle texture = Texture4x4(*device_, [](std::uint32_t x, std::uint32_t y) {
    return 0xFF000000u | ((y * 4 + x) * 16u) << 16 | (x * 64u) << 8 | y * 64u;
  });
  const GpuHandle target = device_->CreateTexture(
      {GpuTextureKind::RenderTarget, 4, 4, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  ASSERT_NE(target, 0u);
  GlDrawFixture quad(*device_, PixelExactQuad(4, 4), 0xFFFFFFFFu, kQuadIndices, kQuadUv);
  device_->SetStreamSource(0, quad.positions, 0, 16);
  device_->SetStreamSource(1, quad.texcoords, 0, 8);
  device_->SetTexture(0, texture);
  for (GpuHandle into : {GpuHandle{0}, target}) {
    ASSERT_EQ(device_->SetRenderTarget(into, 0), GpuResult::Ok);
    const std::uint32_t left = into == 0 ? 20 : 0;
    const std::uint32_t top = into == 0 ? 10 : 0;
    device_->SetViewport({left, top, 4, 4, 0.0f, 1.0f});
    device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
    GpuPicture picture;
    ASSERT_EQ(into == 0 ? device_->ReadBackBuffer(picture) : device_->ReadTexture(target, 0, picture),
              GpuResult::Ok);
    for (std::uint32_t y = 0; y < 4; ++y) {
      for (std::uint32_t x = 0; x < 4; ++x) {
        const std::uint8_t* pixel = Pixel(picture, left + x, top + y);
        EXPECT_NEAR(pixel[2], (y * 4 + x) * 16, 1) << (into ? "target " : "back buffer ") << x << "," << y;
        EXPECT_NEAR(pixel[1], x * 64, 1) << x << "," << y;
        EXPECT_NEAR(pixel[0], y * 64, 1) << x << "," << y;
      }
    }
  }
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(target);
  device_->ReleaseTexture(texture);
}

TEST_F(GlGpuDeviceTest, FrontFacesWindClockwiseOnTheScreenInEveryTarget) {
  // One triangle clockwise on the screen (top left, top right, bottom left).
  GlDrawFixture triangle(*device_, {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f}, 0xFF00FF00u, {0, 1, 2});
  const GpuHandle target = device_->CreateTexture(
      {GpuTextureKind::RenderTarget, 8, 8, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  ASSERT_NE(target, 0u);
  device_->SetStreamSource(0, triangle.positions, 0, 16);
  device_->SetStreamSource(1, triangle.colours, 0, 4);
  struct Case {
    std::uint32_t cull;  // 1 none, 2 clockwise, 3 counter-clockwise
    bool drawn;
  } cases[] = {{3, true}, {2, false}, {1, true}};
  for (GpuHandle into : {GpuHandle{0}, target}) {
    ASSERT_EQ(device_->SetRenderTarget(into, 0), GpuResult::Ok);
    for (const Case& c : cases) {
      device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
      device_->SetRenderState(GPU_RS_CULLMODE, c.cull);
      ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 3, 0, 1), GpuResult::Ok);
      GpuPicture picture;
      ASSERT_EQ(into == 0 ? device_->ReadBackBuffer(picture) : device_->ReadTexture(target, 0, picture),
                GpuResult::Ok);
      // The top-left pixel lies inside the triangle, the bottom-right outside.
      EXPECT_EQ(Pixel(picture, 1, 1)[1], c.drawn ? 0xFF : 0x00)
          << "cull " << c.cull << (into ? " target" : "");
      EXPECT_EQ(Pixel(picture, picture.width - 2, picture.height - 2)[1], 0x00);
    }
  }
  device_->SetRenderState(GPU_RS_CULLMODE, 1);
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
  device_->ReleaseTexture(target);
}

// A program of the engine's shader style: one register file, positions
// through the row-vector matrix in c0-c3, the texture of sampler 0 times the
// vertex colour times a pixel register.
constexpr const char* kHlslQuad = R"(
float4 Qc[256] : register(c0);
sampler2D Texture0 : register(s0);
struct VS_INPUT { float4 Position : POSITION0; float4 Colour : COLOR0; float2 UV : TEXCOORD0; };
struct VS_OUTPUT { float4 Position : POSITION; float4 Colour : COLOR0; float2 UV : TEXCOORD0; };
VS_OUTPUT VS_main(VS_INPUT In) {
  VS_OUTPUT Out;
  float4x4 wvp = transpose(float4x4(Qc[0], Qc[1], Qc[2], Qc[3]));
  Out.Position = mul(float4(In.Position.xyz, 1.0f), wvp);
  Out.Colour = In.Colour * 2.0f;
  Out.UV = In.UV;
  return Out;
}
struct PS_INPUT { float2 UV : TEXCOORD0; float4 Colour : COLOR0; };
float4 PS_main(PS_INPUT In) : COLOR0 { return tex2D(Texture0, In.UV) * In.Colour * Qc[2]; }
)";

TEST_F(GlGpuDeviceTest, GeneratedShadersDrawTexelExactThroughTheirDeclaration) {
  std::string errors;
  const GpuHandle vs = device_->CreateShader(GpuShaderStage::Vertex, kHlslQuad, "VS_main", "vs_3_0", errors);
  const GpuHandle ps = device_->CreateShader(GpuShaderStage::Pixel, kHlslQuad, "PS_main", "ps_3_0", errors);
  ASSERT_NE(vs, 0u) << errors;
  ASSERT_NE(ps, 0u) << errors;
  EXPECT_EQ(device_->CreateShader(GpuShaderStage::Pixel, kHlslQuad, "NoSuchEntry", "ps_3_0", errors), 0u);
  EXPECT_FALSE(errors.empty());
  // Element i reads stream i: colours in stream 1, coordinates in stream 2.
  const GpuVertexElement elements[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                       {1, 0, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                       {2, 0, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0}};
  const GpuHandle declaration = device_->CreateVertexDeclaration(elements, 3);
  ASSERT_NE(declaration, 0u);
  EXPECT_EQ(device_->CreateVertexDeclaration(elements, 17), 0u);

  const GpuHandle texture =
      device_->CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, GpuFormat::A8R8G8B8});
  GpuLockedRect locked;
  ASSERT_EQ(device_->LockTexture(texture, 0, 0, 0, locked), GpuResult::Ok);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      const std::uint32_t texel = 0xFF000000u | (x * 64u) << 16 | (y * 64u) << 8 | 0xFFu;
      std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &texel, 4);
    }
  }
  device_->UnlockTexture(texture, 0, 0);
  // Vertex colour 128 doubled is 1; the pixel register halves blue.
  GlDrawFixture quad(*device_, PixelExactQuad(4, 4), 0xFF808080u, kQuadIndices, kQuadUv);
  const float tint[4] = {1.0f, 1.0f, 0.5f, 1.0f};
  device_->SetPixelShaderConstantF(2, tint, 1);
  device_->SetStreamSource(0, quad.positions, 0, 16);
  device_->SetStreamSource(1, quad.colours, 0, 4);
  device_->SetStreamSource(2, quad.texcoords, 0, 8);
  device_->SetTexture(0, texture);
  device_->SetVertexDeclaration(declaration);
  device_->SetVertexShader(vs);
  device_->SetPixelShader(ps);
  device_->SetViewport({20, 10, 4, 4, 0.0f, 1.0f});
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      const std::uint8_t* pixel = Pixel(picture, 20 + x, 10 + y);
      EXPECT_NEAR(pixel[2], x * 64, 2) << x << "," << y;
      EXPECT_NEAR(pixel[1], y * 64, 2) << x << "," << y;
      EXPECT_NEAR(pixel[0], 128, 2) << x << "," << y;
    }
  }
  // A stream too short for the vertices is refused, not read.
  device_->SetStreamSource(2, quad.texcoords, 8, 8);
  EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Failed);
  device_->SetVertexShader(0);
  device_->SetPixelShader(0);
  device_->ReleaseShader(vs);
  device_->ReleaseShader(ps);
  device_->ReleaseVertexDeclaration(declaration);
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(texture);
}

// A frame as the draw executor sends it: objects of two materials, each
// with its own buffers, drawn through one shader pair. Per object the
// vertex file gets the world-view-projection (c0-c3) and world (c6-c9)
// matrices, which differ, and the eye, lights, fog and projection registers,
// which do not; the pixel file the lights, fog colour and the material's
// tint.
struct RecordedFrame {
  static constexpr std::uint32_t kObjects = 40;
  static constexpr std::uint32_t kWrittenRegisters = 4 + 4 + 1 + 1 + 1 + 3 + 3 + 3 + 3 + 1 + 1;

  explicit RecordedFrame(GpuDevice& device) : device_(device) {
    std::string errors;
    vs = device.CreateShader(GpuShaderStage::Vertex, kHlslQuad, "VS_main", "vs_3_0", errors);
    ps = device.CreateShader(GpuShaderStage::Pixel, kHlslQuad, "PS_main", "ps_3_0", errors);
    const GpuVertexElement elements[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                         {1, 0, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                         {2, 0, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0}};
    declaration = device.CreateVertexDeclaration(elements, 3);
    textures[0] = Texture4x4(device, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
    textures[1] = Texture4x4(device, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; });
    // Each object a quad of 2 x 2 pixels in the 64 x 32 target, moved to
    // its place by its matrix.
    const std::vector<float> quad = {
        -1.0f, 1.0f, -1.0f + 4.0f / 64, 1.0f, -1.0f, 1.0f - 4.0f / 32, -1.0f + 4.0f / 64, 1.0f - 4.0f / 32};
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      objects.push_back(std::make_unique<GlDrawFixture>(device, quad, 0xFF808080u, kQuadIndices, kQuadUv));
    }
  }
  ~RecordedFrame() {
    objects.clear();
    device_.SetVertexShader(0);
    device_.SetPixelShader(0);
    device_.SetTexture(0, 0);
    device_.ReleaseShader(vs);
    device_.ReleaseShader(ps);
    device_.ReleaseVertexDeclaration(declaration);
    for (GpuHandle texture : textures) device_.ReleaseTexture(texture);
  }
  RecordedFrame(const RecordedFrame&) = delete;
  RecordedFrame& operator=(const RecordedFrame&) = delete;

  // Object i's place: column i % 10, row i / 10, 4 pixels apart.
  static float PlaceX(std::uint32_t i) { return static_cast<float>((i % 10) * 4) * 2.0f / 64; }
  static float PlaceY(std::uint32_t i) { return -static_cast<float>((i / 10) * 4) * 2.0f / 32; }

  void Draw() {
    device_.Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device_.SetVertexDeclaration(declaration);
    device_.SetVertexShader(vs);
    device_.SetPixelShader(ps);
    const float same[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      const std::uint32_t material = i < kObjects / 2 ? 0 : 1;
      if (i == 0 || i == kObjects / 2) {
        device_.SetTexture(0, textures[material]);
        const float tint[4] = {1.0f, material ? 0.5f : 1.0f, 1.0f, 1.0f};
        device_.SetPixelShaderConstantF(2, tint, 1);
      }
      const GlDrawFixture& object = *objects[i];
      device_.SetStreamSource(0, object.positions, 0, 16);
      device_.SetStreamSource(1, object.colours, 0, 4);
      device_.SetStreamSource(2, object.texcoords, 0, 8);
      device_.SetIndices(object.index);
      // Columns of a translation: the shader transposes c0-c3.
      const float wvp[16] = {1, 0, 0, PlaceX(i), 0, 1, 0, PlaceY(i), 0, 0, 1, 0, 0, 0, 0, 1};
      const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, PlaceX(i), PlaceY(i), 0, 1};
      device_.SetVertexShaderConstantF(0, wvp, 4);
      device_.SetVertexShaderConstantF(6, world, 4);
      for (std::uint32_t reg : {5u, 18u, 19u}) device_.SetVertexShaderConstantF(reg, same, 1);
      for (std::uint32_t reg : {10u, 14u, 27u}) {
        const float lights[12] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        device_.SetVertexShaderConstantF(reg, lights, 3);
      }
      const float pixelLights[12] = {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      device_.SetPixelShaderConstantF(3, pixelLights, 3);
      device_.SetPixelShaderConstantF(1, same, 1);
      EXPECT_EQ(device_.DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
    }
  }

  GpuDevice& device_;
  GpuHandle vs = 0;
  GpuHandle ps = 0;
  GpuHandle declaration = 0;
  GpuHandle textures[2] = {};
  std::vector<std::unique_ptr<GlDrawFixture>> objects;
};

TEST_F(GlGpuDeviceTest, ADrawOfAnObjectCostsFewCallsAndSendsOnlyItsChangedRegisters) {
  RecordedFrame frame(*device_);
  ASSERT_NE(frame.vs, 0u);
  ASSERT_NE(frame.ps, 0u);
  // The first frame links the program and sets up each object's inputs.
  frame.Draw();
  GlCallCounter counter;
  ASSERT_TRUE(counter.Installed()) << "an entry point the device uses cannot be found";
  frame.Draw();
  const double callsPerDraw = static_cast<double>(counter.Counts().calls) / RecordedFrame::kObjects;
  const double bytesPerDraw = static_cast<double>(counter.Counts().uniformBytes) / RecordedFrame::kObjects;
  RecordProperty("gl_calls_per_draw", std::to_string(callsPerDraw));
  RecordProperty("uniform_bytes_per_draw", std::to_string(bytesPerDraw));
  EXPECT_LE(callsPerDraw, 12.0);
  EXPECT_LE(bytesPerDraw, RecordedFrame::kWrittenRegisters * 16.0);
  // Only the matrices' translations change from object to object: c0 (and
  // c1 from one row of objects to the next) and c9, sent as two runs.
  EXPECT_GE(bytesPerDraw, 2 * 16.0);
  EXPECT_LT(bytesPerDraw, 3 * 16.0);

  // Every object drew where its matrix put it, in its material's colour:
  // vertex grey doubled to white, times the texture, times the tint.
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  for (std::uint32_t i = 0; i < RecordedFrame::kObjects; ++i) {
    // The quad's first pixel (its second lies on its far edge).
    const std::uint32_t x = (i % 10) * 4;
    const std::uint32_t y = (i / 10) * 4;
    const std::uint8_t* pixel = Pixel(picture, x, y);
    const int green = i < RecordedFrame::kObjects / 2 ? 255 : 64;
    EXPECT_NEAR(pixel[1], green, 3) << "object " << i;
    EXPECT_NEAR(pixel[2], i < RecordedFrame::kObjects / 2 ? 255 : 128, 3) << "object " << i;
    EXPECT_EQ(Pixel(picture, x + 3, y + 3)[2], 0) << "beside object " << i;
  }
}

TEST_F(GlGpuDeviceTest, DrawsKeepingTheirInputsSeeBuffersAndRegistersThatChangeBetweenThem) {
  std::string errors;
  const GpuHandle vs = device_->CreateShader(GpuShaderStage::Vertex, kHlslQuad, "VS_main", "vs_3_0", errors);
  const GpuHandle ps = device_->CreateShader(GpuShaderStage::Pixel, kHlslQuad, "PS_main", "ps_3_0", errors);
  ASSERT_NE(vs, 0u) << errors;
  const GpuVertexElement elements[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                       {1, 0, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                       {2, 0, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0}};
  const GpuHandle declaration = device_->CreateVertexDeclaration(elements, 3);
  const GpuHandle white = Texture4x4(*device_, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
  device_->SetTexture(0, white);
  device_->SetVertexDeclaration(declaration);
  device_->SetVertexShader(vs);
  device_->SetPixelShader(ps);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float whole[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  auto drawQuad = [&](std::uint32_t colour, const float* tint) {
    auto quad =
        std::make_unique<GlDrawFixture>(*device_, PixelExactQuad(64, 32), colour, kQuadIndices, kQuadUv);
    device_->SetVertexShaderConstantF(0, identity, 4);
    device_->SetPixelShaderConstantF(2, tint, 1);
    device_->SetStreamSource(0, quad->positions, 0, 16);
    device_->SetStreamSource(1, quad->colours, 0, 4);
    device_->SetStreamSource(2, quad->texcoords, 0, 8);
    device_->SetIndices(quad->index);
    device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
    GpuPicture picture;
    EXPECT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    return std::array<std::uint8_t, 3>{Pixel(picture, 5, 5)[0], Pixel(picture, 5, 5)[1],
                                       Pixel(picture, 5, 5)[2]};
  };
  // Each quad's buffers are released after it; the next one's may get the
  // same GL names, and must be read, not the inputs kept from before.
  struct Case {
    std::uint32_t colour;
    const float* tint;
    int blue, green, red;
  } cases[] = {
      {0xFF800000u, whole, 0, 0, 255}, {0xFF008000u, whole, 0, 255, 0}, {0xFF008000u, half, 0, 128, 0},
      {0xFF000080u, half, 128, 0, 0},  {0xFF000080u, whole, 255, 0, 0},
  };
  for (const Case& c : cases) {
    const auto pixel = drawQuad(c.colour, c.tint);
    EXPECT_NEAR(pixel[0], c.blue, 3) << std::hex << c.colour;
    EXPECT_NEAR(pixel[1], c.green, 3) << std::hex << c.colour;
    EXPECT_NEAR(pixel[2], c.red, 3) << std::hex << c.colour;
  }
  // A pair made again after its shaders went draws with its new program.
  device_->SetVertexShader(0);
  device_->SetPixelShader(0);
  device_->ReleaseShader(vs);
  device_->ReleaseShader(ps);
  const GpuHandle vs2 = device_->CreateShader(GpuShaderStage::Vertex, kHlslQuad, "VS_main", "vs_3_0", errors);
  const GpuHandle ps2 = device_->CreateShader(GpuShaderStage::Pixel, kHlslQuad, "PS_main", "ps_3_0", errors);
  device_->SetVertexShader(vs2);
  device_->SetPixelShader(ps2);
  const auto again = drawQuad(0xFF808080u, half);
  EXPECT_NEAR(again[1], 128, 3);
  device_->SetVertexShader(0);
  device_->SetPixelShader(0);
  device_->ReleaseShader(vs2);
  device_->ReleaseShader(ps2);
  device_->ReleaseVertexDeclaration(declaration);
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(white);
}

TEST_F(GlGpuDeviceTest, DrawsFromMemoryAndClearsDepthWhateverTheWriteStates) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device_->SetVertexShaderConstantF(0, identity, 4);
  // A quad over the whole target at depth z, two triangles of
  // four-float positions.
  const auto quad = [&](float z) {
    const float v[6][4] = {{-1, 1, z, 1}, {1, 1, z, 1},   {1, -1, z, 1},
                           {1, -1, z, 1}, {-1, -1, z, 1}, {-1, 1, z, 1}};
    return device_->DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 2, v, 16);
  };
  device_->SetRenderState(GPU_RS_ZWRITEENABLE, 0);
  device_->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER | GPU_CLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
  device_->SetRenderState(GPU_RS_ZENABLE, 1);
  // Red at depth 0.25 with depth writes still off after the clear; then
  // green at 0.5 where the depth is less: it passes against the cleared 1.0.
  device_->SetRenderState(GPU_RS_ZFUNC, 8);
  device_->SetRenderState(GPU_RS_COLORWRITEENABLE, 1);
  ASSERT_EQ(quad(0.25f), GpuResult::Ok);
  device_->SetRenderState(GPU_RS_ZFUNC, 2);
  device_->SetRenderState(GPU_RS_COLORWRITEENABLE, 2);
  ASSERT_EQ(quad(0.5f), GpuResult::Ok);
  device_->SetRenderState(GPU_RS_COLORWRITEENABLE, 15);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 20, 10)[2], 0xFF) << "red through mask 1";
  EXPECT_EQ(Pixel(picture, 20, 10)[1], 0xFF) << "green passed: the clear left depth writes off";
  EXPECT_EQ(Pixel(picture, 20, 10)[0], 0x00) << "blue was masked both times";
  device_->SetRenderState(GPU_RS_ZENABLE, 0);

  // No vertices, no stride or too many vertices draw nothing.
  const float one[4] = {};
  EXPECT_EQ(device_->DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 1, nullptr, 16),
            GpuResult::Failed);
  EXPECT_EQ(device_->DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 1, one, 0), GpuResult::Failed);
  EXPECT_EQ(device_->DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 30000, one, 16),
            GpuResult::Failed);
}

// --- Cube faces as render targets ----------------------------------------------

// Samples the cube of sampler 0 in the direction held by pixel register c0.
constexpr const char* kHlslCubeProbe = R"(
float4 Qc[256] : register(c0);
samplerCUBE Cube0 : register(s0);
struct VS_INPUT { float4 Position : POSITION0; };
struct VS_OUTPUT { float4 Position : POSITION; };
VS_OUTPUT VS_main(VS_INPUT In) {
  VS_OUTPUT Out;
  Out.Position = float4(In.Position.xyz, 1.0f);
  return Out;
}
float4 PS_main() : COLOR0 { return texCUBE(Cube0, Qc[0].xyz); }
)";

TEST_F(GlGpuDeviceTest, EachCubeFaceDrawnAsATargetIsSampledInItsDirection) {
  // Face i (the device's numbering: +X, -X, +Y, -Y, +Z, -Z) gets its own
  // background and a marker over its top-left quarter (clip x < 0, y > 0).
  const GpuHandle cube =
      device_->CreateTexture({GpuTextureKind::Cube, 8, 8, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  ASSERT_NE(cube, 0u);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device_->SetVertexShaderConstantF(0, identity, 4);
  const auto background = [](std::uint32_t face) { return 0xFF000000u | (face * 40u + 20u) << 8; };
  for (std::uint32_t face = 0; face < 6; ++face) {
    ASSERT_EQ(device_->SetRenderTarget(cube, face), GpuResult::Ok);
    device_->Clear(GPU_CLEAR_TARGET, background(face), 1.0f, 0);
    GlDrawFixture coloured(*device_, {-1.0f, 1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f},
                           0xFF000000u | (face * 40u + 20u) << 16, kQuadIndices);
    device_->SetStreamSource(0, coloured.positions, 0, 16);
    device_->SetStreamSource(1, coloured.colours, 0, 4);
    ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
  }
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);

  std::string errors;
  const GpuHandle vs =
      device_->CreateShader(GpuShaderStage::Vertex, kHlslCubeProbe, "VS_main", "vs_3_0", errors);
  const GpuHandle ps =
      device_->CreateShader(GpuShaderStage::Pixel, kHlslCubeProbe, "PS_main", "ps_3_0", errors);
  ASSERT_NE(vs, 0u) << errors;
  ASSERT_NE(ps, 0u) << errors;
  const GpuVertexElement elements[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0}};
  const GpuHandle declaration = device_->CreateVertexDeclaration(elements, 1);
  ASSERT_NE(declaration, 0u);
  GlDrawFixture screen(*device_, PixelExactQuad(64, 32), 0xFFFFFFFFu, kQuadIndices);
  device_->SetStreamSource(0, screen.positions, 0, 16);
  device_->SetVertexDeclaration(declaration);
  device_->SetVertexShader(vs);
  device_->SetPixelShader(ps);
  device_->SetTexture(0, cube);

  // The directions of the face's bottom-right and top-left quarters as the
  // device addresses cube faces (u from the left, v from the top).
  const struct {
    float bottomRight[3];
    float topLeft[3];
  } faces[6] = {
      {{1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}}, {{-1, -0.5f, 0.5f}, {-1, 0.5f, -0.5f}},
      {{0.5f, 1, 0.5f}, {-0.5f, 1, -0.5f}}, {{0.5f, -1, -0.5f}, {-0.5f, -1, 0.5f}},
      {{0.5f, -0.5f, 1}, {-0.5f, 0.5f, 1}}, {{-0.5f, -0.5f, -1}, {0.5f, 0.5f, -1}},
  };
  const auto probe = [&](const float direction[3]) {
    const float value[4] = {direction[0], direction[1], direction[2], 0.0f};
    device_->SetPixelShaderConstantF(0, value, 1);
    device_->Clear(GPU_CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
    GpuPicture picture;
    EXPECT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    const std::uint8_t* pixel = Pixel(picture, 32, 16);
    return std::array<std::uint8_t, 3>{pixel[2], pixel[1], pixel[0]};
  };
  for (std::uint32_t face = 0; face < 6; ++face) {
    const auto level = static_cast<std::uint8_t>(face * 40u + 20u);
    const std::array<std::uint8_t, 3> rest = probe(faces[face].bottomRight);
    EXPECT_NEAR(rest[1], level, 1) << "face " << face << ": its background at the bottom right";
    EXPECT_EQ(rest[0], 0) << "face " << face;
    const std::array<std::uint8_t, 3> corner = probe(faces[face].topLeft);
    EXPECT_NEAR(corner[0], level, 1) << "face " << face << ": its marker at the top left";
    EXPECT_EQ(corner[1], 0) << "face " << face;
  }
  device_->SetVertexShader(0);
  device_->SetPixelShader(0);
  device_->SetTexture(0, 0);
  device_->ReleaseShader(vs);
  device_->ReleaseShader(ps);
  device_->ReleaseVertexDeclaration(declaration);
  device_->ReleaseTexture(cube);
}

// --- Border addressing ---------------------------------------------------------

TEST_F(GlGpuDeviceTest, ABorderAddressedTargetReadsItsBorderColourOutsideItself) {
  const GpuHandle target = device_->CreateTexture(
      {GpuTextureKind::RenderTarget, 8, 8, 1, GPU_USAGE_RENDERTARGET, GpuFormat::A8R8G8B8});
  ASSERT_NE(target, 0u);
  ASSERT_EQ(device_->SetRenderTarget(target, 0), GpuResult::Ok);
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(device_->SetRenderTarget(0, 0), GpuResult::Ok);
  // The whole back buffer, u and v from -1 to 2: the texture fills the
  // middle third of each axis.
  const std::vector<float> uv = {-1.0f, -1.0f, 2.0f, -1.0f, -1.0f, 2.0f, 2.0f, 2.0f};
  GlDrawFixture quad(*device_, PixelExactQuad(64, 32), 0xFFFFFFFFu, kQuadIndices, uv);
  device_->SetStreamSource(0, quad.positions, 0, 16);
  device_->SetStreamSource(1, quad.texcoords, 0, 8);
  device_->SetTexture(0, target);
  const auto draw = [&](std::uint32_t mode) {
    device_->SetSamplerState(0, GPU_SAMP_ADDRESSU, mode);
    device_->SetSamplerState(0, GPU_SAMP_ADDRESSV, mode);
    device_->Clear(GPU_CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    EXPECT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
    GpuPicture picture;
    EXPECT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    return picture;
  };
  device_->SetSamplerState(0, GPU_SAMP_BORDERCOLOR, 0xFFFFFF00u);  // yellow
  GpuPicture bordered = draw(GPU_TADDRESS_BORDER);
  ASSERT_EQ(bordered.width, 64u);
  EXPECT_EQ(Pixel(bordered, 32, 16)[2], 0x00) << "inside: the black target";
  EXPECT_EQ(Pixel(bordered, 3, 16)[2], 0xFF) << "left of it: the border";
  EXPECT_EQ(Pixel(bordered, 3, 16)[1], 0xFF);
  EXPECT_EQ(Pixel(bordered, 3, 16)[0], 0x00);
  EXPECT_EQ(Pixel(bordered, 32, 2)[1], 0xFF) << "above it: the border";
  // A new border colour is taken at the next draw.
  device_->SetSamplerState(0, GPU_SAMP_BORDERCOLOR, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(draw(GPU_TADDRESS_BORDER), 3, 16)[0], 0xFF);
  // Repeating again, the texture covers the whole buffer.
  GpuPicture repeated = draw(GPU_TADDRESS_WRAP);
  EXPECT_EQ(Pixel(repeated, 3, 16)[1], 0x00);
  EXPECT_EQ(Pixel(repeated, 32, 2)[1], 0x00);
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(target);
}

// --- Pretransformed draws -------------------------------------------------------

/// A transformed vertex: pixels of the target (centres on whole
/// coordinates), depth, rhw, a packed colour and one texture coordinate set.
struct PretransformedVertex {
  float x, y, z, rhw;
  std::uint32_t colour;
  float u, v;
};
static_assert(sizeof(PretransformedVertex) == 28);

/// Draws, with no shaders bound, the quad over pixels [left, right) x
/// [top, bottom) with texture coordinates 0..1, from a vertex and an index
/// buffer read through the four-float-position declaration.
GpuResult DrawPretransformedQuad(GpuDevice& device, float left, float top, float right, float bottom,
                                 std::uint32_t colour, float z = 0.0f) {
  const float l = left - 0.5f;
  const float t = top - 0.5f;
  const float r = right - 0.5f;
  const float b = bottom - 0.5f;
  // Bottom-left, top-left, bottom-right, top-right: clockwise on the screen.
  const PretransformedVertex vertices[4] = {{l, b, z, 1.0f, colour, 0.0f, 1.0f},
                                            {l, t, z, 1.0f, colour, 0.0f, 0.0f},
                                            {r, b, z, 1.0f, colour, 1.0f, 1.0f},
                                            {r, t, z, 1.0f, colour, 1.0f, 0.0f}};
  const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  const GpuVertexElement elements[] = {{0, 0, GPU_DECLTYPE_FLOAT4, 0, GPU_DECLUSAGE_POSITION, 0},
                                       {0, 16, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                       {0, 20, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0}};
  const GpuHandle declaration = device.CreateVertexDeclaration(elements, 3);
  const GpuHandle vertexBuffer =
      device.CreateVertexBuffer(sizeof(vertices), GPU_USAGE_WRITEONLY, GpuPool::Managed);
  const GpuHandle indexBuffer =
      device.CreateIndexBuffer(sizeof(indices), GPU_USAGE_WRITEONLY, GpuPool::Managed);
  const auto release = [&] {
    device.ReleaseBuffer(vertexBuffer);
    device.ReleaseBuffer(indexBuffer);
    device.ReleaseVertexDeclaration(declaration);
  };
  void* vertexBytes = device.LockBuffer(vertexBuffer, 0, 0, 0);
  void* indexBytes = device.LockBuffer(indexBuffer, 0, 0, 0);
  if (!declaration || !vertexBytes || !indexBytes) {
    release();
    return GpuResult::Failed;
  }
  std::memcpy(vertexBytes, vertices, sizeof(vertices));
  device.UnlockBuffer(vertexBuffer);
  std::memcpy(indexBytes, indices, sizeof(indices));
  device.UnlockBuffer(indexBuffer);
  device.SetVertexDeclaration(declaration);
  device.SetVertexShader(0);
  device.SetPixelShader(0);
  device.SetStreamSource(0, vertexBuffer, 0, sizeof(PretransformedVertex));
  device.SetIndices(indexBuffer);
  const GpuResult result = device.DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2);
  device.SetStreamSource(0, 0, 0, 0);
  device.SetVertexDeclaration(0);
  release();
  return result;
}

TEST_F(GlGpuDeviceTest, ATexturedPretransformedQuadLandsOnItsTargetPixelsModulatedByItsColour) {
  const GpuHandle texture = Texture4x4(*device_, [](std::uint32_t x, std::uint32_t y) {
    return 0xFF000000u | (x * 64u + 60u) << 16 | (y * 64u + 60u) << 8 | 0xFCu;
  });
  ASSERT_NE(texture, 0u);
  device_->SetTexture(0, texture);
  // The quad covers pixels 20-23 x 10-13 of the target whatever the
  // viewport, which only limits where it is drawn.
  const struct {
    GpuViewport viewport;
    std::uint32_t firstColumn;  // the first column drawn
  } cases[] = {
      {{0, 0, 64, 32, 0.0f, 1.0f}, 20},
      {{16, 8, 32, 16, 0.0f, 1.0f}, 20},
      {{22, 0, 42, 32, 0.0f, 1.0f}, 22},
  };
  for (const auto& c : cases) {
    device_->SetViewport({0, 0, 64, 32, 0.0f, 1.0f});
    device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device_->SetViewport(c.viewport);
    // Red kept whole, green halved, blue a quarter.
    ASSERT_EQ(DrawPretransformedQuad(*device_, 20.0f, 10.0f, 24.0f, 14.0f, 0xFFFF8040u), GpuResult::Ok);
    GpuPicture picture;
    ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    const std::string where = "viewport at x " + std::to_string(c.viewport.x);
    for (std::uint32_t y = 9; y < 15; ++y) {
      for (std::uint32_t x = 19; x < 25; ++x) {
        const std::uint8_t* pixel = Pixel(picture, x, y);
        const bool inside = x >= c.firstColumn && x < 24 && y >= 10 && y < 14;
        if (!inside) {
          EXPECT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << where << ": " << x << "," << y << " stays clear";
          continue;
        }
        const std::uint32_t tx = x - 20;
        const std::uint32_t ty = y - 10;
        EXPECT_NEAR(pixel[2], tx * 64 + 60, 2) << where << ": " << x << "," << y;
        EXPECT_NEAR(pixel[1], (ty * 64 + 60) * 128 / 255, 2) << where << ": " << x << "," << y;
        EXPECT_NEAR(pixel[0], 0xFC * 64 / 255, 2) << where << ": " << x << "," << y;
      }
    }
  }
  device_->SetTexture(0, 0);
  device_->ReleaseTexture(texture);
}

TEST_F(GlGpuDeviceTest, AnUntexturedPretransformedQuadShowsItsVertexColour) {
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // A veil reaching past every edge of the target fills all of it.
  ASSERT_EQ(DrawPretransformedQuad(*device_, -8.0f, -8.0f, 72.0f, 40.0f, 0xFF3366CCu), GpuResult::Ok);
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{63u, 0u}, std::pair{0u, 31u}, std::pair{63u, 31u},
                             std::pair{32u, 16u}}) {
    const std::uint8_t* pixel = Pixel(picture, x, y);
    EXPECT_EQ(pixel[2], 0x33) << x << "," << y;
    EXPECT_EQ(pixel[1], 0x66) << x << "," << y;
    EXPECT_EQ(pixel[0], 0xCC) << x << "," << y;
  }
  // A draw through the separate streams afterwards still reads its own
  // colours (the pretransformed inputs were let go).
  GlDrawFixture left(*device_, {-1.0f, 1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, -1.0f}, 0xFF00FF00u,
                     kQuadIndices);
  device_->SetStreamSource(0, left.positions, 0, 16);
  device_->SetStreamSource(1, left.colours, 0, 4);
  ASSERT_EQ(device_->DrawIndexedPrimitive(GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GpuResult::Ok);
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 8, 16)[1], 0xFF);
  EXPECT_EQ(Pixel(picture, 8, 16)[2], 0x00);
  EXPECT_EQ(Pixel(picture, 56, 16)[2], 0x33) << "the right half keeps the veil";
}

TEST_F(GlGpuDeviceTest, PretransformedQuadsHonourBlendingAlphaTestAndDepth) {
  device_->SetRenderState(GPU_RS_ALPHABLENDENABLE, 1);
  device_->SetRenderState(GPU_RS_SRCBLEND, 5);   // source alpha
  device_->SetRenderState(GPU_RS_DESTBLEND, 6);  // inverse source alpha
  device_->SetRenderState(GPU_RS_ALPHAFUNC, 5);  // greater
  device_->SetRenderState(GPU_RS_ZFUNC, 4);      // less or equal
  const struct {
    const char* name;
    std::uint32_t alphaRef;  // with the alpha test on; none: off
    bool alphaTest;
    float clearDepth;  // with the depth test on; 0: off
    std::uint8_t red, blue;
    float minZ = 0.0f;  // the viewport's depth range, which leaves z as it is
  } cases[] = {
      {"half red blends over the blue", 0, false, 0.0f, 128, 127},
      {"alpha 128 passes a reference of 127", 127, true, 0.0f, 128, 127},
      {"alpha 128 fails a reference of 128", 128, true, 0.0f, 0, 255},
      {"depth 0.5 passes against 0.55", 0, false, 0.55f, 128, 127},
      {"depth 0.5 fails against 0.45", 0, false, 0.45f, 0, 255},
      {"depth 0.5 in a viewport of depths 0.5..1 passes against 0.55", 0, false, 0.55f, 128, 127, 0.5f},
  };
  for (const auto& c : cases) {
    device_->SetViewport({0, 0, 64, 32, c.minZ, 1.0f});
    device_->SetRenderState(GPU_RS_ALPHATESTENABLE, c.alphaTest ? 1 : 0);
    device_->SetRenderState(GPU_RS_ALPHAREF, c.alphaRef);
    device_->SetRenderState(GPU_RS_ZENABLE, c.clearDepth != 0.0f ? 1 : 0);
    device_->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF0000FFu, c.clearDepth, 0);
    ASSERT_EQ(DrawPretransformedQuad(*device_, 4.0f, 4.0f, 12.0f, 12.0f, 0x80FF0000u, 0.5f), GpuResult::Ok)
        << c.name;
    GpuPicture picture;
    ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
    EXPECT_NEAR(Pixel(picture, 8, 8)[2], c.red, 1) << c.name;
    EXPECT_NEAR(Pixel(picture, 8, 8)[0], c.blue, 1) << c.name;
    EXPECT_EQ(Pixel(picture, 2, 2)[0], 0xFF) << c.name << ": outside the quad";
  }
  device_->SetRenderState(GPU_RS_ZENABLE, 0);
  device_->SetRenderState(GPU_RS_ALPHATESTENABLE, 0);
  device_->SetRenderState(GPU_RS_ALPHABLENDENABLE, 0);
}

// --- The context and the lock ----------------------------------------------------

TEST_F(GlGpuDeviceTest, TheContextFollowsTheLockWhileAnotherThreadDraws) {
  device_->Clear(GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  {
    // The device is prepared under the lock before the other thread starts.
    const GpuDeviceGuard lock = device_->Guard();
    device_->SetRenderState(GPU_RS_ALPHABLENDENABLE, 0);
  }
  // A thread draws frames under the lock, as the loading screen's does,
  // while this one keeps making textures outside the lock, as loading does.
  // The first frame may find the context taken back here already (this
  // thread's next call lets it go); every later one draws.
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::atomic<int> failed{0};
  std::mutex frameMutex;
  std::condition_variable frameDrawn;
  std::thread other([&] {
#if defined(__SANITIZE_ADDRESS__)
    // SDL and the driver keep state of their own for each thread that makes
    // a context current, left at its end: not reported (see SetUp).
    __lsan_disable();
#endif
    while (!stop) {
      {
        const GpuDeviceGuard lock = device_->Guard();
        const bool ok =
            device_->Clear(GPU_CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0) == GpuResult::Ok &&
            DrawPretransformedQuad(*device_, 0.0f, 0.0f, 8.0f, 8.0f, 0xFFFF0000u) == GpuResult::Ok;
        if (ok) {
          {
            const std::lock_guard<std::mutex> hold(frameMutex);
            ++frames;
          }
          frameDrawn.notify_all();
        } else if (frames > 0) {
          ++failed;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // However slow the other thread comes to its frames on a loaded machine,
  // it has a minute; past 5000 textures this one only waits for them,
  // blocked, leaving the core to the thread it waits for.
  std::vector<GpuHandle> textures;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool made = true;
  while ((textures.size() < 300 || frames < 3) && textures.size() < 5000 &&
         std::chrono::steady_clock::now() < limit) {
    const GpuHandle texture =
        device_->CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, GpuFormat::A8R8G8B8});
    GpuLockedRect locked;
    if (texture == 0 || device_->LockTexture(texture, 0, 0, 0, locked) != GpuResult::Ok) {
      ADD_FAILURE() << "texture " << textures.size() << " could not be made";
      made = false;
      break;
    }
    const std::uint32_t texel = 0xFF000000u | static_cast<std::uint32_t>(textures.size() & 0xFFu);
    for (std::uint32_t i = 0; i < 16; ++i)
      std::memcpy(static_cast<std::uint8_t*>(locked.bits) + i * 4, &texel, 4);
    device_->UnlockTexture(texture, 0, 0);
    textures.push_back(texture);
  }
  if (made) {
    // The last texture's call may have kept the context here: the lock let
    // go once hands it over, as starting the loading screen's thread does.
    { const GpuDeviceGuard lock = device_->Guard(); }
    std::unique_lock<std::mutex> hold(frameMutex);
    frameDrawn.wait_until(hold, limit, [&] { return frames >= 3; });
  }
  stop = true;
  other.join();
  EXPECT_GE(frames, 3);
  EXPECT_EQ(failed, 0) << "every frame of the other thread after its first drawn one draws";
  // Back on this thread alone: the other thread's frame, and every texture
  // made meanwhile holds what was written.
  GpuPicture picture;
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 4, 4)[2], 0xFF) << "the other thread's quad";
  EXPECT_EQ(Pixel(picture, 32, 16)[0], 0xFF) << "the other thread's clear";
  for (std::size_t i = 0; i < textures.size(); ++i) {
    GpuPicture texels;
    ASSERT_EQ(device_->ReadTexture(textures[i], 0, texels), GpuResult::Ok);
    EXPECT_EQ(texels.bgra[0], i & 0xFFu) << "texture " << i;
    device_->ReleaseTexture(textures[i]);
  }
  {
    // The lock taken here again (nested too) leaves the device usable.
    const GpuDeviceGuard outer = device_->Guard();
    const GpuDeviceGuard inner = device_->Guard();
    device_->Clear(GPU_CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
  }
  ASSERT_EQ(DrawPretransformedQuad(*device_, 0.0f, 0.0f, 8.0f, 8.0f, 0xFFFFFFFFu), GpuResult::Ok);
  ASSERT_EQ(device_->ReadBackBuffer(picture), GpuResult::Ok);
  EXPECT_EQ(Pixel(picture, 32, 16)[1], 0xFF);
  EXPECT_EQ(Pixel(picture, 32, 16)[0], 0x00);
  EXPECT_EQ(Pixel(picture, 4, 4)[0], 0xFF);
}

}  // namespace

}  // namespace platform
