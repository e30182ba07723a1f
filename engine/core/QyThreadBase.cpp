#include "engine/core/QyThreadBase.h"

#include "engine/core/QyNodeBase.h"

QyThreadBase::QyThreadBase() = default;

QyThreadBase::~QyThreadBase() {
  Stop();
}

void QyThreadBase::Run() {
  if (m_pOwner) m_pOwner->ProcessJob(m_uiArgument);
}

void QyThreadBase::Stop() {
  m_uiRun.store(0);
  if (!m_Thread.joinable()) return;
  if (m_Thread.get_id() == std::this_thread::get_id()) {
    // A body cannot wait for itself; it ends on its own.
    m_Thread.detach();
  } else {
    m_Thread.join();
  }
}
