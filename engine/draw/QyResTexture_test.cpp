/*
 * Creates textures directly on a test device and checks format choice, size checks, pixel upload,
 * stored block loading, animation and sampler states. Most tests call `Make`, which fills the
 * fields, runs `PostCreate` and leaves its return value in `result`; the flipbook and stored block
 * tests do these steps themselves. Pixels are read back through `Texel`, and device calls and
 * states through the test device. Animation tests go through `RunFrames`, because a texture moves
 * on only when the shared frame counter has advanced since its last step.
 */
#include "engine/draw/QyResTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyTextureManager.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/TestPlatform.h"

namespace {

// Puts a test device behind the global device state for the length of one test. The device is
// declared before the manager, so it is destroyed after it, and handles local to a test body are
// gone before either.
class QyResTextureTest : public ::testing::Test {
 protected:
  QyResTextureTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 16;
    parameters.backBufferHeight = 16;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
  }
  // The global state is cleared before the members are destroyed, so it does not keep a pointer to
  // a dead device.
  ~QyResTextureTest() override { QyDeviceState::Get().SetDevice(nullptr); }

  /// A 2 x 2 flipbook of three frames taken from its data, not yet created.
  static QyNodePtr UncreatedFlipbook() {
    auto* flipbook = new QyResTexture;
    // The handle is taken at once, so the texture is owned while its fields are filled in.
    QyNodePtr handle(flipbook);
    flipbook->m_usWidth = 2;
    flipbook->m_usHeight = 2;
    flipbook->m_uiFlags = 1;
    flipbook->m_usFrameCount = 3;
    flipbook->m_usFrameMode = 8;
    // Three frames of 2 x 2 texels at 4 bytes are 48 bytes. With frame mode 8, `PostCreate` makes
    // one device texture for each frame.
    flipbook->SetPixelData(std::vector<std::uint8_t>(2 * 2 * 4 * 3, 7));
    return handle;
  }

  QyNodePtr Make(std::uint16_t width, std::uint16_t height, std::uint32_t flags, std::uint16_t levels,
                 const std::vector<std::uint8_t>& pixels) {
    auto* texture = new QyResTexture;
    QyNodePtr handle(texture);
    texture->m_usWidth = width;
    texture->m_usHeight = height;
    texture->m_uiFlags = flags;
    texture->m_usMipLevels = levels;
    // An empty vector means a texture without pixel data, which can still be created; the size
    // tests and render targets use this.
    if (!pixels.empty()) texture->SetPixelData(pixels);
    // Each call overwrites `result`, so a test checks it before the next `Make`. The handle is
    // returned even when creation fails, so the refused texture can be examined.
    result = texture->PostCreate();
    return handle;
  }
  // The cast is unchecked: the handle must hold a texture and not be null.
  static QyResTexture& Of(const QyNodePtr& handle) { return *static_cast<QyResTexture*>(handle.Get()); }

  std::uint32_t Texel(QyResTexture& texture, std::uint32_t x, std::uint32_t y) {
    std::int32_t pitch = 0;
    void* bits = nullptr;
    // A failed lock gives a marker value, so a comparison with the expected colour fails instead
    // of reading through a null pointer.
    if (!texture.LockLevel0(pitch, bits)) return 0xDEADBEEF;
    std::uint32_t value = 0;
    // Rows are `pitch` bytes apart, which may be more than the width needs. Texels are taken as 4
    // bytes, so this suits only 32-bit formats.
    std::memcpy(&value, static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, 4);
    texture.UnlockLevel0();
    return value;
  }

  TestGpuDevice device;
  QyTextureManager manager;
  int result = 0;
};

TEST_F(QyResTextureTest, FormatKeysGiveTheirSourceSizeAndDeviceFormat) {
  struct Case {
    std::uint32_t key, bytes;
    platform::GpuFormat format;
  } cases[] = {{8, 3, platform::GpuFormat::X8R8G8B8}, {5, 4, platform::GpuFormat::X8R8G8B8},
               {1, 4, platform::GpuFormat::A8R8G8B8}, {2, 2, platform::GpuFormat::A4R4G4B4},
               {4, 2, platform::GpuFormat::A1R5G5B5}, {6, 2, platform::GpuFormat::R5G6B5},
               {0, 0, platform::GpuFormat::R5G6B5},   {31, 0, platform::GpuFormat::R5G6B5}};
  // Keys 0 and 31 show the fallback for keys without an entry: 0 source bytes, with R5G6B5 as the
  // format.
  for (const Case& c : cases) {
    EXPECT_EQ(QyLookUpTextureFormat(c.key).m_uiSourceBytes, c.bytes) << c.key;
    EXPECT_EQ(QyLookUpTextureFormat(c.key).m_Format, c.format) << c.key;
  }
}

TEST_F(QyResTextureTest, TwentyFourBitPixelsExpandWithOpaqueAlpha) {
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  QyNodePtr texture = Make(2, 2, 8, 1, pixels);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(Of(texture).GetFormat(), platform::GpuFormat::X8R8G8B8);
  // The first stored byte ends up lowest: 1, 2, 3 become 0xFF030201, with FF filled in as alpha.
  // Texel (1, 1) is the fourth triple, 10, 11, 12.
  EXPECT_EQ(Texel(Of(texture), 0, 0), 0xFF030201u);
  EXPECT_EQ(Texel(Of(texture), 1, 1), 0xFF0C0B0Au);
  // The depth is that of the expanded texels, 32, and not the 24 bits stored.
  EXPECT_EQ(Of(texture).m_usBitsPerPixel, 32u);
}

TEST_F(QyResTextureTest, DxtLevelsCopyWholeBlocksOnly) {
  // 1024 x 1024 DXT1 with 11 levels: 524288 bytes for level 0, none for the
  // 2 x 2 and 1 x 1 levels.
  std::uint64_t total = 0;
  // Level i has (256 >> i) squared blocks of 8 bytes: 65536 blocks at level 0, one at level 8, and
  // none at levels 9 and 10, where the shift gives 0. The sum is 699048 bytes.
  for (int i = 0; i < 11; ++i) total += static_cast<std::uint64_t>((256u >> i) * (256u >> i)) * 8;
  std::vector<std::uint8_t> pixels(total, 0x5A);
  // The bit 0x400 selects the compressed format: key 5 without it means X8R8G8B8.
  QyNodePtr texture = Make(1024, 1024, 0x400 | 5, 11, pixels);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(Of(texture).GetFormat(), platform::GpuFormat::Dxt1);
  EXPECT_EQ(Of(texture).GetDeviceRecord()->m_uiByteSize, total);
  EXPECT_EQ(total - 524288u, 174760u);
}

TEST_F(QyResTextureTest, ShortPixelBlockIsRefusedBeforeAnythingIsMade) {
  // One byte short of the 64 that 4 x 4 texels of 4 bytes need.
  std::vector<std::uint8_t> pixels(4 * 4 * 4 - 1, 0);
  QyNodePtr texture = Make(4, 4, 1, 1, pixels);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Of(texture).GetDeviceTexture(), 0u);
  // The size check comes before the first device call, so a refusal leaves no texture to clean up.
  EXPECT_EQ(device.CountCalls("CreateTexture("), 0u);
  // Two levels need the second level's bytes too.
  pixels.assign(4 * 4 * 4, 0);
  // A second level of 2 x 2 texels adds 16 bytes, so 80 are needed and the 64 given are too few.
  texture = Make(4, 4, 1, 2, pixels);
  EXPECT_EQ(result, 0);
}

TEST_F(QyResTextureTest, SizeZeroOrLevelsBeyondTheChainAreRefused) {
  struct Case {
    std::uint16_t width, height, levels;
  } cases[] = {{0, 4, 1}, {4, 0, 1}, {4, 4, 4}, {1, 1, 2}};
  // A 4 x 4 chain is 4, 2, 1, so three levels are the limit and four are refused; a 1 x 1 texture
  // has just one level. The returned handles are dropped at once, as only `result` matters here.
  for (const Case& c : cases) {
    Make(c.width, c.height, 1, c.levels, {});
    EXPECT_EQ(result, 0) << c.width << "x" << c.height << " levels " << c.levels;
  }
  Make(4, 4, 1, 3, {});
  EXPECT_EQ(result, 1);
}

TEST_F(QyResTextureTest, RenderTargetIsOpaqueBlackAfterCreationAndAfterAReset) {
  QyNodePtr texture = Make(4, 4, 0x2000 | 5, 1, {});
  ASSERT_EQ(result, 1);
  // Key 5 would give X8R8G8B8 on an ordinary texture; the target bit 0x2000 makes it A8R8G8B8.
  EXPECT_EQ(Of(texture).GetFormat(), platform::GpuFormat::A8R8G8B8);
  EXPECT_TRUE(Of(texture).IsInDefaultPool());
  EXPECT_EQ(Texel(Of(texture), 3, 3), 0xFF000000u);
  // Direct3D 9 refuses a device reset while default-pool resources exist, so they are released
  // first and made again afterwards. Their contents are lost on the way, so the black fill has to
  // be repeated.
  manager.ReleaseDefaultPool();
  EXPECT_EQ(Of(texture).GetDeviceTexture(), 0u);
  platform::GpuPresentParameters parameters = device.PresentParameters();
  ASSERT_EQ(device.Reset(parameters), platform::GpuResult::Ok);
  manager.RecreateDefaultPool();
  ASSERT_NE(Of(texture).GetDeviceTexture(), 0u);
  EXPECT_EQ(Texel(Of(texture), 0, 0), 0xFF000000u);
  // Dropping the last handle must also take the texture off the manager's list, or a later reset
  // would reach a dead object.
  texture.Release();
  EXPECT_TRUE(manager.GetDefaultPool().empty());
}

TEST_F(QyResTextureTest, CompressedTargetsAndNonSquareCubesAreRefusedBeforeAnythingIsMade) {
  // The damaged flags 0xFFFFE601 have the target bit 0x2000, the compression bit 0x400 and the
  // cube bit 0x8000 set together, on a size that is not square.
  const struct {
    const char* what;
    std::uint16_t width, height;
    std::uint32_t flags;
  } cases[] = {
      {"compressed target", 8, 8, QY_TEXFLAG_RENDER_TARGET | QY_TEXFLAG_DXT | 1},
      {"compressed target, 2 x 36", 2, 36, QY_TEXFLAG_RENDER_TARGET | QY_TEXFLAG_DXT | 5},
      {"the stored flags of a damaged block", 2, 36, 0xFFFFE601u},
      {"cube of 8 x 4", 8, 4, QY_TEXFLAG_CUBE | 1},
      {"cube of 4 x 8", 4, 8, QY_TEXFLAG_CUBE | 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QyNodePtr texture = Make(c.width, c.height, c.flags, 1, {});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Of(texture).GetDeviceTexture(), 0u);
    EXPECT_EQ(device.liveTextures(), 0u);
  }
  // A square cube and an uncompressed target are made.
  Make(8, 8, QY_TEXFLAG_CUBE | 1, 1, {});
  EXPECT_EQ(result, 1);
  // The size 2 x 36 is accepted without compression, so it is the mix of flags, not the size, that
  // refuses the compressed target above.
  Make(2, 36, QY_TEXFLAG_RENDER_TARGET | 1, 1, {});
  EXPECT_EQ(result, 1);
}

TEST_F(QyResTextureTest, FailedCubeCountsAsMadeAndBindsNothing) {
  device.FailNext(platform::GpuFault::Texture);
  QyNodePtr texture = Make(8, 8, 0x8000 | 1, 1, {});
  // Unlike a plain texture, whose failed creation gives 0, a cube reports 1 although it has no
  // device texture. Callers can't take the return value as proof of one, and `Bind` has to cope
  // with a zero handle.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Of(texture).GetDeviceTexture(), 0u);
  Of(texture).Bind(0);
  EXPECT_EQ(device.texture(0), 0u);
}

TEST_F(QyResTextureTest, FailedCreationLeavesNoTextureAndFlipbooksGetOneTexturePerFrame) {
  // The fault is used up by the next texture creation, so the flipbook made afterwards succeeds.
  device.FailNext(platform::GpuFault::Texture);
  Make(4, 4, 1, 1, {});
  EXPECT_EQ(result, 0);
  QyNodePtr handle = UncreatedFlipbook();
  auto* flipbook = &Of(handle);
  EXPECT_EQ(flipbook->PostCreate(), 1);
  EXPECT_EQ(flipbook->GetDeviceTextureCount(), 3u);
}

TEST_F(QyResTextureTest, UploadRefusesLessThanTheRecordedSize) {
  QyNodePtr texture = Make(2, 2, 1, 1, std::vector<std::uint8_t>(16, 1));
  ASSERT_EQ(result, 1);
  const std::vector<std::uint8_t> more(16, 2);
  // 2 x 2 texels of 4 bytes are 16 bytes, so 15 is refused. The last argument picks the device
  // texture, and an index past the end counts as success.
  EXPECT_FALSE(Of(texture).UploadPixels(more.data(), 15, 0));
  EXPECT_TRUE(Of(texture).UploadPixels(more.data(), 16, 0));
  EXPECT_EQ(Texel(Of(texture), 1, 1), 0x02020202u);
  EXPECT_TRUE(Of(texture).UploadPixels(more.data(), 16, 5)) << "no such texture: nothing happens";
}

TEST_F(QyResTextureTest, StoredImageIsReadFieldByFieldWithItsPixelsToTheBlockEnd) {
  StoredBlockWriter writer;
  // Two 16-bit fields share a word: width in the low half, height in the high half. The next word
  // holds bits and levels in the same way.
  writer.U32(104, 2 | (2u << 16));  // width 2, height 2
  writer.U32(108, 0 | (1u << 16));  // bits, levels 1
  writer.U32(112, 1);               // flags: key 1
  writer.U32(148, 0x1C528);
  writer.U32(172, 0);
  const std::uint32_t pixels = writer.AppendBytes(std::vector<std::uint8_t>(16, 0x44));
  // The slot at 96 holds the place of the pixels within the block and is listed as a fix-up, so
  // `FixupPointers` can turn it into an address.
  writer.Fixup(96, pixels);
  std::vector<std::uint8_t> block = writer.Finish();
  // A loaded object ends when only its block's own reference is left.
  auto* texture = new QyResTexture;
  // The steps build on each other: take the block, fix its pointers, read the fields, then create
  // the device texture.
  ASSERT_TRUE(texture->LoadStoredBlock(block));
  QyNodePtr handle(texture);
  ASSERT_TRUE(texture->FixupPointers());
  ASSERT_TRUE(texture->LoadStoredFields());
  EXPECT_EQ(texture->m_usWidth, 2u);
  EXPECT_EQ(texture->m_uiSamplerWord, 0x1C528u);
  // The pixels are taken up to the end of the block, so the size may exceed the 16 bytes written.
  EXPECT_GE(texture->GetPixelData().size(), 16u);
  EXPECT_EQ(texture->PostCreate(), 1);
  EXPECT_EQ(Texel(*texture, 1, 1), 0x44444444u);

  // A block that ends inside the texture part is refused.
  StoredBlockWriter shortWriter;
  // The last field written is at 160, while the full block above goes on to 172. The block loads
  // and its pointers are fixed; only the field step notices that it is short.
  shortWriter.U32(160, 0);
  auto* shortTexture = new QyResTexture;
  ASSERT_TRUE(shortTexture->LoadStoredBlock(shortWriter.Finish()));
  QyNodePtr shortHandle(shortTexture);
  ASSERT_TRUE(shortTexture->FixupPointers());
  EXPECT_FALSE(shortTexture->LoadStoredFields());
}

/// Binds `texture` to `stage` for `frames` frames of `dt` seconds.
void RunFrames(QyResTexture& texture, std::uint32_t frames, float dt, std::uint32_t stage = 0) {
  QyFrameState::SetFrameDelta(dt);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // The counter moves before each apply, so every pass counts as a new frame; otherwise passes
    // after the first would not move the animation.
    QyResTexture::AdvanceFrameCounter();
    texture.ApplyStage(nullptr, stage);
  }
}

TEST_F(QyResTextureTest, ScrollWrapsByTheRangeAndTwoStagesAdvanceOnce) {
  QyNodePtr handle = Make(2, 2, 1, 1, std::vector<std::uint8_t>(16, 1));
  QyResTexture& texture = Of(handle);
  texture.SetBaseFlags(texture.GetBaseFlags() | 1u);
  texture.m_afScrollSpeed[0] = 0.5f;
  // Each frame adds 0.5 x 0.1 = 0.05, so 18 frames give 0.9. Four more reach 1.1, which wraps to
  // 0.1.
  RunFrames(texture, 18, 0.1f);
  EXPECT_NEAR(texture.GetDeviceRecord()->m_mTexture.m[0][3], 0.9f, 1e-5f);
  RunFrames(texture, 4, 0.1f);
  EXPECT_NEAR(texture.GetDeviceRecord()->m_mTexture.m[0][3], 0.1f, 1e-5f);
  // The matrix rows go to vertex constants: row 0 of stage 0 is at 35 and its row 1 at 43, while
  // row 0 of stage 1 is at 36.
  EXPECT_NEAR(device.vertexConstant(35)[3], 0.1f, 1e-5f);
  EXPECT_EQ(device.vertexConstant(43)[3], 1.0f);  // row 1: 1 - tile height x row
  // A second stage in the same frame gets the same matrix without a step.
  QyResTexture::AdvanceFrameCounter();
  texture.ApplyStage(nullptr, 0);
  texture.ApplyStage(nullptr, 1);
  EXPECT_NEAR(device.vertexConstant(35)[3], 0.15f, 1e-5f);
  EXPECT_EQ(device.vertexConstant(36)[3], device.vertexConstant(35)[3]);
}

TEST_F(QyResTextureTest, FlipbooksPingPongAndPickAtlasTiles) {
  auto* made = new QyResTexture;
  QyNodePtr handle(made);
  QyResTexture& texture = *made;
  texture.m_usWidth = 2;
  texture.m_usHeight = 2;
  texture.m_uiFlags = 1;
  texture.m_usFrameCount = 4;
  texture.m_usFirstFrame = 2;
  texture.m_usLastFrame = 5;
  texture.m_usFrameMode = 1;
  texture.SetPixelData(std::vector<std::uint8_t>(16, 1));
  ASSERT_EQ(texture.PostCreate(), 1);
  texture.SetBaseFlags(texture.GetBaseFlags() | 1u);
  // One frame a second with steps of one second moves exactly one frame for each pass.
  texture.m_fFrameRate = 1.0f;
  texture.m_afTileSize[0] = 0.25f;
  texture.m_afTileSize[1] = 0.5f;
  const auto current = [&texture] { return texture.GetDeviceRecord()->m_fCurrentFrame; };
  // Mode 1 runs back and forth between frames 2 and 5. Frame 5 appears twice, because the pass
  // that goes beyond the end stays there and only turns round; at frame 2 the next pass moves up
  // again.
  const std::vector<float> expected = {3, 4, 5, 5, 4, 3, 2, 3, 4};
  for (float frame : expected) {
    RunFrames(texture, 1, 1.0f);
    EXPECT_EQ(current(), frame);
  }
  // Frame 6 of an atlas with tiles of 0.25 x 0.5 is column 2, row 1.
  texture.m_usFrameMode = 0;
  // With a rate of 0 the frame changes only through the range rules. The current frame 4 lies
  // below the new first frame 6, so the first pass sets it to 7 and the second keeps it there.
  texture.m_usFirstFrame = 6;
  texture.m_usLastFrame = 7;
  texture.m_fFrameRate = 0.0f;
  RunFrames(texture, 1, 1.0f);  // below the first frame: restarts at the last
  RunFrames(texture, 1, 1.0f);
  // A reference to the live record, so the checks below see the result of later passes.
  const QyMatrix44& matrix = texture.GetDeviceRecord()->m_mTexture;
  EXPECT_EQ(std::floor(current()), 7.0f);
  texture.m_usLastFrame = 6;
  RunFrames(texture, 1, 1.0f);  // 7 >= last + 1: back to the first, 6
  EXPECT_EQ(current(), 6.0f);
  // A tile width of 0.25 makes four columns: frame 6 is column 6 mod 4 = 2 and row 6 / 4 = 1,
  // giving offsets 2 x 0.25 and 1 x 0.5.
  EXPECT_EQ(matrix.m[0][3], 0.5f);
  EXPECT_EQ(matrix.m[1][3], 0.5f);
  // A tile width of 0 gives offsets of 0, without a trap.
  texture.m_afTileSize[0] = 0.0f;
  RunFrames(texture, 1, 1.0f);
  EXPECT_EQ(matrix.m[0][3], 0.0f);
}

TEST_F(QyResTextureTest, FlipbookFramesOutsideTheDeviceTexturesAreClamped) {
  QyNodePtr handle = UncreatedFlipbook();
  auto* flipbook = &Of(handle);
  ASSERT_EQ(flipbook->PostCreate(), 1);
  flipbook->SetBaseFlags(flipbook->GetBaseFlags() | 1u);
  // A random flipbook whose last frame lies below its first, and a frame
  // range past the three textures.
  flipbook->m_usFirstFrame = 9;
  flipbook->m_usLastFrame = 12;
  flipbook->m_fFrameRate = 1.0f;
  RunFrames(*flipbook, 2, 1.0f);
  // Frames from 9 on lie past the three device textures, so the last one, index 2, is bound.
  EXPECT_EQ(device.texture(0), flipbook->GetDeviceTexture(2));
  flipbook->m_usFrameMode = 8 | 2;
  flipbook->m_usFirstFrame = 5;
  flipbook->m_usLastFrame = 1;
  RunFrames(*flipbook, 3, 1.5f);
  const platform::GpuHandle bound = device.texture(0);
  EXPECT_NE(bound, 0u);
  // The choice is random, so the test can only require that one of the three textures is bound,
  // whichever it is.
  EXPECT_TRUE(bound == flipbook->GetDeviceTexture(0) || bound == flipbook->GetDeviceTexture(1) ||
              bound == flipbook->GetDeviceTexture(2))
      << bound;
}

TEST_F(QyResTextureTest, SamplerWordSendsOnlyChangedStatesAndTargetsNeverMip) {
  QyNodePtr handle = Make(4, 4, 0x2000 | 5, 1, {});
  QyResTexture& target = Of(handle);
  // The cached sampler words and bindings are reset and the call log emptied, so the counts below
  // cover just the apply under test.
  QyDeviceState::Get().ResetSamplerWords();
  manager.UnbindAll();
  device.ClearCalls();
  // Point minification, mip filter linear (dropped for a target), clamp in U.
  target.m_uiSamplerWord = (0x1C528u & ~0x30Cu) | (1u << 2) | (2u << 6);
  target.ApplyStage(nullptr, 3);
  EXPECT_EQ(device.samplerState(3, platform::GPU_SAMP_MINFILTER), 1u);
  EXPECT_EQ(device.samplerState(3, platform::GPU_SAMP_ADDRESSU), 3u);  // clamp
  EXPECT_EQ(device.CountCalls("SetSamplerState(3,7,"), 0u);
  EXPECT_EQ(device.CountCalls("SetSamplerState(3,5,"), 0u);  // magnification unchanged
  // The cached word has its mip bits cleared too, so it records what the target really uses.
  EXPECT_EQ(QyDeviceState::Get().GetSamplerWords()[3] & 0xC0u, 0u);
  device.ClearCalls();
  // The second apply finds the cached word equal to the wanted one and sends nothing.
  target.ApplyStage(nullptr, 3);
  EXPECT_EQ(device.CountCalls("SetSamplerState"), 0u);
}

TEST_F(QyResTextureTest, BloomSourceWritesAlphaAndMarksNothingWithoutAWindow) {
  QyNodePtr handle = Make(2, 2, 1, 1, std::vector<std::uint8_t>(16, 1));
  QyResTexture& texture = Of(handle);
  QyDeviceState::Get().ResetSamplerWords();
  texture.m_uiSamplerWord = 0x1C528u | (1u << 12);
  texture.ApplyStage(nullptr, 0);
  // Bit 17 is not in the word assigned above, so it is the apply that sets it, in answer to bit
  // 12.
  EXPECT_NE(texture.m_uiSamplerWord & (1u << 17), 0u);
  // 15 enables writes to all four channels, 7 leaves alpha out. The second apply must go back to
  // 7, or later draws would go on writing alpha.
  EXPECT_EQ(device.renderState(platform::GPU_RS_COLORWRITEENABLE), 15u);
  texture.m_uiSamplerWord = 0x1C528u;
  texture.ApplyStage(nullptr, 0);
  EXPECT_EQ(device.renderState(platform::GPU_RS_COLORWRITEENABLE), 7u);
}

}  // namespace
