/*
 * Brackets a ramp test: the constructor registers the node bases and then the ramp and
 * set-attribute classes, and the destructor empties the registry again. The frame delta and the
 * pause flag are reset at both ends.
 */
#include "tests/support/RampWorld.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampMultiPointLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyDefSetAttr.h"
#include "engine/scene/QyRampMultiPointBezier2D.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgRampRandom.h"
#include "engine/scene/QySgSetAttr.h"

RampWorld::RampWorld() {
  QyNodeBase::RegisterClass();
  QySgNode::RegisterClass();
  QyDefNode::RegisterClass();
  QyManagerBase::RegisterClass();
  QyDefRamp::RegisterClass();
  QySgRamp::RegisterClass();
  QyDefRampLinear::RegisterClass();
  QyDefRampSinWave::RegisterClass();
  QyDefRampRandom::RegisterClass();
  QySgRampRandom::RegisterClass();
  QyDefRampMultiPointLinear::RegisterClass();
  QyDefRampMultiPointBezier1D::RegisterClass();
  QyRampMultiPointBezier2D::RegisterClass();
  QyDefSetAttr::RegisterClass();
  QySgSetAttr::RegisterClass();
  // Starts with no time passing, so nothing advances by a delta left from earlier code until the
  // test sets its own.
  QyFrameState::SetFrameDelta(0.0f);
  QyApp::SetMinimised(0);
}

RampWorld::~RampWorld() {
  // Both settings are static and outlive this object, so values set by the test would otherwise
  // reach the next one.
  QyApp::SetMinimised(0);
  QyFrameState::SetFrameDelta(0.0f);
  QyClassRegistry::Destroy();
}
