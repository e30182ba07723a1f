/*
 * Handles float colours as four numbers in the order red, green, blue, alpha, using a float array
 * between the colour and the print and scan helpers.
 */
#include "engine/core/QyDataType_QyfRGBA.h"

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyfRGBA::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* values = static_cast<const QyfRGBA*>(entry.GetValueAddress());
  if (!values) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyfRGBA& v = values[i];
    // Values go out as they are, with no clamping or scaling to a byte range.
    const float components[4] = {v.r, v.g, v.b, v.a};
    PrintFloats(file, components, 4);
  }
}

void QyDataType_QyfRGBA::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                  void* destination) const {
  auto* values = static_cast<QyfRGBA*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    // Every element is scanned from the start of the text.
    QyfRGBA& v = values[i];
    // Keeps channels the text does not supply: 0.5 0.25 1 read over all zeros sets red, green and
    // blue and leaves alpha at 0.
    float components[4] = {v.r, v.g, v.b, v.a};
    ScanFloats(entry.GetText().GetText(), components, 4);
    v.r = components[0];
    v.g = components[1];
    v.b = components[2];
    v.a = components[3];
  }
}
