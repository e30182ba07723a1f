#include "xq/logic/XQLogicForChaptersForSetsCore.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

const XQCameraAnimationData* XQLogicForChaptersForSetsCore::FindNamedSetItem(const char* name) {
  XQ_ASSERT(name);
  if (!name) return nullptr;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // clang-format on
  return nullptr;
}

const char* XQLogicForChaptersForSetsCore::FindCameraAnimation(const XQCameraAnimationData* animData) {
  XQ_ASSERT(animData);
  return nullptr;
}
