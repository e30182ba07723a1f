#include "engine/core/QyMessageManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>

#include "engine/common/QyFatal.h"
#include "engine/common/QyStringArray.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"

QyManagerBase* QyMessageManager::ms_pInstance = nullptr;

namespace {

constexpr const char* kIcon = "Icons/QyLightNode.bmp";

}  // namespace

QyMessageManager::QyMessageManager() {
  SetName("QyMessageManager");
  m_BaseIn.SetOwner(this);
  m_BaseOut.SetOwner(this);
  m_Callback.SetOwner(this);
  m_apQueue.reserve(16);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyMessageManager::~QyMessageManager() {
  ClearQueue();
  while (QueueNode* node = m_pFree) {
    m_pFree = node->m_pNext;
    delete node;
  }
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyMessageManager& QyMessageManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyMessageManager::Get: there is no message manager");
  return *Find();
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyMessageManager, QyManagerBase, "QMMM", 9172)

void QyMessageManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(kIcon, kIcon);
}

int QyMessageManager::Init() {
  m_Heap.Init(HEAP_SIZE);
  QyArray<QyMessageHandlerBase*>& handlers = GetMessageHandlers();
  handlers.Add(&m_BaseIn);
  handlers.Add(&m_BaseOut);
  handlers.Add(&m_Callback);
  return 1;
}

void QyMessageManager::Shutdown() {
  QyManagerBase::Shutdown();
  // Queued messages live in the arena and hold node references: they go
  // before the arena does.
  ClearQueue();
  m_Heap.FreeArena();
}

// --- Messages ----------------------------------------------------------------------

bool QyMessageManager::IsFromHeap(const QyMessage* message) const {
  const std::uint8_t* start = m_Heap.GetArenaStart();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(message);
  return start && bytes >= start && bytes < start + m_Heap.GetArenaSize();
}

QyMessage* QyMessageManager::NewMessage() {
  static_assert(alignof(QyMessage) <= 8, "the heap hands out 8-byte aligned blocks");
  if (void* block = m_Heap.Alloc(sizeof(QyMessage))) return new (block) QyMessage;
  // The heap is full: the message comes from the general allocator instead.
  ++m_uiOverflow;
  return new QyMessage;
}

void QyMessageManager::FreeMessage(QyMessage* message) {
  if (!message) return;
  message->Reset();
  if (IsFromHeap(message)) {
    message->~QyMessage();
    m_Heap.Free(message);
  } else {
    --m_uiOverflow;
    delete message;
  }
}

float QyMessageManager::Now() {
  QyClockManager* clock = QyClockManager::Find();
  if (!clock) return 0.0f;
  return static_cast<float>(clock->GetWholeSeconds()) + clock->GetFraction();
}

void QyMessageManager::SendMessage(const QyMessage& message) {
  if (QyNodeBase* target = message.GetTarget()) {
    target->HandleMessage(message);
  } else if (QyMessageHandlerBase* handler = message.GetHandler()) {
    handler->Handle(message);
  }
}

void QyMessageManager::PostMessage(QyMessage* message) {
  if (!message) return;
  const float due = message->GetDueTime();
  const bool atOnce = message->GetDueOffset() < 0.0f || Now() >= due;

  if (!atOnce) {
    std::uint32_t expected = 0;
    while (!m_uiLock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
      expected = 0;
      std::this_thread::yield();
    }
    QueueNode* node = m_pFree;
    if (node) {
      m_pFree = node->m_pNext;
    } else {
      node = new QueueNode;
    }
    node->m_pMessage = message;
    // A due time that is not a number compares with nothing: it is due at
    // once, as the earliest possible time.
    node->m_fDueTime = std::isnan(due) ? -std::numeric_limits<float>::infinity() : due;
    node->m_uPostOrder = m_uPosted++;
    node->m_pPrev = nullptr;
    node->m_pNext = m_pUsed;
    if (m_pUsed) m_pUsed->m_pPrev = node;
    m_pUsed = node;
    m_apQueue.push_back(node);
    std::push_heap(m_apQueue.begin(), m_apQueue.end(), &IsDeliveredAfter);
    m_uiLock.store(0, std::memory_order_release);
    return;
  }

  // Delivered after the lock was given up (it is not held here at all), so a
  // handler may post again.
  SendMessage(*message);
  FreeMessage(message);
}

QyMessage* QyMessageManager::PopEarliest() {
  std::pop_heap(m_apQueue.begin(), m_apQueue.end(), &IsDeliveredAfter);
  QueueNode* node = m_apQueue.back();
  m_apQueue.pop_back();
  if (node->m_pPrev) {
    node->m_pPrev->m_pNext = node->m_pNext;
  } else {
    m_pUsed = node->m_pNext;
  }
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  QyMessage* message = node->m_pMessage;
  node->m_pMessage = nullptr;
  node->m_pPrev = nullptr;
  node->m_pNext = m_pFree;
  m_pFree = node;
  return message;
}

void QyMessageManager::DispatchDue() {
  while (!m_apQueue.empty()) {
    if (Now() < m_apQueue.front()->m_fDueTime) return;
    QyMessage* message = PopEarliest();
    QyNodeBase* condition = message->GetCondition();
    if (!condition || condition->CanReceiveMessage(*message) == 1) SendMessage(*message);
    FreeMessage(message);
  }
}

void QyMessageManager::ClearQueue() {
  while (!m_apQueue.empty() && m_apQueue.front()->m_pMessage) FreeMessage(PopEarliest());
}

int QyMessageManager::Reset() {
  ClearQueue();
  return 1;
}

// --- Module functions ---------------------------------------------------------------------

void QySendMessage(const QyMessage& message) {
  if (QyMessageManager* manager = QyMessageManager::Find()) manager->SendMessage(message);
}

QyMessageHandlerBase* QyFindMessageHandler(const QyString& name, std::uint32_t* index) {
  std::uint32_t count = 0;
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyMessageHandlerBase* handler : manager->GetMessageHandlers()) {
      if (handler && handler->GetName().Equals(name)) {
        if (index) *index = count;
        return handler;
      }
      ++count;
    }
  }
  return nullptr;
}

void QyListMessageHandlers(QyStringArray& names) {
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyMessageHandlerBase* handler : manager->GetMessageHandlers()) {
      if (handler) names.Add(handler->GetName());
    }
  }
}
