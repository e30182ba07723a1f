#include "xq/util/XQSavePointer.h"

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQGetSpecificSaveCodes.h"

namespace {

XQGetSpecificSaveCodes* g_pSaveCodes = nullptr;

constexpr std::uint32_t kTagMask = 3;
constexpr std::uint32_t kTagLogicObject = 1;
constexpr std::uint32_t kTagProvider = 2;

bool IsProcessId(XQLogicCore& core, std::uint32_t id) {
  if (id < core.GetNumCompulsoryProcesses()) return true;
  std::int32_t first = 0;
  std::int32_t last = -1;
  core.GetGameObjectIdRange(first, last);
  return first >= 0 && last >= first && id >= static_cast<std::uint32_t>(first) &&
         id <= static_cast<std::uint32_t>(last);
}

}  // namespace

std::uint32_t XQEncodeSavePointer(XQObject* object) {
  if (!object) return 0;
  const std::int32_t id =
      XQLogicForChaptersForSetsObject::GetLogicCore()->FindLogicObjectIdOfGraphicObject(object);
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
    case kTagLogicObject: {
      XQLogicObject* found = nullptr;
      if (!XQFindSavedLogicObject(code >> 2, found)) return nullptr;
      auto* positioned = dynamic_cast<XQLogicForChaptersForSetsObject*>(found);
      if (!positioned || !positioned->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) return nullptr;
      return positioned->GetGraphicsObject();
    }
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
  object = nullptr;
  XQLogicCore* core = XQLogicCore::GetLogicModule()->GetCore();
  if (!core || !IsProcessId(*core, id)) return false;
  object = core->GetLogicObjectById(id);
  return true;
}
