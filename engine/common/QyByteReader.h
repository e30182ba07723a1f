#pragma once
// The one bounds-checked little-endian reader under every stored format of
// the engine, the framework and the game. It reads by offset inside a block
// of bytes it does not own, and refuses every read that would leave it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// A read-only view of one block of bytes. Every operation checks its extent
/// against the block size without overflow and reports a read that does not
/// fit as an empty result; nothing is ever read outside the block.
///
/// The view does not own the bytes: the block must outlive the reader and
/// every span or text taken from it. Thread use: const operations only, so a
/// reader may be shared by threads that only read.
class QyByteReader {
 public:
  /// One entry of a stored block's pointer fix-up table: the 8-byte pointer
  /// slot at `m_uiFieldOffset` stands for the place `m_uiTargetOffset` bytes
  /// from the block's start. `m_uiEntryOffset` is where the entry itself lies.
  struct FixupEntry {
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiFieldOffset = 0;
    std::uint32_t m_uiTargetOffset = 0;
    std::uint32_t m_uiEntryOffset = 0;
  };

  /// Size in bytes of one fix-up entry: flags, field offset, target offset.
  static constexpr std::uint32_t kFixupEntrySize = 12;
  /// Size in bytes of a stored pointer slot (the pointer and a zero word).
  static constexpr std::uint32_t kPointerSlotSize = 8;
  /// Flag bit of an entry that has been relocated.
  static constexpr std::uint32_t kFixupRelocated = 0x4;
  /// An entry whose flags hold both of these bits is skipped.
  static constexpr std::uint32_t kFixupSkipMask = 0x6;

  /// An empty block: every read fails.
  QyByteReader() = default;
  /// A view of `bytes`.
  explicit QyByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  /// Size of the block in bytes.
  std::size_t Size() const { return m_bytes.size(); }

  /// True when `count` bytes from `offset` lie inside the block. Reading
  /// exactly up to the end is allowed; one byte more is not.
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
  }

  std::optional<std::uint8_t> ReadU8(std::size_t offset) const;
  std::optional<std::uint16_t> ReadU16LE(std::size_t offset) const;
  std::optional<std::uint32_t> ReadU32LE(std::size_t offset) const;
  std::optional<std::int32_t> ReadI32LE(std::size_t offset) const;
  std::optional<std::uint64_t> ReadU64LE(std::size_t offset) const;
  /// An IEEE single read from its 32-bit little-endian bit pattern.
  std::optional<float> ReadF32LE(std::size_t offset) const;

  /// The `count` bytes from `offset`, or nothing when they do not fit.
  std::optional<std::span<const std::uint8_t>> ReadSpan(std::size_t offset, std::size_t count) const;

  /// A reader over the `count` bytes from `offset` (offsets of the result
  /// count from its own start), or nothing when they do not fit.
  std::optional<QyByteReader> Sub(std::size_t offset, std::size_t count) const;

  /// The zero-terminated 8-bit text starting at `offset`, without its
  /// terminator. Refused when the terminator does not lie inside the block.
  std::optional<std::string_view> ReadText(std::size_t offset) const;

  /// Reads a pointer fix-up table of `count` entries at `tableOffset` (an
  /// empty table whatever the offset when `count` is 0).
  /// Refused (nothing) when the table does not fit in the block, or when an
  /// entry that is not skipped names a slot that does not fit in the block or
  /// a target beyond its end. Skipped entries (flags holding both bits of
  /// `kFixupSkipMask`) are returned as they are, unchecked: they are never
  /// applied. A target at exactly the block's end is allowed (an empty
  /// array's end); whoever reads through a target checks its own extent.
  std::optional<std::vector<FixupEntry>> ReadFixupTable(std::uint32_t tableOffset, std::uint32_t count) const;

  /// True when the entry is to be skipped.
  static bool IsSkipped(const FixupEntry& entry) {
    return (entry.m_uiFlags & kFixupSkipMask) == kFixupSkipMask;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
};
