/*
 * Drives the recording device through its interface and checks the outcome in two ways: by the
 * lines it logged and by the pixels, bytes and counters its accessors give back. Each test makes a
 * device of its own, directly or inside a headless platform, so no fault, handle or log line
 * passes from one test to another. Within a test the order matters: the device is created first, a
 * fault is armed before the call it should hit, and the viewport and render target stay in force
 * for later clears until they are set again. The threaded test joins its second thread before it
 * reads the log, because the accessors take no lock.
 */
#include "platform/headless/HeadlessGpuDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"

namespace platform {
namespace {

// Only the back buffer's size is chosen here; the other fields keep the defaults of the struct.
GpuPresentParameters Parameters(std::uint32_t width, std::uint32_t height) {
  GpuPresentParameters parameters;
  parameters.backBufferWidth = width;
  parameters.backBufferHeight = height;
  return parameters;
}

TEST(HeadlessGpuDeviceTest, IsThePlatformsDeviceAndLogsEachCall) {
  HeadlessPlatform platform;
  GpuDevice& device = platform.gpu();
  // The interface and the recording view are one object, so what is set through `device` can be
  // checked through recordingGpu().
  EXPECT_EQ(&device, &platform.recordingGpu());
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 4)), GpuResult::Ok);
  device.SetRenderState(GPU_RS_ZENABLE, 1);
  EXPECT_EQ(platform.recordingGpu().calls().back(), "SetRenderState(7,1)");
  EXPECT_EQ(platform.recordingGpu().renderState(GPU_RS_ZENABLE), 1u);
}

TEST(HeadlessGpuDeviceTest, WithoutRecordsItKeepsItsStateButNoLogOrMemoryDraws) {
  HeadlessOptions options;
  // Set in the options, before the platform makes its device, so that even the Create call below
  // leaves no line in the log.
  options.keepRecords = false;
  HeadlessPlatform platform(options);
  HeadlessGpuDevice& device = platform.recordingGpu();
  EXPECT_FALSE(device.keepRecords());
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 4)), GpuResult::Ok);
  // A frame's worth of calls, many times over: nothing piles up.
  const float vertices[12] = {};
  const float constant[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  for (int frame = 0; frame < 100; ++frame) {
    device.SetRenderState(GPU_RS_ZENABLE, 1);
    EXPECT_EQ(device.SetVertexShaderConstantF(7, constant, 1), GpuResult::Ok);
    EXPECT_EQ(device.Clear(GPU_CLEAR_TARGET, 0xFF204060u, 1.0f, 0), GpuResult::Ok);
    // One triangle takes three vertices of 16 bytes, 48 in all, which is exactly what the twelve
    // floats hold.
    EXPECT_EQ(device.DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 1, vertices, 16), GpuResult::Ok);
    EXPECT_EQ(device.Present(), GpuResult::Ok);
  }
  EXPECT_TRUE(device.calls().empty());
  EXPECT_TRUE(device.memoryDraws().empty());
  EXPECT_EQ(device.renderState(GPU_RS_ZENABLE), 1u);
  // Register 7 starts at float 7 * 4 = 28 of the constant store, so index 3 reads float 31, the
  // last of the four values set.
  EXPECT_EQ(device.vertexConstant(7)[3], 4.0f);
  EXPECT_EQ(device.backBufferPixel(3, 2), 0xFF204060u);
  EXPECT_EQ(device.presentCount(), 100u);
  // A bad draw is still refused.
  EXPECT_EQ(device.DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 1, vertices, 0),
            GpuResult::Failed);

  // Turned on again it logs from there.
  device.SetKeepRecords(true);
  device.SetRenderState(GPU_RS_ZENABLE, 0);
  // Comparing the whole log shows that the calls made while records were off were dropped, not
  // held back and added later.
  EXPECT_EQ(device.calls(), std::vector<std::string>{"SetRenderState(7,0)"});
}

TEST(HeadlessGpuDeviceTest, InjectedFailuresHitEachAttemptInTurn) {
  HeadlessGpuDevice device;
  // Two faults are armed at once and each keeps its own count. The hardware attempt uses up its
  // single failure, the first two mixed attempts use up theirs, and the third mixed attempt
  // creates the device that the rest of the test needs.
  device.FailNext(GpuFault::CreateHardware);
  device.FailNext(GpuFault::CreateMixed, 2);
  EXPECT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(4, 4)), GpuResult::Failed);
  EXPECT_EQ(device.Create(GpuVertexProcessing::Mixed, Parameters(4, 4)), GpuResult::Failed);
  EXPECT_EQ(device.Create(GpuVertexProcessing::Mixed, Parameters(4, 4)), GpuResult::Failed);
  EXPECT_EQ(device.Create(GpuVertexProcessing::Mixed, Parameters(4, 4)), GpuResult::Ok);

  device.FailNext(GpuFault::Reset);
  EXPECT_EQ(device.Reset(Parameters(4, 4)), GpuResult::Failed);
  EXPECT_EQ(device.Reset(Parameters(4, 4)), GpuResult::Ok);

  // A failed present does more than return an error: the device stays lost. The cooperative test
  // then answers DeviceNotReset, and only the successful Reset brings both it and Present back to
  // Ok.
  device.FailNext(GpuFault::Present);
  EXPECT_EQ(device.Present(), GpuResult::DeviceLost);
  EXPECT_EQ(device.TestCooperativeLevel(), GpuResult::DeviceNotReset);
  EXPECT_EQ(device.Reset(Parameters(4, 4)), GpuResult::Ok);
  EXPECT_EQ(device.TestCooperativeLevel(), GpuResult::Ok);
  EXPECT_EQ(device.Present(), GpuResult::Ok);

  // The create calls return a handle instead of a result, so an injected failure shows as handle
  // 0.
  device.FailNext(GpuFault::Texture);
  EXPECT_EQ(device.CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, GpuFormat::A8R8G8B8}), 0u);
  device.FailNext(GpuFault::Buffer);
  EXPECT_EQ(device.CreateVertexBuffer(16, 0, GpuPool::Managed), 0u);
}

TEST(HeadlessGpuDeviceTest, BufferLocksRefuseRangesBeyondTheBuffer) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(4, 4)), GpuResult::Ok);
  const GpuHandle buffer = device.CreateVertexBuffer(64, GPU_USAGE_WRITEONLY, GpuPool::Managed);
  ASSERT_NE(buffer, 0u);
  // 48 + 32 = 80 runs past the 64 bytes. The next lock asks for size 0, yet its offset of 65 alone
  // lies beyond the end.
  EXPECT_EQ(device.LockBuffer(buffer, 48, 32, 0), nullptr);
  EXPECT_EQ(device.LockBuffer(buffer, 65, 0, 0), nullptr);
  // 48 + 16 = 64 ends exactly at the buffer's end, the furthest range that is still allowed.
  void* bits = device.LockBuffer(buffer, 48, 16, GPU_LOCK_DISCARD);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(device.LockBuffer(buffer, 0, 0, 0), nullptr) << "already locked";
  device.UnlockBuffer(buffer);
  // Armed after the unlock, so that the refusal below can come only from the fault and not from a
  // lock still held.
  device.FailNext(GpuFault::Lock);
  EXPECT_EQ(device.LockBuffer(buffer, 0, 0, 0), nullptr);
}

// The loading screen draws from a thread of its own, holding the device's
// lock for each of its frames, while the main thread makes and fills the
// set's buffers without it. Each call waits its turn: every call is logged
// whole, each thread's calls in their order, and each buffer keeps what was
// written into it.
TEST(HeadlessGpuDeviceTest, CallsWithoutTheLockTakeTurnsWithAThreadDrawingWithIt) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(4, 4)), GpuResult::Ok);
  // Drops the line Create logged, since the counts below expect nothing but the two threads'
  // calls. It runs before the second thread starts, as a test control takes no lock.
  device.ClearCalls();
  constexpr std::uint32_t kFrames = 3000;
  constexpr std::uint32_t kBuffers = 3000;
  std::thread screen([&device] {
    for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
      // The guard lasts for one pass of the loop: the three calls of a frame are made under it,
      // and the lock is free between frames for the main thread to get its turns.
      const GpuDeviceGuard held = device.Guard();
      device.BeginScene();
      device.SetRenderState(GPU_RS_ZENABLE, frame);
      device.EndScene();
    }
  });
  std::vector<GpuHandle> buffers;
  for (std::uint32_t i = 0; i < kBuffers; ++i) {
    const GpuHandle buffer = device.CreateVertexBuffer(4, GPU_USAGE_WRITEONLY, GpuPool::Managed);
    void* bits = device.LockBuffer(buffer, 0, 0, 0);
    // Each buffer gets its own index as content, so that bytes written into the wrong buffer show
    // up when they are read back below.
    if (bits) std::memcpy(bits, &i, sizeof i);
    device.UnlockBuffer(buffer);
    buffers.push_back(buffer);
  }
  // From here on only this thread uses the device, which calls() needs because it reads the log
  // without the lock.
  screen.join();

  std::vector<std::string> drawn;
  std::vector<std::string> loaded;
  // Sorts the log by thread: "Scene" finds both BeginScene and EndScene, and what is left belongs
  // to the loading calls. Each list keeps the log's order, so the checks hold however the two
  // threads happened to interleave.
  for (const std::string& call : device.calls()) {
    (call.find("Scene") != std::string::npos || call.rfind("SetRenderState", 0) == 0 ? drawn : loaded)
        .push_back(call);
  }
  // These two stop the test on a wrong count, because the loops below index the lists up to three
  // lines per frame or buffer.
  ASSERT_EQ(drawn.size(), 3 * kFrames);
  ASSERT_EQ(loaded.size(), 3 * kBuffers);
  for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
    EXPECT_EQ(drawn[3 * frame], "BeginScene()");
    EXPECT_EQ(drawn[3 * frame + 1], "SetRenderState(7," + std::to_string(frame) + ")");
    EXPECT_EQ(drawn[3 * frame + 2], "EndScene()");
  }
  for (std::uint32_t i = 0; i < kBuffers; ++i) {
    const std::string handle = std::to_string(buffers[i]);
    EXPECT_EQ(loaded[3 * i].rfind("CreateVertexBuffer(4,", 0), 0u) << loaded[3 * i];
    EXPECT_EQ(loaded[3 * i + 1], "LockBuffer(" + handle + ",0,0,0)");
    EXPECT_EQ(loaded[3 * i + 2], "UnlockBuffer(" + handle + ")");
    // Starts at a value no buffer holds, the indices ending at kBuffers - 1, so a refused lock
    // fails the comparison. The locks made here add lines to the device's log but not to `loaded`,
    // which is a copy.
    std::uint32_t kept = kBuffers;
    if (void* bits = device.LockBuffer(buffers[i], 0, 0, GPU_LOCK_READONLY))
      std::memcpy(&kept, bits, sizeof kept);
    device.UnlockBuffer(buffers[i]);
    EXPECT_EQ(kept, i);
  }
}

TEST(HeadlessGpuDeviceTest, ResetFailsWhileDefaultPoolResourcesLive) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(4, 4)), GpuResult::Ok);
  const GpuHandle dynamic = device.CreateVertexBuffer(16, GPU_USAGE_DYNAMIC, GpuPool::Default);
  // The refused reset must leave the device usable: once the buffer is released, the same call
  // succeeds.
  EXPECT_EQ(device.Reset(Parameters(4, 4)), GpuResult::Failed);
  device.ReleaseBuffer(dynamic);
  EXPECT_EQ(device.Reset(Parameters(4, 4)), GpuResult::Ok);
}

TEST(HeadlessGpuDeviceTest, ClearCoversTheViewportOnly) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 8)), GpuResult::Ok);
  device.FillBackBuffer(0xFF000000u);
  // Covers columns and rows 2 to 5, as 2 + 4 = 6 is the first one outside. The pixels checked lie
  // on both sides of each end: 1 and 2, then 5 and 6.
  device.SetViewport({2, 2, 4, 4, 0.0f, 1.0f});
  device.Clear(GPU_CLEAR_TARGET, 0xFF112233u, 1.0f, 0);
  EXPECT_EQ(device.backBufferPixel(1, 1), 0xFF000000u);
  EXPECT_EQ(device.backBufferPixel(2, 2), 0xFF112233u);
  EXPECT_EQ(device.backBufferPixel(5, 5), 0xFF112233u);
  EXPECT_EQ(device.backBufferPixel(6, 6), 0xFF000000u);
  GpuPicture picture;
  ASSERT_EQ(device.ReadBackBuffer(picture), GpuResult::Ok);
  // Pixel (2, 2) of a picture 8 wide is texel 2 * 8 + 2 = 18, at byte 72. The bytes run blue,
  // green, red, alpha, so 0xFF112233 starts with 0x33.
  const std::uint8_t* pixel = &picture.bgra[(2 * 8 + 2) * 4];
  EXPECT_EQ(pixel[0], 0x33);
  EXPECT_EQ(pixel[1], 0x22);
  EXPECT_EQ(pixel[2], 0x11);
  EXPECT_EQ(pixel[3], 0xFF);
}

// The back buffer's clears are written when something reads or writes its
// texels: every reader sees them in the order they were made, a clear over
// a smaller one hides it, and one beside another keeps both.
TEST(HeadlessGpuDeviceTest, BackBufferClearsReadInTheOrderMade) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(4, 4)), GpuResult::Ok);
  // Clear has no rectangle of its own, so the viewport is set each time to give it one; it also
  // undoes whatever viewport the previous step left.
  const auto clear = [&](std::uint32_t x, std::uint32_t y, std::uint32_t size, std::uint32_t colour) {
    device.SetViewport({x, y, size, size, 0.0f, 1.0f});
    device.Clear(GPU_CLEAR_TARGET, colour, 1.0f, 0);
  };
  // Reads through ReadBackBuffer, a second way to the texels beside backBufferPixel; both must
  // take the pending clear into account. Copying the four bytes into an integer gives packed ARGB
  // on a little-endian machine.
  const auto picturePixel = [&](std::uint32_t x, std::uint32_t y) {
    GpuPicture picture;
    EXPECT_EQ(device.ReadBackBuffer(picture), GpuResult::Ok);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, &picture.bgra[(y * 4 + x) * 4], 4);
    return pixel;
  };
  clear(0, 0, 2, 0xFF000001u);
  clear(2, 2, 2, 0xFF000002u);  // beside the first: both stay
  // Covers columns and rows 1 and 2, so it takes (1, 1) from the first clear and (2, 2) from the
  // second. The device holds only one pending clear, so the earlier ones must already be in the
  // buffer by the time this one is noted.
  clear(1, 1, 2, 0xFF000003u);  // over part of each
  EXPECT_EQ(device.backBufferPixel(0, 0), 0xFF000001u);
  EXPECT_EQ(device.backBufferPixel(3, 3), 0xFF000002u);
  EXPECT_EQ(device.backBufferPixel(1, 1), 0xFF000003u);
  EXPECT_EQ(device.backBufferPixel(2, 2), 0xFF000003u);
  // None of the three clears reaches (3, 0), which keeps the 0 it had after Create.
  EXPECT_EQ(device.backBufferPixel(3, 0), 0u);
  EXPECT_EQ(picturePixel(0, 0), 0xFF000001u);
  EXPECT_EQ(picturePixel(3, 3), 0xFF000002u);

  // A whole-buffer clear hides the others; a copy out of the back buffer
  // reads it before it is written, a copy into it keeps its own texels.
  clear(0, 0, 4, 0xFF000004u);
  clear(0, 0, 4, 0xFF000005u);
  const GpuHandle target =
      device.CreateTexture({GpuTextureKind::RenderTarget, 4, 4, 1, 0, GpuFormat::A8R8G8B8});
  ASSERT_EQ(device.StretchCopy(0, target), GpuResult::Ok);
  EXPECT_EQ(device.targetPixel(target, 3, 3), 0xFF000005u);
  EXPECT_EQ(device.backBufferPixel(1, 2), 0xFF000005u);
  device.SetRenderTarget(target, 0);
  // Marks one texel of the target, so that it differs from the rest, which still holds the colour
  // copied from the back buffer.
  clear(0, 0, 1, 0xFF000006u);
  device.SetRenderTarget(0, 0);
  // Still pending when the copy into the back buffer comes. Were it kept until after the copy, the
  // next read would lay it over the copied texels, and both checks below would see 0xFF000007.
  clear(0, 0, 4, 0xFF000007u);
  ASSERT_EQ(device.StretchCopy(target, 0), GpuResult::Ok);
  EXPECT_EQ(device.backBufferPixel(0, 0), 0xFF000006u);
  EXPECT_EQ(device.backBufferPixel(3, 3), 0xFF000005u);
  EXPECT_EQ(picturePixel(0, 0), 0xFF000006u);

  device.FillBackBuffer(0xFF000008u);
  EXPECT_EQ(device.backBufferPixel(2, 1), 0xFF000008u);
  // Leaves a clear pending across the reset, which must forget it; otherwise it would appear in
  // the new buffer at (1, 1).
  clear(1, 1, 1, 0xFF000009u);
  device.ReleaseTexture(target);
  ASSERT_EQ(device.Reset(Parameters(4, 4)), GpuResult::Ok);
  EXPECT_EQ(device.backBufferPixel(1, 1), 0u) << "a reset buffer starts empty";
}

TEST(HeadlessGpuDeviceTest, RenderTargetClearsAndReadsBack) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 8)), GpuResult::Ok);
  const GpuHandle target =
      device.CreateTexture({GpuTextureKind::RenderTarget, 4, 2, 1, 0, GpuFormat::A8R8G8B8});
  const GpuHandle copy =
      device.CreateTexture({GpuTextureKind::SystemMemory, 4, 2, 1, 0, GpuFormat::A8R8G8B8});
  ASSERT_EQ(device.SetRenderTarget(target, 0), GpuResult::Ok);
  device.Clear(GPU_CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
  ASSERT_EQ(device.GetRenderTargetData(target, copy), GpuResult::Ok);
  GpuLockedRect locked;
  ASSERT_EQ(device.LockTexture(copy, 0, 0, GPU_LOCK_READONLY, locked), GpuResult::Ok);
  std::uint32_t texel = 0;
  // One pitch down and 12 bytes along is row 1, column 3, the last texel of the 4 x 2 copy.
  // Stepping by the pitch keeps the read right whatever the row's length in memory.
  std::memcpy(&texel, static_cast<std::uint8_t*>(locked.bits) + locked.pitch + 12, 4);
  EXPECT_EQ(texel, 0xFF00FF00u);
  device.UnlockTexture(copy, 0, 0);
  EXPECT_EQ(device.SetRenderTarget(copy, 0), GpuResult::Failed) << "a system-memory texture is no target";
}

TEST(HeadlessGpuDeviceTest, WritesStayInsideEachLevelWhateverItsFormat) {
  // Clears, copies and locks of targets whose texels are not four bytes: a
  // 2 x 36 target in DXT1 holds nine rows of 8 bytes, which a clear writing
  // four bytes a texel would run far past. Each lock is filled through its
  // pitch and row count, as far as the level reaches.
  struct Case {
    GpuFormat format;
    std::uint32_t width;
    std::uint32_t height;
    // Whether each texel is four bytes of its own. It picks the expected result below: a real
    // colour and Ok, or 0 and a refused copy.
    bool argb;
  };
  // The 2 x 36 DXT1 level takes 9 * 8 = 72 bytes, while four bytes for each texel would come to 2
  // * 36 * 4 = 288.
  const Case cases[] = {{GpuFormat::Dxt1, 2, 36, false},    {GpuFormat::Dxt5, 2, 36, false},
                        {GpuFormat::Dxt3, 5, 3, false},     {GpuFormat::R5G6B5, 3, 5, false},
                        {GpuFormat::A4R4G4B4, 7, 1, false}, {GpuFormat::A8R8G8B8, 3, 5, true}};
  // The first viewport is larger than the small targets. In the second, 1 + 0xFFFFFFFF wraps round
  // to 0 in 32 bits, so clipping must not rely on that sum; the clear should still run to the
  // target's edge.
  const GpuViewport viewports[] = {{0, 0, 64, 64, 0.0f, 1.0f}, {1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    HeadlessGpuDevice device;
    ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(64, 64)), GpuResult::Ok);
    device.FillBackBuffer(0xFF0000FFu);
    const GpuHandle target =
        device.CreateTexture({GpuTextureKind::RenderTarget, c.width, c.height, 0, 0, c.format});
    const GpuHandle cube = device.CreateTexture({GpuTextureKind::Cube, c.width, c.width, 0, 0, c.format});
    ASSERT_NE(target, 0u);
    ASSERT_NE(cube, 0u);
    for (const GpuViewport& viewport : viewports) {
      for (std::uint32_t face = 0; face < 6; ++face) {
        // Face 0 goes to the plain target, which has no other, and faces 1 to 5 to the cube.
        ASSERT_EQ(device.SetRenderTarget(face == 0 ? target : cube, face), GpuResult::Ok);
        ASSERT_EQ(device.SetViewport(viewport), GpuResult::Ok);
        // Clearing a target whose texels cannot be addressed one by one still reports Ok, unlike
        // StretchCopy below, which fails.
        EXPECT_EQ(device.Clear(GPU_CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), GpuResult::Ok);
      }
    }
    EXPECT_EQ(device.targetPixel(target, c.width - 1, c.height - 1), c.argb ? 0xFF00FF00u : 0u);
    EXPECT_EQ(device.StretchCopy(0, target), c.argb ? GpuResult::Ok : GpuResult::Failed);
    // The back buffer was filled with blue and the target cleared to green, so blue here proves
    // that the copy took place.
    EXPECT_EQ(device.targetPixel(target, 0, 0), c.argb ? 0xFF0000FFu : 0u);
    EXPECT_EQ(device.StretchCopy(target, 0), c.argb ? GpuResult::Ok : GpuResult::Failed);
    for (const GpuHandle texture : {target, cube}) {
      for (std::uint32_t face = 0; face < (texture == cube ? 6u : 1u); ++face) {
        // Has no bound of its own: the first level past the end of the chain refuses the lock, and
        // that ends the loop.
        for (std::uint32_t level = 0;; ++level) {
          GpuLockedRect locked;
          if (device.LockTexture(texture, face, level, 0, locked) != GpuResult::Ok) break;
          // Each level halves the size, rounding down but not below 1: a height of 36 gives 36,
          // 18, 9, 4, 2, 1. Cube faces are square, so their height is the width.
          const std::uint32_t rows =
              std::max<std::uint32_t>(1, (texture == cube ? c.width : c.height) >> level);
          EXPECT_EQ(static_cast<std::uint32_t>(locked.pitch),
                    GpuRowBytes(c.format, std::max<std::uint32_t>(1, c.width >> level)));
          // GpuRowCount turns texel rows into stored rows, which for block formats are rows of
          // blocks. The fill thus reaches the level's last byte, and a level allocated too small
          // would be overrun.
          std::memset(locked.bits, 0x5A,
                      static_cast<std::size_t>(locked.pitch) * GpuRowCount(c.format, rows));
          device.UnlockTexture(texture, face, level);
        }
      }
      GpuLockedRect locked;
      EXPECT_EQ(device.LockTexture(texture, texture == cube ? 6 : 1, 0, 0, locked), GpuResult::Failed)
          << "no such face";
    }
  }
  // Formats of no texel size make no texture.
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 8)), GpuResult::Ok);
  EXPECT_EQ(device.CreateTexture({GpuTextureKind::Managed, 4, 4, 1, 0, GpuFormat::Unknown}), 0u);
  EXPECT_EQ(device.CreateTexture({GpuTextureKind::RenderTarget, 4, 4, 1, 0, GpuFormat::D24S8}), 0u);
}

TEST(HeadlessGpuDeviceTest, TextureLevelsFollowTheSizeChain) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 8)), GpuResult::Ok);
  // With 0 levels asked for, the chain goes down to 1 x 1: 16 x 8, 8 x 4, 4 x 2, 2 x 1, 1 x 1.
  // That makes levels 0 to 4, so level 5 is refused.
  const GpuHandle dxt = device.CreateTexture({GpuTextureKind::Managed, 16, 8, 0, 0, GpuFormat::Dxt1});
  GpuLockedRect locked;
  ASSERT_EQ(device.LockTexture(dxt, 0, 0, 0, locked), GpuResult::Ok);
  EXPECT_EQ(locked.pitch, 32);                                         // four blocks of 8 bytes
  ASSERT_EQ(device.LockTexture(dxt, 0, 4, 0, locked), GpuResult::Ok);  // 1 x 1
  EXPECT_EQ(device.LockTexture(dxt, 0, 5, 0, locked), GpuResult::Failed);
}

}  // namespace
TEST(HeadlessGpuDeviceTest, MemoryDrawsAreRecordedAndStretchCopiesTakeTheNearestTexel) {
  HeadlessGpuDevice device;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, Parameters(8, 8)), GpuResult::Ok);
  const float vertices[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
  // Set before the draw because a record keeps the write mask in force at that moment; 8 differs
  // from the record's default of 15.
  device.SetRenderState(GPU_RS_COLORWRITEENABLE, 8);
  EXPECT_EQ(device.DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 1, vertices, 16), GpuResult::Ok);
  EXPECT_EQ(device.DrawPrimitiveFromMemory(GpuPrimitiveType::TriangleList, 1, vertices, 0),
            GpuResult::Failed);
  // Only the good draw counts: the one refused for its stride of 0 leaves no record.
  ASSERT_EQ(device.memoryDraws().size(), 1u);
  EXPECT_EQ(device.memoryDraws()[0].vertexCount, 3u);
  EXPECT_EQ(device.memoryDraws()[0].colourWriteMask, 8u);
  ASSERT_EQ(device.memoryDraws()[0].vertices.size(), sizeof vertices);
  float recorded[3][4];
  // The record holds raw bytes, so they are copied into floats before comparing. Nothing is
  // computed on the way, which is why exact equality is right.
  std::memcpy(recorded, device.memoryDraws()[0].vertices.data(), sizeof recorded);
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(recorded[i][k], vertices[i][k]);
  }

  // A 2 x 2 target of four colours stretched onto a 4 x 4 one, and the
  // back buffer onto it.
  const GpuHandle small =
      device.CreateTexture({GpuTextureKind::RenderTarget, 2, 2, 1, 0, GpuFormat::A8R8G8B8});
  const GpuHandle large =
      device.CreateTexture({GpuTextureKind::RenderTarget, 4, 4, 1, 0, GpuFormat::A8R8G8B8});
  device.SetRenderTarget(small, 0);
  const std::uint32_t colours[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  for (std::uint32_t i = 0; i < 4; ++i) {
    // A viewport of one texel lets each clear paint a single one, row by row: i = 2 lands on (0,
    // 1).
    device.SetViewport({i % 2, i / 2, 1, 1, 0.0f, 1.0f});
    device.Clear(GPU_CLEAR_TARGET, colours[i], 1.0f, 0);
  }
  device.SetRenderTarget(0, 0);
  ASSERT_EQ(device.StretchCopy(small, large), GpuResult::Ok);
  // At twice the size each source texel covers a 2 x 2 block, so halving and rounding down finds
  // the source: (2, 0) comes from (1, 0), and (0, 3) from (0, 1).
  EXPECT_EQ(device.targetPixel(large, 1, 1), colours[0]);
  EXPECT_EQ(device.targetPixel(large, 2, 0), colours[1]);
  EXPECT_EQ(device.targetPixel(large, 0, 3), colours[2]);
  EXPECT_EQ(device.targetPixel(large, 3, 2), colours[3]);
  ASSERT_EQ(device.StretchCopy(large, 0), GpuResult::Ok);
  // Two copies in a row: back buffer (7, 0) takes (3, 0) of the large target, which took (1, 0) of
  // the small one, the second colour.
  EXPECT_EQ(device.backBufferPixel(7, 0), colours[1]);
  EXPECT_EQ(device.StretchCopy(small, 99), GpuResult::Failed) << "no such target";
}

}  // namespace platform
