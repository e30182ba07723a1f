#pragma once

#include "game/interface/ZORInteractable.h"

// Helpers the interaction tests share.
namespace ZORInteractTestHelpers {

// Defined once per translation unit (const, so internal linkage), beside the
// "door" and "lamp" literals of the tests that include it, so the tests'
// pointer comparisons hold as they did with a definition per file.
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
