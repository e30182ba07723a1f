#pragma once

// A bound on FFmpeg's allocations while a movie opens. FFmpeg keeps one
// largest allowed allocation for the whole process (av_max_alloc), so the
// bound is shared: the first cap sets it, and it is lifted only when the
// last cap of any thread ends, never while another movie still opens.

#include <cstddef>

namespace platform {

class FfmpegAllocationCap {
 public:
  // No single allocation of FFmpeg's may pass `limit` bytes while any cap
  // lives (the first cap's limit holds until the last ends). The libraries
  // must be open.
  explicit FfmpegAllocationCap(std::size_t limit);
  ~FfmpegAllocationCap();
  FfmpegAllocationCap(const FfmpegAllocationCap&) = delete;
  FfmpegAllocationCap& operator=(const FfmpegAllocationCap&) = delete;
};

}  // namespace platform
