/*
 * Moves two-component vectors to and from text through a small float array, which the shared print
 * and scan helpers work on.
 */
#include "engine/core/QyDataType_QyVector2.h"

#include "engine/common/QyVector2.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyVector2::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* values = static_cast<const QyVector2*>(entry.GetValueAddress());
  if (!values) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyVector2& v = values[i];
    const float components[2] = {v.x, v.y};
    // The text ends with the last digit, without a trailing blank.
    PrintFloats(file, components, 2);
  }
}

void QyDataType_QyVector2::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                    void* destination) const {
  auto* values = static_cast<QyVector2*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    // Every element is scanned from the start of the text.
    QyVector2& v = values[i];
    // Preloaded with the current values, because both components are stored back whatever the scan
    // found: a text of 4 read over (1, 2) gives (4, 2).
    float components[2] = {v.x, v.y};
    ScanFloats(entry.GetText().GetText(), components, 2);
    v.x = components[0];
    v.y = components[1];
  }
}
