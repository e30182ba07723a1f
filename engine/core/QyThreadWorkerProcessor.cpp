/*
 * Moves jobs through two buffers that swap roles at every flush, so filling one never disturbs the
 * one being run. The pending count links the two sides: Flush sets it from the buffer about to
 * become runnable, and Run zeroes it when that buffer is done. Run serves both modes, making one
 * pass when the run flag is 0 and looping until the flag drops otherwise.
 */
#include "engine/core/QyThreadWorkerProcessor.h"

#include <cstdio>
#include <thread>

#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyNodeBase.h"

std::atomic<std::uint32_t> QyThreadWorkerProcessor::ms_uiUseThreads{0};
std::atomic<std::uint32_t> QyThreadWorkerProcessor::ms_uiParityA{0};
std::atomic<std::uint32_t> QyThreadWorkerProcessor::ms_uiParityB{0};

namespace {

float Now() {
  QyClockManager* clock = QyClockManager::Find();
  // Without a clock both readings are 0, so jobs still run and their measured time is 0.
  return clock ? clock->GetTime() : 0.0f;
}

}  // namespace

QyThreadWorkerProcessor::QyThreadWorkerProcessor() {
  SetRunFlag(ms_uiUseThreads.load());
  SetStoppedFlag(ms_uiUseThreads.load() == 0 ? 1 : 0);
}

void QyThreadWorkerProcessor::ResetParities() {
  ms_uiParityA.store(0);
  ms_uiParityB.store(0);
}

bool QyThreadWorkerProcessor::QueueJob(QyNodeBase* object, std::uint32_t argument) {
  std::uint32_t expected = 0;
  while (!m_uiLock.compare_exchange_weak(expected, 1)) {
    // A failed exchange writes the current value, 1, into expected; without this reset the next
    // try would match a held lock and enter.
    expected = 0;
    std::this_thread::yield();
  }
  const std::uint32_t fill = m_uiFillIndex.load() & 1u;
  const std::uint32_t count = m_auiCount[fill].load();
  const bool accepted = count < MAX_JOBS;
  if (accepted) {
    // The slot is filled before the count grows, so a counted job is complete.
    m_aJobs[fill][count] = Job{object, argument};
    m_auiCount[fill].store(count + 1);
  }
  m_uiLock.store(0);
  if (!accepted) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "QyThreadWorkerProcessor::QueueJob: more than %u jobs in one frame; job refused\n",
                  static_cast<unsigned>(MAX_JOBS));
    QyDebugLine(text);
  }
  return accepted;
}

void QyThreadWorkerProcessor::Run() {
  do {
    if (m_uiPending.load() != 0) {
      const float start = Now();
      const std::uint32_t run = m_uiRunIndex.load() & 1u;
      // The count is read again at every step.
      for (std::uint32_t j = 0; j < m_auiCount[run].load() && j < MAX_JOBS; ++j) {
        const Job job = m_aJobs[run][j];
        if (job.m_pObject) job.m_pObject->ProcessJob(job.m_uiArgument);
      }
      const std::uint32_t parity = ms_uiParityB.load();
      SetJobTime(parity, GetJobTime(parity) + (Now() - start));
      // Emptied before pending drops, since Flush takes pending 0 as leave to reuse this buffer
      // for filling.
      m_auiCount[run].store(0);
      m_uiPending.store(0);
    }
    if (GetRunFlag() != 0) std::this_thread::yield();
  } while (GetRunFlag() != 0);
  SetStoppedFlag(1);
}

void QyThreadWorkerProcessor::Flush() {
  m_uiLock.store(1);
  if (ms_uiUseThreads.load() == 0) Run();
  // Waits for a worker thread; never loops when the jobs ran here.
  while (m_uiPending.load() != 0) std::this_thread::yield();
  m_uiLock.store(0);
  // Toggled after Run, so the job time lands in the slot of the frame that is ending.
  ms_uiParityA.fetch_xor(1);
  ms_uiParityB.fetch_xor(1);
  m_uiRunIndex.fetch_xor(1);
  m_uiFillIndex.fetch_xor(1);
  // Two jobs queued at the start sit in buffer 0. The first flush makes the run index 0 and
  // pending 2; the second runs them.
  m_uiPending.store(m_auiCount[m_uiRunIndex.load() & 1u].load());
}

void QyThreadWorkerProcessor::ClearJobs() {
  m_uiLock.store(1);
  m_auiCount[0].store(0);
  m_auiCount[1].store(0);
  m_uiPending.store(0);
  m_uiLock.store(0);
}

std::uint32_t QyThreadWorkerProcessor::SetStateAndWait(QyThreadBase& thread, std::uint32_t state) {
  thread.SetRequestedState(state);
  while (thread.GetReportedState() != thread.GetRequestedState()) std::this_thread::yield();
  return state;
}
