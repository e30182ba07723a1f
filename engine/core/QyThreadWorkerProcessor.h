#pragma once
// A job processor: double-buffered jobs run one frame after they were queued.

#include <atomic>
#include <cstdint>

#include "engine/core/QyThreadBase.h"

class QyNodeBase;

/// Runs jobs {object, argument}: running one calls the object's
/// `QyNodeBase::ProcessJob` (argument). Jobs are queued into the fill buffer
/// during a frame; `Flush`, at the end of every frame, runs the run buffer
/// (the jobs queued during the previous frame) and swaps the buffers, so the
/// jobs queued during frame N run at the flush that ends frame N + 1.
///
/// The processor could run on a worker thread of its own; the engine never
/// starts one (the use-threads switch is 0), so the jobs run on the calling
/// thread inside `Flush`. Its run flag is the use-threads switch (0) and its
/// stopped flag the switch's negation (1).
///
/// Threads: the shared words are atomic and a lock word serialises
/// `QueueJob`, `Flush` and `ClearJobs`; in this engine all of them, and the
/// jobs, run on the main thread.
class QyThreadWorkerProcessor : public QyThreadBase {
 public:
  /// Jobs one buffer holds: at most this many may be queued between two flushes.
  static constexpr std::uint32_t MAX_JOBS = 128;

  /// One queued job. The object is not counted: it must outlive the flush
  /// that runs the job (or a `ClearJobs` that drops it).
  struct Job {
    QyNodeBase* m_pObject = nullptr;
    std::uint32_t m_uiArgument = 0;
  };

  QyThreadWorkerProcessor();

  /// Queues a job into the fill buffer. A job beyond `MAX_JOBS` in one frame
  /// is refused (false) with a report on the debug output; nothing is written
  /// past the buffer.
  bool QueueJob(QyNodeBase* object, std::uint32_t argument);
  /// Runs the jobs queued before the previous flush, then swaps the buffers
  /// and toggles both frame parities.
  void Flush();
  /// Drops every queued job, in both buffers.
  void ClearJobs();
  /// The processor's body: runs the pending jobs of the run buffer once
  /// (timing them into the job time of parity B), again while the run flag
  /// is set; then sets the stopped flag.
  void Run() override;

  /// Requests state `state` of the thread that runs `thread` and waits (yielding)
  /// until the thread reports it. Returns the state. The thread's body must
  /// answer by setting the reported state.
  static std::uint32_t SetStateAndWait(QyThreadBase& thread, std::uint32_t state);

  /// Jobs waiting in the run buffer.
  std::uint32_t GetPending() const { return m_uiPending.load(); }
  /// Jobs in a buffer (0 or 1).
  std::uint32_t GetJobCount(std::uint32_t buffer) const { return m_auiCount[buffer & 1u].load(); }
  std::uint32_t GetRunIndex() const { return m_uiRunIndex.load(); }
  std::uint32_t GetFillIndex() const { return m_uiFillIndex.load(); }

  /// The use-threads switch: 0 in this engine (jobs run inside `Flush`).
  static std::uint32_t GetUseThreads() { return ms_uiUseThreads.load(); }
  static void SetUseThreads(std::uint32_t useThreads) { ms_uiUseThreads.store(useThreads); }
  /// The two frame parities (0 or 1), toggled together by every flush.
  static std::uint32_t GetParityA() { return ms_uiParityA.load(); }
  static std::uint32_t GetParityB() { return ms_uiParityB.load(); }
  /// Sets both parities to 0 (a new run of the engine).
  static void ResetParities();

 private:
  Job m_aJobs[2][MAX_JOBS];
  std::atomic<std::uint32_t> m_auiCount[2] = {0, 0};
  std::atomic<std::uint32_t> m_uiRunIndex{1};
  std::atomic<std::uint32_t> m_uiFillIndex{0};
  std::atomic<std::uint32_t> m_uiLock{0};
  std::atomic<std::uint32_t> m_uiPending{0};

  static std::atomic<std::uint32_t> ms_uiUseThreads;
  static std::atomic<std::uint32_t> ms_uiParityA;
  static std::atomic<std::uint32_t> ms_uiParityB;
};
