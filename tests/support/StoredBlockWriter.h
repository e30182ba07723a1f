#pragma once
// Builds stored engine blocks in tests: a little-endian image whose first 80
// bytes are the node base, followed by texts and a pointer fix-up table.

#include <cstdint>
#include <string_view>
#include <vector>

/// Writes a stored block field by field. The block starts as a node base with
/// the values of a freshly loaded object: tag "QMUK", "FromFile" set with the
/// other default flags, reference count 1, word 76 = -1.
class StoredBlockWriter {
 public:
  StoredBlockWriter();

  /// Writes a 32-bit little-endian word at `offset`, growing the block if needed.
  StoredBlockWriter& U32(std::uint32_t offset, std::uint32_t value);
  /// Appends `text` and its terminator; returns where it starts.
  std::uint32_t AppendText(std::string_view text);
  /// Appends raw bytes; returns where they start.
  std::uint32_t AppendBytes(const std::vector<std::uint8_t>& bytes);
  /// Adds an entry to the fix-up table written by `Finish`.
  StoredBlockWriter& Fixup(std::uint32_t fieldOffset, std::uint32_t targetOffset, std::uint32_t flags = 0);
  /// Appends the fix-up table, stores its count and offset in the base, sets
  /// the block size word, and returns the block.
  std::vector<std::uint8_t> Finish();

  std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::vector<std::uint32_t> m_fixups;
};
