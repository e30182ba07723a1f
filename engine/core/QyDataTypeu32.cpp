/*
 * Writes 32-bit words as masked hex, reads one hex number into every element, and compares two
 * values as raw bytes. The mask matters only for writing.
 */
#include "engine/core/QyDataTypeu32.h"

#include <cstring>

#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

// Values are copied with memcpy: the field may be any 32-bit word of the
// object (the reference count is an atomic word of the same size).

void QyDataTypeu32::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* bytes = static_cast<const char*>(entry.GetValueAddress());
  if (!bytes) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t value;
    std::memcpy(&value, bytes + i * sizeof value, sizeof value);
    // The mask comes from the entry and applies to each element: 0x1F with mask 0x0F gives
    // 0000000f.
    file.Printf("%08x ", value & entry.GetMask());
  }
}

void QyDataTypeu32::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                             void* destination) const {
  const char* text = entry.GetText().GetText();
  std::uint32_t value;
  // Text without a hex number leaves the field alone.
  if (!ScanHex32(text, value)) return;
  auto* bytes = static_cast<char*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) std::memcpy(bytes + i * sizeof value, &value, sizeof value);
}

int QyDataTypeu32::Compare(const QyAttribute& attribute, const QyAttribute& entry) const {
  const auto* a = static_cast<const char*>(attribute.GetValueAddress());
  const auto* b = static_cast<const char*>(entry.GetValueAddress());
  // A missing value counts as different, even when both are missing.
  if (!a || !b) return 0;
  // The entry's count sets the length, so the attribute's value must hold at least that many
  // elements.
  const std::uint32_t count = Elements(entry.GetElementCount());
  // memcmp gives 0 for a match, which is turned into 1 for equal.
  return std::memcmp(a, b, count * sizeof(std::uint32_t)) == 0 ? 1 : 0;
}
