/*
 * Build lays the file out front to back in one growing vector. The file size and the index entries
 * depend on later sizes, so both start as zeros and are stored over once known.
 */
#include "tests/support/BinkBuilder.h"

#include <algorithm>
#include <cstddef>

#include "tests/support/LittleEndianBytes.h"

std::vector<std::uint8_t> BinkBuilder::Build() const {
  std::vector<std::uint8_t> out = {'B', 'I', 'K', 'i'};
  AppendU32(out, 0);  // file size - 8, written last
  const auto count = static_cast<std::uint32_t>(frameCount >= 0 ? frameCount : std::int64_t(frames.size()));
  AppendU32(out, count);
  std::size_t largest = 0;
  for (const auto& frame : frames) largest = std::max(largest, frame.size() + (frame.size() & 1));
  AppendU32(out, static_cast<std::uint32_t>(largest));
  AppendU32(out, 0);  // unused
  AppendU32(out, width);
  AppendU32(out, height);
  AppendU32(out, rateNumerator);
  AppendU32(out, rateDenominator);
  AppendU32(out, 0);  // video flags
  AppendU32(out, 0);  // sound tracks
  // The index: each frame's offset (bit 0: a key frame), and the end.
  const std::size_t indexAt = out.size();
  // Sized by the frames really held, whatever count the header declares.
  out.resize(indexAt + 4 * (frames.size() + 1), 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The header takes 44 bytes, so a single 16-byte frame starts at 44 + 8 = 52 (entry 53) and
    // the end entry is 68.
    StoreU32(out, indexAt + 4 * i, static_cast<std::uint32_t>(out.size()) | (i == 0 ? 1u : 0u));
    out.insert(out.end(), frames[i].begin(), frames[i].end());
    if ((out.size() & 1) != 0) out.push_back(0);
  }
  StoreU32(out, indexAt + 4 * frames.size(), static_cast<std::uint32_t>(out.size()));
  StoreU32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  return out;
}
