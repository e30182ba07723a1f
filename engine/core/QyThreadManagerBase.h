#pragma once
// The job processors of the engine's thread manager.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyThreadWorkerProcessor.h"

/// Priority of the thread manager, the highest: it is initialised last and
/// shut down first.
inline constexpr std::int32_t QY_THREAD_MANAGER_PRIORITY = 0xFFFFFF;

/// Owns the engine's job processors. Init switches the engine to
/// single-processor mode and starts no thread, whatever the machine: the jobs
/// run on the main thread inside each processor's `Flush`. Main thread only.
class QyThreadManagerBase : public QyManagerBase {
 public:
  /// Priority 0xFFFFFF; no processors yet; the use-threads switch and the
  /// frame parities start at 0.
  QyThreadManagerBase();
  ~QyThreadManagerBase() override;

  /// Names the manager "QyThreadManager", sets the use-threads switch to 0
  /// and single-processor mode to 1; returns 1. No thread is created.
  int Init() override;
  /// The manager shutdown, then the processors are destroyed.
  void Shutdown() override;
  /// Once per frame: processor 0's job time of parity A is zeroed.
  void Update() override;

  /// Runs the extra processors' jobs and waits for them; there are none in
  /// this engine, so it returns at once.
  void WaitForJobs();

  /// Processor `index`, or null (out of range, or after shutdown).
  QyThreadWorkerProcessor* GetProcessor(std::uint32_t index) const {
    return index < m_apProcessors.size() ? m_apProcessors[index].get() : nullptr;
  }
  std::uint32_t GetProcessorCount() const { return static_cast<std::uint32_t>(m_apProcessors.size()); }

  /// 1 once Init ran: the clock then reads its counter directly.
  std::uint32_t GetSingleProcessorMode() const { return m_uiSingleProcessor; }

 protected:
  /// Makes `count` processors (the derived manager's constructor does).
  void CreateProcessors(std::uint32_t count);
  /// The worker processors that run jobs beside the main thread (none in
  /// this engine).
  std::uint32_t GetWorkerCount() const { return static_cast<std::uint32_t>(m_apExtraProcessors.size()); }
  QyThreadWorkerProcessor* GetWorker(std::uint32_t index) const {
    return index < m_apExtraProcessors.size() ? m_apExtraProcessors[index].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<QyThreadWorkerProcessor>> m_apProcessors;
  std::vector<std::unique_ptr<QyThreadWorkerProcessor>> m_apExtraProcessors;
  std::uint32_t m_uiSingleProcessor = 0;
};
