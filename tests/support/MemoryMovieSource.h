/*
 * Read copies from the current position and advances it, while Seek sets an absolute position and
 * refuses one outside the bytes, leaving the old one in place.
 */
#pragma once
// A movie source over bytes in memory, for tests and fuzzing.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/MovieDecoder.h"

class MemoryMovieSource : public platform::MovieSource {
 public:
  explicit MemoryMovieSource(std::vector<std::uint8_t> bytes) : m_aBytes(std::move(bytes)) {}

  std::int64_t Read(std::uint8_t* buffer, std::int64_t count) override {
    const auto size = static_cast<std::int64_t>(m_aBytes.size());
    // Near the end the read is cut short: 10 bytes at position 8 with a count of 4 give 2, and the
    // next read gives 0. The lower bound turns a negative count into 0.
    const std::int64_t n = std::max<std::int64_t>(0, std::min(count, size - m_iPosition));
    if (n > 0) std::memcpy(buffer, m_aBytes.data() + m_iPosition, static_cast<std::size_t>(n));
    m_iPosition += n;
    return n;
  }
  bool Seek(std::int64_t position) override {
    if (position < 0 || position > static_cast<std::int64_t>(m_aBytes.size())) return false;
    m_iPosition = position;
    return true;
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(m_aBytes.size()); }

 private:
  std::vector<std::uint8_t> m_aBytes;
  std::int64_t m_iPosition = 0;
};
