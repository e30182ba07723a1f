/*
 * Builds small AVI and Bink movies in memory, opens them through platform::OpenMovieDecoder and
 * checks pixels, pacing and refusals. Tests that play a movie call DoFrame to decode the current
 * frame, CopyToBuffer to read it and NextFrame to move on, with frames numbered from 1. Time comes
 * from a manual clock that the fixture shares with the opened movie, so pacing is tested without
 * sleeping. Refusal tests expect a null movie and a reason in the fixture's error string.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/MovieDecoder.h"
#include "platform/headless/ManualClock.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/BinkBuilder.h"
#include "tests/support/MemoryMovieSource.h"
#include "tests/support/PeakMemory.h"

#include "platform/ffmpeg/FfmpegLibrary.h"

namespace {

class MovieDecoderTest : public ::testing::Test {
 protected:
  // Clears the error before opening, so a reason found afterwards belongs to this call and not to
  // an earlier one in the same test. The options carry a pointer to the fixture's clock, which
  // outlives movies held as locals of a test body.
  std::unique_ptr<platform::MovieDecoder> Open(
      std::vector<std::uint8_t> bytes, platform::MovieContainer container = platform::MovieContainer::Any) {
    platform::MovieOpenOptions options;
    options.container = container;
    options.clock = &clock;
    error.clear();
    return platform::OpenMovieDecoder(std::make_unique<MemoryMovieSource>(std::move(bytes)), options, &error);
  }

  platform::ManualClock clock;
  std::string error;
};

// Reads four bytes in host order, through memcpy because the offset need not be aligned. On a
// little-endian host the bytes B, G, R, A come back as 0xAARRGGBB. The caller keeps offset + 4
// within the vector.
std::uint32_t At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST_F(MovieDecoderTest, DecodesFramesInOrderIntoBothLayouts) {
  AviBuilder avi;
  avi.width = 6;  // rows of 18 bytes padded to 20
  avi.height = 3;
  avi.frames = 3;
  auto movie = Open(avi.Build());
  ASSERT_NE(movie, nullptr) << error;
  const platform::MovieInfo& info = movie->Info();
  EXPECT_EQ(info.width, 6u);
  EXPECT_EQ(info.height, 3u);
  EXPECT_EQ(info.frameCount, 3u);
  // The rate is a fraction; the integer quotient must be 10 frames a second.
  EXPECT_EQ(info.frameRate / info.frameRateDivisor, 10u);
  EXPECT_EQ(info.audioTracks, 0u);

  for (std::uint32_t frame = 1; frame <= 3; ++frame) {
    ASSERT_TRUE(movie->DoFrame()) << frame;
    EXPECT_EQ(movie->LastFrame(), frame);
    std::vector<std::uint8_t> bgra(6 * 4 * 3);
    ASSERT_TRUE(movie->CopyToBuffer(bgra.data(), 24, 3, platform::MoviePixels::Bgra32));
    std::vector<std::uint8_t> dib(20 * 3);
    // The same decoded frame is copied a second time in the other layout; a copy does not use the
    // frame up.
    ASSERT_TRUE(movie->CopyToBuffer(dib.data(), 20, 3, platform::MoviePixels::Bgr24BottomUp));
    for (std::uint32_t y = 0; y < 3; ++y) {
      for (std::uint32_t x = 0; x < 6; ++x) {
        const std::uint32_t colour = AviBuilder::Pattern(frame, x, y);
        EXPECT_EQ(At(bgra, y * 24 + x * 4), 0xFF000000u | colour) << frame << " " << x << "," << y;
        // Bottom-up rows: the top row, y = 0, starts at 2 * 20 = 40, and its last pixel, x = 5, at
        // byte 55. The two padding bytes of a row are not compared.
        const std::size_t at = (2 - y) * 20 + x * 3;
        EXPECT_EQ(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16, colour) << frame << " " << x << "," << y;
      }
    }
    // Without this step the next DoFrame would not be on the frame number that the loop expects.
    movie->NextFrame();
  }
  EXPECT_FALSE(movie->DoFrame());  // the end

  // Going to 0 lands on frame 1, and decoding must work again even though the end had been
  // reached.
  movie->Goto(0);
  EXPECT_EQ(movie->CurrentFrame(), 1u);
  ASSERT_TRUE(movie->DoFrame());
  std::vector<std::uint8_t> bgra(6 * 4 * 3);
  ASSERT_TRUE(movie->CopyToBuffer(bgra.data(), 24, 3, platform::MoviePixels::Bgra32));
  // Byte 4 is the second pixel of the top row, so the expected pattern is that of x = 1, y = 0.
  EXPECT_EQ(At(bgra, 4), 0xFF000000u | AviBuilder::Pattern(1, 1, 0));
  // A buffer with fewer rows than the movie is refused.
  EXPECT_FALSE(movie->CopyToBuffer(bgra.data(), 24, 2, platform::MoviePixels::Bgra32));
}

// At 10 frames a second a period is 100'000'000 ns, and frame n is due at (n - 1) * 0.1 s. Wait is
// true while the current frame is still early; ShouldSkip is true once it is more than a period
// late.
TEST_F(MovieDecoderTest, TheMovieClockPacesFramesAndStopsWhilePaused) {
  AviBuilder avi;
  avi.frames = 4;
  auto movie = Open(avi.Build());
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_FALSE(movie->Wait());  // frame 1 is due at 0
  movie->NextFrame();
  EXPECT_TRUE(movie->Wait());  // frame 2 at 0.1 s
  // The movie clock now stands exactly at frame 2's due time, which counts as due and not as late.
  clock.Advance(100'000'000);
  EXPECT_FALSE(movie->Wait());
  EXPECT_FALSE(movie->ShouldSkip());
  movie->Pause(true);
  // Half a second would make frame 2 far too late if paused time counted.
  clock.Advance(500'000'000);
  EXPECT_FALSE(movie->ShouldSkip());  // paused: still 0.1 s
  movie->Pause(false);
  // The movie clock goes from 0.1 s to 0.25 s, so frame 2 is 0.15 s late against a period of 0.1
  // s.
  clock.Advance(150'000'000);
  EXPECT_TRUE(movie->ShouldSkip());  // 0.25 s: more than a period late
  // Had the clock kept its 0.25 s, frame 2 would be overdue and the Wait below would be false.
  movie->Goto(0);
  movie->NextFrame();
  EXPECT_TRUE(movie->Wait());  // the clock starts again
}

// An HLS playlist whose one segment is a local file. FFmpeg has a demuxer for this format that
// would follow the entry.
constexpr char kPlaylist[] =
    "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10,\nfile:/etc/hostname\n"
    "#EXT-X-ENDLIST\n";

// A small AVI whose information list, in front of its frames, declares a
// text of 1.6 GB.
std::vector<std::uint8_t> AviDeclaringAHugeText() {
  std::vector<std::uint8_t> bytes = AviBuilder().Build();
  AviBuilder::InsertInfoText(bytes, 0x60000000u);
  return bytes;
}

TEST_F(MovieDecoderTest, DeclaredSizesDoNotMakeTheOpenAllocateThem) {
  // Refused at once, without FFmpeg reserving what the bytes declare.
  BinkBuilder huge;
  // The low 16 bits of these sizes are 32 and 16, an ordinary small picture, so only a check on
  // the full values can refuse them.
  huge.width = 67108896;
  huge.height = 65552;
  // Starts before both opens, so that the growth read below covers them.
  const PeakMemoryScope peak;
  const auto started = std::chrono::steady_clock::now();
  Open(AviDeclaringAHugeText());  // refused, or opened without the text
  EXPECT_EQ(Open(huge.Build(), platform::MovieContainer::Bink), nullptr);
  // Open cleared the error first, so this reason comes from the Bink movie and not from the AVI
  // above.
  EXPECT_EQ(error, "picture size out of range");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  // The memory bound is checked only where the peak can be measured; the time bound holds
  // everywhere. 64 MiB is far below the 1.6 GB that the text declares.
  if (peak.Usable()) {
    EXPECT_LT(peak.GrowthBytes(), std::uint64_t{64} << 20);
  }
  // The cap lasts only while a movie opens.
  const platform::FfmpegLibrary* ffmpeg = platform::FfmpegLibrary::Get();
  ASSERT_NE(ffmpeg, nullptr);
  // 200 MiB is more than the growth allowed above, so a cap left in force after the opens would
  // show here as null.
  void* large = ffmpeg->av_malloc(std::size_t{200} << 20);
  EXPECT_NE(large, nullptr);
  // av_free accepts null, so this line is harmless even when the expectation before it has failed.
  ffmpeg->av_free(large);
}

// Each case damages or replaces a movie in one way. The undamaged bytes are opened at the end,
// which shows that the refusals come from the damage and not from the builder's layout.
TEST_F(MovieDecoderTest, MalformedMoviesAreRefusedWithAReason) {
  AviBuilder avi;
  avi.frames = 2;
  const std::vector<std::uint8_t> good = avi.Build();
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 100);
  AviBuilder wide = avi;
  // One row high, so the picture stays small in bytes (8200 * 3 = 24600 at 24 bits) and its width
  // is what gets it refused.
  wide.width = 8200;
  wide.height = 1;
  std::vector<std::uint8_t> zeroWidth = good;
  // The bitmap header's width (strf at a fixed place in this layout).
  for (std::size_t at = 0; at + 8 < zeroWidth.size(); ++at) {
    if (std::memcmp(zeroWidth.data() + at, "strf", 4) == 0) {
      // The width lies 12 bytes past the tag: 4 for the tag, 4 for the chunk size and 4 for the
      // header's own size field.
      std::memset(zeroWidth.data() + at + 12, 0, 4);
      break;
    }
  }
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    platform::MovieContainer container;
  } cases[] = {
      {"empty", {}, platform::MovieContainer::Any},
      {"text", std::vector<std::uint8_t>(64, 'x'), platform::MovieContainer::Any},
      {"truncated", truncated, platform::MovieContainer::Any},
      {"too wide", wide.Build(), platform::MovieContainer::Any},
      {"width 0", zeroWidth, platform::MovieContainer::Any},
      {"not Bink", good, platform::MovieContainer::Bink},
      // A playlist naming files elsewhere: nothing but the movie is opened.
      {"playlist", std::vector<std::uint8_t>(kPlaylist, kPlaylist + sizeof(kPlaylist) - 1),
       platform::MovieContainer::Any},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.bytes, c.container), nullptr) << c.what;
    // A null movie alone is not enough: the caller must also be told why.
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_NE(Open(good), nullptr) << error;
}

// Three frames of zero bits, the second of odd length (padded to an even
// offset by the builder).
BinkBuilder BlankBink() {
  BinkBuilder bink;
  bink.frames = {BinkBuilder::BlankFrame(), std::vector<std::uint8_t>(17, 0), BinkBuilder::BlankFrame()};
  return bink;
}

TEST_F(MovieDecoderTest, ABinkFileDecodesEveryFrameAndStartsAgain) {
  auto movie = Open(BlankBink().Build(), platform::MovieContainer::Bink);
  ASSERT_NE(movie, nullptr) << error;
  const platform::MovieInfo& info = movie->Info();
  EXPECT_EQ(info.width, 32u);
  EXPECT_EQ(info.height, 16u);
  EXPECT_EQ(info.frameCount, 3u);
  EXPECT_EQ(info.frameRate, 10u);
  EXPECT_EQ(info.frameRateDivisor, 1u);
  EXPECT_EQ(info.audioTracks, 0u);
  for (std::uint32_t frame = 1; frame <= 3; ++frame) {
    ASSERT_TRUE(movie->DoFrame()) << frame;
    EXPECT_EQ(movie->LastFrame(), frame);
    std::vector<std::uint8_t> bgra(32 * 4 * 16, 0);
    ASSERT_TRUE(movie->CopyToBuffer(bgra.data(), 32 * 4, 16, platform::MoviePixels::Bgra32)) << frame;
    // Every block skipped: one colour throughout, opaque.
    const std::uint32_t first = At(bgra, 0);
    // The buffer started as zeros, so an alpha of 0xFF also shows that the copy wrote here.
    EXPECT_EQ(first >> 24, 0xFFu);
    // Stops at the first differing pixel rather than reporting up to 512 of them for one fault.
    for (std::size_t at = 0; at < bgra.size(); at += 4) ASSERT_EQ(At(bgra, at), first) << frame << " " << at;
    movie->NextFrame();
  }
  EXPECT_FALSE(movie->DoFrame());  // the end
  movie->Goto(0);
  ASSERT_TRUE(movie->DoFrame());
  EXPECT_EQ(movie->LastFrame(), 1u);
}

// Bink pictures are 4:2:0, which swscale converts in blocks of 16 pixels: a
// width of 8 modulo 16 (24, 40) or an odd one ends a row mid-block.
TEST_F(MovieDecoderTest, CopiesWriteOnlyTheRowsTheyAreGiven) {
  constexpr std::size_t kGuard = 256;
  constexpr std::uint8_t kFill = 0xA5;
  const struct {
    std::uint32_t width;
    std::uint32_t height;
  } sides[] = {{24, 8}, {40, 16}, {175, 16}, {8, 1}};
  for (const auto& side : sides) {
    BinkBuilder bink = BlankBink();
    bink.width = side.width;
    bink.height = side.height;
    auto movie = Open(bink.Build(), platform::MovieContainer::Bink);
    ASSERT_NE(movie, nullptr) << side.width << "x" << side.height << ": " << error;
    const std::size_t width = side.width;
    const std::size_t height = side.height;
    // Rounds a row of three-byte pixels up to a multiple of 4: a width of 175 gives 525 bytes and
    // a pitch of 528, while 24 gives 72 and needs no padding.
    const std::size_t dibPitch = (width * 3 + 3) & ~std::size_t{3};
    const struct {
      platform::MoviePixels layout;
      std::size_t pitch;
      std::size_t bytesPerPixel;
    } layouts[] = {{platform::MoviePixels::Bgra32, width * 4, 4},
                   {platform::MoviePixels::Bgr24BottomUp, dibPitch, 3}};
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const auto& layout : layouts) {
      // The exact rows, between guard bytes.
      std::vector<std::uint8_t> bytes(kGuard + layout.pitch * height + kGuard, kFill);
      // No DoFrame comes before this: a movie that has just been opened must already have its
      // first picture to copy.
      ASSERT_TRUE(movie->CopyToBuffer(bytes.data() + kGuard, static_cast<std::int32_t>(layout.pitch),
                                      side.height, layout.layout));
      for (std::size_t i = 0; i < kGuard; ++i) {
        ASSERT_EQ(bytes[i], kFill) << side.width << "x" << side.height << " before, at " << i;
        // Counts back from the last byte, so one loop checks both guards.
        ASSERT_EQ(bytes[bytes.size() - 1 - i], kFill)
            << side.width << "x" << side.height << " after, at " << i;
      }
      // The pixels, top row first, as blue, green, red.
      std::vector<std::uint8_t> picture;
      for (std::size_t y = 0; y < height; ++y) {
        // In the bottom-up layout with 16 rows, picture row 0 is read from stored row 15.
        const std::size_t row = layout.layout == platform::MoviePixels::Bgra32 ? y : height - 1 - y;
        for (std::size_t x = 0; x < width; ++x) {
          const std::uint8_t* pixel = bytes.data() + kGuard + row * layout.pitch + x * layout.bytesPerPixel;
          // Takes three bytes in both layouts, leaving out the alpha of the four-byte one and the
          // row padding of the other, so that the two pictures can be compared directly.
          picture.insert(picture.end(), pixel, pixel + 3);
        }
      }
      pictures.push_back(picture);
    }
    // Both layouts hold the same picture: no row written over another.
    EXPECT_EQ(pictures[0], pictures[1]) << side.width << "x" << side.height;
  }
}

TEST_F(MovieDecoderTest, ABinkFileWithoutFramesRateOrADecodableFirstFrameIsRefused) {
  BinkBuilder noFrames = BlankBink();
  // Only the declared count becomes 0; the list still holds three frames.
  noFrames.frameCount = 0;
  BinkBuilder noRate = BlankBink();
  noRate.rateNumerator = 0;
  BinkBuilder noDivisor = BlankBink();
  noDivisor.rateDenominator = 0;
  BinkBuilder undecodable = BlankBink();
  undecodable.frames[0] = std::vector<std::uint8_t>(4, 0);  // the leading 32 bits, no plane
  const struct {
    const char* what;
    BinkBuilder bink;
  } cases[] = {
      {"frame count 0", noFrames},
      {"rate 0", noRate},
      {"rate divisor 0", noDivisor},
      {"first frame undecodable", undecodable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.bink.Build(), platform::MovieContainer::Bink), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Opened again so that the exact reason is checked whatever the order of the cases above.
  EXPECT_EQ(Open(undecodable.Build(), platform::MovieContainer::Bink), nullptr);
  EXPECT_EQ(error, "the first frame does not decode");
}

}  // namespace
