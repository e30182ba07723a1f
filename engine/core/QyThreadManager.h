#pragma once
// The engine's thread manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the thread manager, the highest: it is initialised last and
/// shut down first.
inline constexpr std::int32_t QY_THREAD_MANAGER_PRIORITY = 0xFFFFFF;

/// Owns the engine's job processors and the threads other managers ask for.
/// The engine runs its jobs on the main thread: Init switches to
/// single-processor mode and starts no thread. Jobs are not kept yet.
class QyThreadManager : public QyManagerBase {
 public:
  QyThreadManager();
  ~QyThreadManager() override;

  /// The thread manager; a fatal error when none exists.
  static QyThreadManager& Get();
  /// The thread manager, or null.
  static QyThreadManager* Find() { return ms_pInstance; }

  /// Names the manager "QyThreadManager" and sets single-processor mode; returns 1.
  int Init() override;

  /// 1 once Init ran: the clock then reads its counter directly.
  std::uint32_t GetSingleProcessorMode() const { return m_uiSingleProcessor; }

 private:
  static QyThreadManager* ms_pInstance;

  std::uint32_t m_uiSingleProcessor = 0;
};
