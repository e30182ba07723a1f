#include "engine/core/QyDataType_QyMatrix44.h"

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

void QyDataType_QyMatrix44::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* matrices = static_cast<const QyMatrix44*>(entry.GetValueAddress());
  if (!matrices) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    for (const auto& row : matrices[i].m) {
      for (float value : row) file.Printf("%f ", static_cast<double>(value));
    }
  }
}

void QyDataType_QyMatrix44::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                     void* destination) const {
  auto* matrices = static_cast<QyMatrix44*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  const char* text = entry.GetText().GetText();
  for (std::uint32_t i = 0; i < count; ++i) {
    for (auto& row : matrices[i].m) {
      for (float& value : row) {
        if (*text == '\0') return;
        const char* number = text;
        ScanFloat(number, value);
        // The rest of the text is what follows its first blank; without a
        // blank nothing is left, so a short text sets only its own numbers.
        while (*text != '\0' && *text != ' ') ++text;
        if (*text == ' ') ++text;
      }
    }
  }
}
