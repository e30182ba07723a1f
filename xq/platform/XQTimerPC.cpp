/*
 * Measures pausable time as the last clock sample minus a movable start.
 */
#include "xq/platform/XQTimerPC.h"

#include "engine/core/QyClockManager.h"

XQTimerPC::XQTimerPC() : m_start(Now()), m_lastSample(m_start) {}

float XQTimerPC::Now() {
  return QyClockManager::Get().GetTime();
}

float XQTimerPC::GetTime() {
  if (m_running) m_lastSample = Now();
  return m_lastSample - m_start;
}

void XQTimerPC::Reset() {
  m_running = false;
  m_start = m_lastSample;
}

void XQTimerPC::Resume() {
  if (m_running) return;
  // With start 10, last sample 12 and clock 16.5, the start becomes 14.5 and the timer still reads
  // 2.
  m_start = Now() - m_lastSample + m_start;
  m_running = true;
}

void XQTimerPC::Pause() {
  m_running = false;
}
