/*
 * Registers bit-field and float members as editor attributes that point straight at the caller's
 * storage, and builds short names and position labels for audio objects.
 */
#include "engine/audio/QyAudioAttributes.h"

#include <cstdio>
#include <cstring>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"

void QyAddFlagAttribute(QyAttributeList* attributes, const char* name, std::uint32_t* word,
                        std::int32_t shift, std::uint32_t width, bool readOnly) {
  QyAttributeList::Desc desc;
  desc.m_pcName = name;
  desc.m_uiType =
      QyAttrType(QY_DATATYPE_U32_B, QY_ATTRKIND_VALUE, readOnly ? std::uint32_t{QY_ATTRFLAG_READONLY} : 0u);
  desc.m_pValue = word;
  desc.m_iBitIndex = shift;
  // A width of 32 is handled apart because shifting a 32-bit value by 32 is undefined. Width 3 at
  // shift 4 gives 7 << 4 = 0x70.
  desc.m_uiMask = ((width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u)) << shift;
  attributes->Add(desc);
}

void QyAddFloatAttribute(QyAttributeList* attributes, const char* name, float* value, bool readOnly) {
  attributes->AddValue(
      name,
      QyAttrType(QY_DATATYPE_F32, QY_ATTRKIND_VALUE, readOnly ? std::uint32_t{QY_ATTRFLAG_READONLY} : 0u),
      value);
}

std::string QyAudioLastNamePart(const char* name) {
  if (!name || !*name) return "NoName";
  const char* last = name;
  // Keeps the position after the latest separator, so "a/b|c" gives "c", and a name that ends in a
  // separator gives an empty string.
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == '|') last = p + 1;
  }
  return last;
}

std::string QyAudioDebugLabel(const QyClassDesc* desc, const std::string& name, const QyVector3& at) {
  char text[256];
  // Longer text is cut to 255 characters.
  std::snprintf(text, sizeof text, "(%s:%s), %2.2f, %2.2f, %2.2f", desc ? desc->GetName().GetText() : "",
                name.c_str(), static_cast<double>(at.x), static_cast<double>(at.y),
                static_cast<double>(at.z));
  return text;
}
