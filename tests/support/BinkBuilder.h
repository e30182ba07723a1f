#pragma once
// Writes Bink container files for tests: the header, the frame index and
// the frames' bytes as given (no Bink picture can be written by hand, so the
// frames are whatever the test wants the decoder to meet).

#include <cstdint>
#include <vector>

/// A Bink file (revision "BIKi") of `width` x `height` at `rateNumerator` /
/// `rateDenominator` frames a second, without sound. Its frame count is
/// `frameCount` when set, else the number of `frames`; each frame's bytes
/// follow the index in turn, the first marked as a key frame.
struct BinkBuilder {
  std::uint32_t width = 32;
  std::uint32_t height = 16;
  std::uint32_t rateNumerator = 10;
  std::uint32_t rateDenominator = 1;
  std::vector<std::vector<std::uint8_t>> frames = {std::vector<std::uint8_t>(16, 0)};
  /// The count the header declares; -1: the number of frames.
  std::int64_t frameCount = -1;

  std::vector<std::uint8_t> Build() const;
};
