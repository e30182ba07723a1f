#pragma once
// The running logic's clock, as the logic objects and their script functions read it.

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicObject.h"

/// The clock of the running logic.
inline float XQCurrentLogicClock() {
  return XQLogicObject::GetLogic()->GetLogicClock();
}
