/*
 * Writes strings one after another and reads by giving every element the whole text, so an array
 * of several strings does not read back as it was written.
 */
#include "engine/core/QyDataType_QyString.h"

#include "engine/common/QyString.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyString::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* strings = static_cast<const QyString*>(entry.GetValueAddress());
  if (!strings) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    // Nothing separates the elements: ab and cd come out as abcd, and an empty string leaves no
    // trace.
    if (!strings[i].IsEmpty()) file.Printf("%s", strings[i].GetText());
  }
}

void QyDataType_QyString::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                   void* destination) const {
  auto* strings = static_cast<QyString*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) strings[i].AssignText(entry.GetText().GetText());
}
