#include "game/frontend/ZORGetSpecificSaveCodes.h"

#include "xq/util/XQSavePointer.h"

std::int32_t ZORGetSpecificSaveCodes::GetCode(XQObject* /*object*/) {
  return -1;
}

XQObject* ZORGetSpecificSaveCodes::GetObject(std::int32_t /*code*/) {
  return nullptr;
}

void ZORGetSpecificSaveCodes::Register() {
  static ZORGetSpecificSaveCodes provider;
  static bool registered = false;
  if (registered) return;
  registered = true;
  XQSetSaveCodes(&provider);
}
