/*
 * Sorts native script calls by id: one in 0x2000..0x2FFF is looked up in this level's own table,
 * and one outside that range goes on to XQLogicObject. HasScriptFunction makes the same choice
 * without running anything. The constructor leaves the typed part to CreateTypedObject, which
 * picks it by type and hands it this object as owner.
 */
#include "xq/logic/XQLogicForChaptersObject.h"

#include <cstring>

#include "xq/logic/XQLogicForChaptersObjectNoPosition.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStrLen.h"

XQLogicForChaptersObject::XQLogicForChaptersObject(XQProcess* ptrOwnerProcess, const char* name)
    : XQLogicObject(ptrOwnerProcess, name) {}

void XQLogicForChaptersObject::CreateTypedObject(std::int32_t type) {
  m_type = type;
  switch (type) {
    case 0:
    case 1:
    case 2:
      SetTypedObject(new XQLogicForChaptersObjectNoPosition(this));
      break;
    case XQ_LFC_TYPE_SCENE_MANAGER:
      SetTypedObject(new XQLogicForChaptersObjectSceneManager(this));
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Object type %d not handled in XQLogicForChapters", type);
      break;
  }
  XQ_ASSERT(m_ptrTypedLogicObject);
}

bool XQLogicForChaptersObject::HasScriptFunction(std::int32_t id) const {
  const std::int32_t index = GetFunctionIndex(id, 0x2000, 0x2FFF);
  if (index == -1) return XQLogicObject::HasScriptFunction(id);
  // Row 21 (0x2015) is the last; 0x2016 gives 22 and fails the size test, which comes first
  // because it guards the table read. Placeholder rows such as 0x2008 count as absent.
  return index < ms_functionTableXQLogicForChaptersObjectSize &&
         ms_functionTableXQLogicForChaptersObject[static_cast<std::size_t>(index)] !=
             &NotImplementedScriptFunction;
}

int XQLogicForChaptersObject::CallScriptFunction() {
  const std::int32_t id = GetOwnerProcess()->GetPendingFunction();
  const std::int32_t actualFunctionIndex = GetFunctionIndex(id, 0x2000, 0x2FFF);
  if (actualFunctionIndex == -1) return XQLogicObject::CallScriptFunction();
  XQ_ASSERT(actualFunctionIndex < ms_functionTableXQLogicForChaptersObjectSize);
  // The fatal reporter may return, so the range is tested again before the table is indexed.
  if (actualFunctionIndex >= ms_functionTableXQLogicForChaptersObjectSize) return 0;
  return RunScriptFunction(
      ms_functionTableXQLogicForChaptersObject[static_cast<std::size_t>(actualFunctionIndex)]);
}

void XQLogicForChaptersObject::Park() {
  XQLogicObject::Park();
}

std::int32_t XQLogicForChaptersObject::IsInterruptible() {
  return 1;
}

void XQLogicForChaptersObject::ResolvePlayerParameter(const char* inParam, const char*& outName) {
  // Null is tested before the first character is read. outName receives a pointer and no copy, so
  // it is valid only as long as the text behind it.
  if (!inParam || inParam[0] == '\0') {
    outName = "player";
    return;
  }
  // clang-format off
  XQ_ASSERT(strlen( inParam ) < XQ_STRLEN_MEDIUM);
  // clang-format on
  outName = inParam;
}
