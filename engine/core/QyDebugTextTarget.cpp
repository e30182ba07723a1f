/*
 * The first target registered wins and holds the place until it is destroyed.
 */
#include "engine/core/QyDebugTextTarget.h"

QyDebugTextTarget* QyDebugTextTarget::ms_pTarget = nullptr;

QyDebugTextTarget::~QyDebugTextTarget() {
  if (ms_pTarget == this) ms_pTarget = nullptr;
}

void QyDebugTextTarget::RegisterAsDebugTextTarget() {
  if (!ms_pTarget) ms_pTarget = this;
}
