/*
 * Prints and scans four-component vectors by way of a float array in the order x, y, z, w, which
 * both directions must share.
 */
#include "engine/core/QyDataType_QyVector4.h"

#include "engine/common/QyVector4.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyVector4::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* values = static_cast<const QyVector4*>(entry.GetValueAddress());
  if (!values) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyVector4& v = values[i];
    const float components[4] = {v.x, v.y, v.z, v.w};
    // Consecutive elements get no blank between them, so the last number of one touches the first
    // of the next.
    PrintFloats(file, components, 4);
  }
}

void QyDataType_QyVector4::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                    void* destination) const {
  auto* values = static_cast<QyVector4*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    // Every element is scanned from the start of the text.
    QyVector4& v = values[i];
    // Filled first because all four are stored back below: a text of 5 6 read over (1, 2, 3, 4)
    // gives (5, 6, 3, 4).
    float components[4] = {v.x, v.y, v.z, v.w};
    ScanFloats(entry.GetText().GetText(), components, 4);
    v.x = components[0];
    v.y = components[1];
    v.z = components[2];
    v.w = components[3];
  }
}
