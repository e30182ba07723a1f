/*
 * Turns graphic object pointers into 32-bit codes and back, with the low two bits telling which
 * source resolves the rest. Encoding asks the installed logic links first and the registered
 * provider second, so the links must be installed before a non-null pointer is encoded.
 */
#include "xq/util/XQSavePointer.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQGetSpecificSaveCodes.h"
#include "xq/util/XQSaveLogicLinks.h"

namespace {

XQGetSpecificSaveCodes* g_pSaveCodes = nullptr;

constexpr std::uint32_t kTagMask = 3;
constexpr std::uint32_t kTagLogicObject = 1;
constexpr std::uint32_t kTagProvider = 2;

}  // namespace

std::uint32_t XQEncodeSavePointer(XQObject* object) {
  if (!object) return 0;
  const std::int32_t id = XQSaveLogicLinks::Get().FindIdOfGraphicObject(object);
  // Id 5 becomes 5 * 4 + 1 = 21, and decoding gives 21 & 3 = 1 and 21 >> 2 = 5. The top two bits
  // are lost, so ids round-trip only below 2^30.
  if (id != -1) return static_cast<std::uint32_t>(id) * 4 + kTagLogicObject;
  if (g_pSaveCodes) {
    const std::int32_t code = g_pSaveCodes->GetCode(object);
    if (code != -1) return static_cast<std::uint32_t>(code) * 4 + kTagProvider;
  }
  return 0;
}

XQObject* XQDecodeSavePointer(std::uint32_t code) {
  switch (code & kTagMask) {
    case 0:
      return nullptr;
    case kTagLogicObject:
      return XQSaveLogicLinks::Get().FindGraphicObjectOfId(code >> 2);
    case kTagProvider:
      return g_pSaveCodes ? g_pSaveCodes->GetObject(static_cast<std::int32_t>(code >> 2)) : nullptr;
    default:
      XQ_ASSERT(false);
      return nullptr;
  }
}

void XQSetSaveCodes(XQGetSpecificSaveCodes* provider) {
  XQ_ASSERT(!g_pSaveCodes);
  g_pSaveCodes = provider;
  XQ_ASSERT(g_pSaveCodes);
}

bool XQFindSavedLogicObject(std::uint32_t id, XQLogicObject*& object) {
  return XQSaveLogicLinks::Get().FindSavedLogicObject(id, object);
}
