/*
 * Writes each float followed by a blank, but reads only one number and stores it in every element.
 */
#include "engine/core/QyDataTypef32.h"

#include <cstring>

#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataTypef32::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* values = static_cast<const float*>(entry.GetValueAddress());
  if (!values) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) file.Printf("%f ", static_cast<double>(values[i]));
}

void QyDataTypef32::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                             void* destination) const {
  const char* text = entry.GetText().GetText();
  float value;
  // A failed scan returns before the first write, so the field keeps its value.
  if (!ScanFloat(text, value)) return;
  auto* values = static_cast<float*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  // With a count of 2, the text 1.5 2.5 sets both elements to 1.5.
  for (std::uint32_t i = 0; i < count; ++i) values[i] = value;
}
