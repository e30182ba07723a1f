#pragma once
// Writes Bink container files for tests: the header, the frame index and
// the frames' bytes as given. No picture can be encoded by hand, but a frame
// of zero bits decodes: every block of the picture is skipped (`BlankFrame`).

#include <cstdint>
#include <vector>

/// A Bink file (revision "BIKi") of `width` x `height` at `rateNumerator` /
/// `rateDenominator` frames a second, without sound. Its frame count is
/// `frameCount` when set, else the number of `frames`; each frame's bytes
/// follow the index in turn, the first marked as a key frame. A frame of odd
/// length is padded with a zero byte (part of that frame), so that every
/// frame starts at an even offset: bit 0 of an index entry is the key-frame
/// flag, not part of the offset.
struct BinkBuilder {
  /// A frame that decodes: the revision's leading 32 bits and the luma
  /// plane's empty bundles, all zero bits (each block skipped, the picture
  /// stays as the decoder made it).
  static std::vector<std::uint8_t> BlankFrame() { return std::vector<std::uint8_t>(16, 0); }

  std::uint32_t width = 32;
  std::uint32_t height = 16;
  std::uint32_t rateNumerator = 10;
  std::uint32_t rateDenominator = 1;
  std::vector<std::vector<std::uint8_t>> frames = {BlankFrame()};
  /// The count the header declares; -1: the number of frames.
  std::int64_t frameCount = -1;

  std::vector<std::uint8_t> Build() const;
};
