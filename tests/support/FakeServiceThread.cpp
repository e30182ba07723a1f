/*
 * Polls for requested states and echoes each change back as the reported state, noting the
 * answering thread, until the run flag drops to zero.
 */
#include "tests/support/FakeServiceThread.h"

#include <thread>

void FakeServiceThread::Run() {
  while (GetRunFlag() != 0) {
    const std::uint32_t requested = GetRequestedState();
    if (requested != GetReportedState()) {
      {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_auiAnswered.push_back(requested);
        m_aThreads.push_back(std::this_thread::get_id());
      }
      // Reported only after the answer is recorded, so a test that waits for this state then finds
      // it in Answered.
      SetReportedState(requested);
    }
    std::this_thread::yield();
  }
  SetStoppedFlag(1);
}

std::vector<std::uint32_t> FakeServiceThread::Answered() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_auiAnswered;
}

bool FakeServiceThread::AnsweredOnlyFromOtherThreads(std::thread::id caller) const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (std::thread::id id : m_aThreads) {
    if (id == caller) return false;
  }
  return true;
}
