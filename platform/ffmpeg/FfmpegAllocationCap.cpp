/*
 * Counts living caps so that the first sets FFmpeg's process-wide limit and the last lifts it.
 */
#include "platform/ffmpeg/FfmpegAllocationCap.h"

#include <climits>
#include <mutex>

#include "platform/ffmpeg/FfmpegLibrary.h"

namespace platform {
namespace {

// FFmpeg's own default bound.
constexpr std::size_t kUncapped = INT_MAX;

// Held across av_max_alloc too, or an ending cap could lift the limit a new one just set.
std::mutex g_mutex;
int g_holders = 0;

}  // namespace

FfmpegAllocationCap::FfmpegAllocationCap(std::size_t limit) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_holders++ == 0) FfmpegLibrary::Get()->av_max_alloc(limit);
}

FfmpegAllocationCap::~FfmpegAllocationCap() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (--g_holders == 0) FfmpegLibrary::Get()->av_max_alloc(kUncapped);
}

}  // namespace platform
