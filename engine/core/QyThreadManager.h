#pragma once
// The engine's thread manager.

#include <cstdint>

#include "engine/core/QyThreadManagerBase.h"

class QyThreadBase;

/// The engine's thread manager: one job processor, and the threads other
/// managers ask for. Created by its class registration (a manager
/// registration: the prototype is the working manager).
class QyThreadManager : public QyThreadManagerBase {
 public:
  /// One processor; the manager becomes the one thread manager.
  QyThreadManager();
  ~QyThreadManager() override;

  /// The thread manager; a fatal error when none exists.
  static QyThreadManager& Get();
  /// The thread manager, or null.
  static QyThreadManager* Find() { return static_cast<QyThreadManager*>(ms_pInstance); }

  /// Declares `m_uiUseExtraProcessors` (kept for editing; it has no effect).
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyThreadManager);

  /// Starts a thread that runs `thread`'s `Run` at once, keeps it with the
  /// object and writes its id to the object; `ignored` is not used. Returns
  /// 1; 0 (nothing started) for a null object or one whose thread was
  /// started and not yet stopped. The object's owner stops it
  /// (`QyThreadBase::Stop`); this manager never joins object threads.
  int StartObjectThread(QyThreadBase* thread, std::uint32_t ignored);

  /// Runs `node`'s `ProcessJob(argument)` at once while the use-threads
  /// switch is off or there are no worker processors (always, in this
  /// engine). Otherwise the job goes to the first worker without pending
  /// jobs, or, when all have some, to the next one in turn. Nothing for a
  /// null node.
  void QueueJob(QyNodeBase* node, std::uint32_t argument);
  /// `QueueJob` on the thread manager, or the job run at once without one.
  static void QueueJobOrRun(QyNodeBase* node, std::uint32_t argument);

 private:
  static QyManagerBase* ms_pInstance;

  std::uint32_t m_uiUseExtraProcessors = 0;
  std::uint32_t m_uiNextWorker = 0;
};
