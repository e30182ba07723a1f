#include "tests/support/BinkBuilder.h"

#include <algorithm>
#include <cstddef>

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutAt(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> BinkBuilder::Build() const {
  std::vector<std::uint8_t> out = {'B', 'I', 'K', 'i'};
  Put(out, 0);  // file size - 8, written last
  const auto count = static_cast<std::uint32_t>(frameCount >= 0 ? frameCount : std::int64_t(frames.size()));
  Put(out, count);
  std::size_t largest = 0;
  for (const auto& frame : frames) largest = std::max(largest, frame.size() + (frame.size() & 1));
  Put(out, static_cast<std::uint32_t>(largest));
  Put(out, 0);  // unused
  Put(out, width);
  Put(out, height);
  Put(out, rateNumerator);
  Put(out, rateDenominator);
  Put(out, 0);  // video flags
  Put(out, 0);  // sound tracks
  // The index: each frame's offset (bit 0: a key frame), and the end.
  const std::size_t indexAt = out.size();
  out.resize(indexAt + 4 * (frames.size() + 1), 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    PutAt(out, indexAt + 4 * i, static_cast<std::uint32_t>(out.size()) | (i == 0 ? 1u : 0u));
    out.insert(out.end(), frames[i].begin(), frames[i].end());
    if ((out.size() & 1) != 0) out.push_back(0);
  }
  PutAt(out, indexAt + 4 * frames.size(), static_cast<std::uint32_t>(out.size()));
  PutAt(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  return out;
}
