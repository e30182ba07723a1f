/*
 * Logs lifecycle calls under the manager's label, so several managers sharing one log show their
 * relative order.
 */
#include "tests/support/RecordingManager.h"

#include <utility>

RecordingManager::RecordingManager(std::string label, std::int32_t priority, std::vector<std::string>* log)
    : m_strLabel(std::move(label)), m_pLog(log) {
  SetPriority(priority);
}

int RecordingManager::Init() {
  Log("Init");
  SetName(m_strLabel.c_str());
  // The flag lets any priority be requested, 0 included.
  if (m_bSetPriorityInInit) SetPriority(m_iPriorityInInit);
  return m_iInitResult;
}

int RecordingManager::PostInit() {
  Log("PostInit");
  return 1;
}

void RecordingManager::Update() {
  Log("Update");
}
void RecordingManager::PostUpdate() {
  Log("PostUpdate");
}
void RecordingManager::DebugRender() {
  Log("DebugRender");
}

void RecordingManager::PreShutdown() {
  Log("PreShutdown");
  // Logged before the base call, so the entry precedes whatever the base class does.
  QyManagerBase::PreShutdown();
}

void RecordingManager::Shutdown() {
  Log("Shutdown");
  QyManagerBase::Shutdown();
}
