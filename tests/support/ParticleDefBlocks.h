#pragma once
// Stored particle definition blocks for tests and fuzz seeds.

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

class QyDefNode;

/// One 32-bit word of a stored block: its offset and value.
using StoredWord = std::pair<std::uint32_t, std::uint32_t>;

/// A float's bits, for a `StoredWord`.
inline std::uint32_t StoredFloat(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

/// A stored block of `size` bytes (the node base of a loaded object, zeros
/// elsewhere) with `words` written; with `material`, that text appended and
/// reached from the static particles' material name slot (offset 532).
std::vector<std::uint8_t> StoredParticleDef(std::uint32_t size, const std::vector<StoredWord>& words,
                                            const char* material = nullptr);

/// One text of a stored block: the offset of its slot and the text, appended
/// after the block and reached from the slot through the fix-up table.
using StoredText = std::pair<std::uint32_t, const char*>;

/// As above, with each of `texts` appended and reached from its slot.
std::vector<std::uint8_t> StoredParticleDef(std::uint32_t size, const std::vector<StoredWord>& words,
                                            const std::vector<StoredText>& texts);

/// Loads `block` into `definition` (held by the caller through one handle
/// taken before), fixes its pointers and decodes its fields; the decoder's
/// answer (false when any step refuses). The loaded object then ends when
/// the caller's handle lets it go.
bool DecodeStoredParticleDef(QyDefNode& definition, const std::vector<std::uint8_t>& block);
