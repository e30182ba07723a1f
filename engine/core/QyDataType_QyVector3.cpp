/*
 * Passes x, y and z through a float array in both directions, so that text holds just these three
 * numbers per element.
 */
#include "engine/core/QyDataType_QyVector3.h"

#include "engine/common/QyVector3.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyVector3::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* values = static_cast<const QyVector3*>(entry.GetValueAddress());
  if (!values) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyVector3& v = values[i];
    // An element occupies 16 bytes but has only three floats of text, so the components are picked
    // out by name.
    const float components[3] = {v.x, v.y, v.z};
    PrintFloats(file, components, 3);
  }
}

void QyDataType_QyVector3::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                    void* destination) const {
  auto* values = static_cast<QyVector3*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    // Every element is scanned from the start of the text.
    QyVector3& v = values[i];
    // Holds the old values for components the scan does not reach: 4,5,6 read over (1, 2, 3) gives
    // (4, 2, 3).
    float components[3] = {v.x, v.y, v.z};
    ScanFloats(entry.GetText().GetText(), components, 3);
    v.x = components[0];
    v.y = components[1];
    v.z = components[2];
  }
}
