#include "platform/ffmpeg/FfmpegAllocationCap.h"

#include <gtest/gtest.h>

#include "platform/ffmpeg/FfmpegLibrary.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Whether FFmpeg allocates `bytes` at once now.
bool Allocates(std::size_t bytes) {
  const platform::FfmpegLibrary* ffmpeg = platform::FfmpegLibrary::Get();
  void* block = ffmpeg->av_malloc(bytes);
  ffmpeg->av_free(block);
  return block != nullptr;
}

TEST(FfmpegAllocationCapTest, TheBoundHoldsUntilTheLastCapEnds) {
  ASSERT_NE(platform::FfmpegLibrary::Get(), nullptr);
  ASSERT_TRUE(Allocates(100 * kMiB));
  {
    const platform::FfmpegAllocationCap outer(64 * kMiB);
    EXPECT_TRUE(Allocates(kMiB));
    EXPECT_FALSE(Allocates(100 * kMiB));
    {
      // A second movie opens and finishes first: the first is still bound.
      const platform::FfmpegAllocationCap inner(64 * kMiB);
      EXPECT_FALSE(Allocates(100 * kMiB));
    }
    EXPECT_FALSE(Allocates(100 * kMiB));
  }
  EXPECT_TRUE(Allocates(100 * kMiB));
}

}  // namespace
