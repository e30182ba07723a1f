/*
 * Writes packed colours as eight hex digits and a blank each, and reads a single hex number into
 * every element.
 */
#include "engine/core/QyDataType_QyRGBA.h"

#include "engine/common/QyRGBA.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyRGBA::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* colours = static_cast<const QyRGBA*>(entry.GetValueAddress());
  if (!colours) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) file.Printf("%08x ", colours[i].value);
}

void QyDataType_QyRGBA::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                 void* destination) const {
  const char* text = entry.GetText().GetText();
  std::uint32_t value;
  // The scan comes before any write, so a text without a hex number leaves all elements as they
  // were and the unset value is never stored.
  if (!ScanHex32(text, value)) return;
  auto* colours = static_cast<QyRGBA*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) colours[i].value = value;
}
