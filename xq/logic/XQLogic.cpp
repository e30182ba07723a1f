#include "xq/logic/XQLogic.h"

#include "engine/core/QyClockManager.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"

float g_logicClock = 0.0f;

XQLogic::XQLogic() {
  QyClockManager* clock = QyClockManager::Find();
  m_ptrRandomGenerator = std::make_unique<XQRandomMersenneTwister>(clock ? clock->GetTickCount() : 0u);
  XQ_ASSERT(m_ptrRandomGenerator);
}

XQLogic::~XQLogic() {
  if (XQLogicObject::ms_ptrLogic == this) {
    XQLogicObject::SetLogic(nullptr);
    XQLogicObject::SetLogicCore(nullptr);
  }
}

void XQLogic::Init() {
  XQLogicObject::SetLogicCore(m_ptrCore);
  XQLogicObject::SetLogic(this);
}

XQLogicCore* XQLogic::GetCore() const {
  XQ_ASSERT(m_ptrCore);
  return m_ptrCore;
}

void XQLogic::AdvanceClock(const float* timeStep) {
  if (!timeStep) return;
  m_lastTimeStep = *timeStep;
  g_logicClock += *timeStep;
}

std::int32_t XQLogic::GetRandomInteger(std::int32_t low, std::int32_t high) {
  return m_ptrRandomGenerator->IRandom(low, high);
}
