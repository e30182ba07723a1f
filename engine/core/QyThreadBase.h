#pragma once
// A thread body: the object an operating-system thread runs, with the flags
// through which its owner steers it.

#include <atomic>
#include <cstdint>
#include <thread>

class QyNodeBase;

/// The body of a thread and its control words. `Run` is the thread body; the
/// default runs one job: the owner's `ProcessJob` with the stored argument.
///
/// Control words, each read and written atomically: the run flag (1 at
/// construction; the body runs while it is set), the stopped flag (set by the
/// body when it ends), and a requested and a reported state through which an
/// owner and its thread agree on a state (`QyThreadWorkerProcessor::SetStateAndWait`).
///
/// A thread started for the object (`QyThreadManager::StartObjectThread`) is
/// kept with it. Its owner clears the run flag and joins it (`Stop`) before
/// it frees what the thread uses and before the object is destroyed; the
/// thread manager never joins object threads. As a last resort the
/// destructor stops a thread still running, so that no joinable thread is
/// ever destroyed; by then a derived body is already gone, so owners must
/// not rely on it.
class QyThreadBase {
 public:
  /// No thread, no owner, argument 0; run flag 1, the other control words 0.
  QyThreadBase();
  virtual ~QyThreadBase();
  QyThreadBase(const QyThreadBase&) = delete;
  QyThreadBase& operator=(const QyThreadBase&) = delete;

  /// The thread body; by default the owner's `ProcessJob` (argument), when
  /// an owner is set.
  virtual void Run();

  /// Clears the run flag and, when a thread was started for the object,
  /// waits for it to end. Call it from the owner's thread.
  void Stop();
  /// True while a started thread has not been joined.
  bool HasThread() const { return m_Thread.joinable(); }

  /// Seconds spent running jobs, per frame parity (0 or 1). The thread adds
  /// to it while its owner reads and resets it: each word is atomic.
  float GetJobTime(std::uint32_t parity) const { return m_afJobTime[parity & 1u].load(); }
  void SetJobTime(std::uint32_t parity, float seconds) { m_afJobTime[parity & 1u].store(seconds); }

  std::uint32_t GetRunFlag() const { return m_uiRun.load(); }
  void SetRunFlag(std::uint32_t run) { m_uiRun.store(run); }
  std::uint32_t GetStoppedFlag() const { return m_uiStopped.load(); }
  void SetStoppedFlag(std::uint32_t stopped) { m_uiStopped.store(stopped); }
  std::uint32_t GetRequestedState() const { return m_uiRequestedState.load(); }
  void SetRequestedState(std::uint32_t state) { m_uiRequestedState.store(state); }
  std::uint32_t GetReportedState() const { return m_uiReportedState.load(); }
  void SetReportedState(std::uint32_t state) { m_uiReportedState.store(state); }

  /// The id of the thread started for the object; 0 before one is started.
  std::uint32_t GetThreadId() const { return m_uiThreadId.load(); }

  /// The job the default body runs.
  void SetJob(QyNodeBase* owner, std::uint32_t argument) {
    m_pOwner = owner;
    m_uiArgument = argument;
  }
  QyNodeBase* GetOwner() const { return m_pOwner; }
  std::uint32_t GetArgument() const { return m_uiArgument; }

 private:
  friend class QyThreadManager;  // starts the thread

  std::atomic<float> m_afJobTime[2] = {0.0f, 0.0f};
  std::atomic<std::uint32_t> m_uiRun{1};
  std::atomic<std::uint32_t> m_uiStopped{0};
  std::atomic<std::uint32_t> m_uiRequestedState{0};
  std::atomic<std::uint32_t> m_uiReportedState{0};
  std::atomic<std::uint32_t> m_uiThreadId{0};
  QyNodeBase* m_pOwner = nullptr;
  std::uint32_t m_uiArgument = 0;
  std::thread m_Thread;
};
