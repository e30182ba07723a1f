#pragma once
// A byte stream with a position.

#include <cstdint>

#include "xq/storage/XQStream.h"

/// A stream whose position can be moved. Seek origins: 0 from the start, 1 from
/// the current position, 2 from the end.
class XQSeekableStream : public XQStream {
 public:
  /// Moves the position; the result's meaning is the stream's own (memory
  /// streams: 0 success, 1 out of range; file streams: new position or -1).
  virtual std::int32_t Seek(std::int32_t offset, std::uint32_t origin) = 0;
  virtual std::uint32_t GetSize() = 0;
  virtual std::uint32_t GetPos() = 0;
};
