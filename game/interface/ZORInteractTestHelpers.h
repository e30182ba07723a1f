#pragma once

#include "game/interface/ZORInteractable.h"

// Helpers the interaction tests share.
namespace ZORInteractTestHelpers {

// Each test file has its own copy (const, so internal linkage), so these
// point at the same text as the file's own "door" and "lamp" literals and
// the tests' pointer comparisons hold as they do with a definition per file.
const char* const kDoor = "door";
const char* const kLamp = "lamp";

// A record of the object of this name in its state of the same name.
inline ZORInteractable Spot(const char* name) {
  ZORInteractable record;
  record.m_objectName = name;
  record.m_stateName = name;
  return record;
}

}  // namespace ZORInteractTestHelpers
