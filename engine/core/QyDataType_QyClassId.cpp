/*
 * Converts class identity tags to four characters each and back, with character n in bits 8n to
 * 8n+7 in both directions. On reading, every element starts again at the beginning of the same
 * text.
 */
#include "engine/core/QyDataType_QyClassId.h"

#include "engine/core/QyAttribute.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyFile.h"

namespace {

// Index 0 is the lowest byte, so a tag made from Q, C, A, M is printed in that order.
char TagChar(std::uint32_t tag, int index) {
  return static_cast<char>((tag >> (8 * index)) & 0xFFu);
}

}  // namespace

void QyDataType_QyClassId::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* ids = static_cast<const QyClassId*>(entry.GetValueAddress());
  if (!ids) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t tag = ids[i].m_uiTag;
    file.Printf("%c%c%c%c ", TagChar(tag, 0), TagChar(tag, 1), TagChar(tag, 2), TagChar(tag, 3));
  }
}

void QyDataType_QyClassId::FromText(const QyAttribute& attribute, const QyAttribute& entry,
                                    void* destination) const {
  const char* text = entry.GetText().GetText();
  auto* ids = static_cast<QyClassId*>(destination);
  const std::uint32_t count = Elements(attribute.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) {
    // Starts from the current tag, so xy read over QCAM gives xyAM.
    std::uint32_t tag = ids[i].m_uiTag;
    // Each of the four characters is taken as it stands; a shorter text sets
    // only the characters it holds.
    for (int c = 0; c < 4 && text[c] != '\0'; ++c) {
      const std::uint32_t shift = 8u * static_cast<std::uint32_t>(c);
      // Clears one byte and fills it; going through unsigned char keeps characters above 0x7F from
      // sign-extending into the higher bytes.
      tag = (tag & ~(0xFFu << shift)) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(text[c])) << shift);
    }
    ids[i].m_uiTag = tag;
  }
}
