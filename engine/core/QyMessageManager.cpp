/*
 * Delivers node messages at once or when their time comes. NewMessage takes storage from a fixed
 * arena, or from pool chunks once that is full; PostMessage takes the message over and either
 * sends and frees it or queues it; DispatchDue later pops, sends and frees what is due. The queue
 * is a binary heap of 64-bit keys with the due time above the posting order, so messages with
 * equal times go out in the order they were posted.
 */
#include "engine/core/QyMessageManager.h"

#include <algorithm>
#include <bit>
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

constexpr const char* kMessageManagerIcon = "Icons/QyLightNode.bmp";

}  // namespace

QyMessageManager::QyMessageManager() {
  SetName("QyMessageManager");
  m_BaseIn.SetOwner(this);
  m_BaseOut.SetOwner(this);
  m_Callback.SetOwner(this);
  m_aQueue.reserve(16);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyMessageManager::~QyMessageManager() {
  // Queued messages hold node references, which would otherwise stay taken.
  ClearQueue();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyMessageManager& QyMessageManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyMessageManager::Get: there is no message manager");
  return *Find();
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyMessageManager, QyManagerBase, "QMMM", 9172)

void QyMessageManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(kMessageManagerIcon, kMessageManagerIcon);
}

int QyMessageManager::Init() {
  m_Heap.Init(HEAP_SIZE);
  QyArray<QyMessageHandlerBase*>& handlers = GetMessageHandlers();
  // The order of these calls matters: QyFindMessageHandler counts handlers in list order, and that
  // count is the handler index.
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
  FreePoolChunks();
}

// --- Messages ----------------------------------------------------------------------

bool QyMessageManager::IsFromHeap(const QyMessage* message) const {
  const std::uint8_t* start = m_Heap.GetArenaStart();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(message);
  // The end is exclusive, and a null arena start means that no message belongs to the heap.
  return start && bytes >= start && bytes < start + m_Heap.GetArenaSize();
}

// Reuses freed blocks first, then carves new ones from the current chunk. Chunks are held by
// pointer, so blocks already handed out stay in place when the vector grows.
void* QyMessageManager::AllocPoolBlock() {
  if (PoolBlock* block = m_pPoolFree) {
    m_pPoolFree = block->m_pNext;
    return block;
  }
  // The next chunk may already exist, because FreePoolBlock rewinds to chunk 0 without releasing
  // any. Only when the index reaches the end of the vector is a new one allocated.
  if (m_uiPoolChunk < m_aPoolChunks.size() && m_uiPoolCarved == POOL_CHUNK) {
    ++m_uiPoolChunk;
    m_uiPoolCarved = 0;
  }
  if (m_uiPoolChunk == m_aPoolChunks.size()) {
    m_aPoolChunks.push_back(std::make_unique_for_overwrite<std::byte[]>(sizeof(QyMessage) * POOL_CHUNK));
    m_uiPoolCarved = 0;
  }
  return m_aPoolChunks[m_uiPoolChunk].get() + sizeof(QyMessage) * m_uiPoolCarved++;
}

// The link is written into the block itself, so the message must have been destroyed before.
void QyMessageManager::FreePoolBlock(void* block) {
  auto* freed = static_cast<PoolBlock*>(block);
  freed->m_pNext = m_pPoolFree;
  m_pPoolFree = freed;
  if (--m_uiOverflow == 0) {
    // Every block is back: carve from the start again.
    m_pPoolFree = nullptr;
    m_uiPoolChunk = 0;
    m_uiPoolCarved = 0;
  }
}

void QyMessageManager::FreePoolChunks() {
  // Blocks still in use point into the chunks, so the chunks stay until the last one is back.
  if (m_uiOverflow != 0) return;
  m_aPoolChunks.clear();
  m_pPoolFree = nullptr;
  m_uiPoolChunk = 0;
  m_uiPoolCarved = 0;
}

QyMessage* QyMessageManager::NewMessage() {
  static_assert(alignof(QyMessage) <= 8, "the heap hands out 8-byte aligned blocks");
  if (void* block = m_Heap.Alloc(sizeof(QyMessage))) return new (block) QyMessage;
  // The heap is full: the message comes from the pool instead.
  void* block = AllocPoolBlock();
  // Counts pool messages in use; FreePoolBlock takes each one off again.
  ++m_uiOverflow;
  return new (block) QyMessage;
}

// Accepts only messages from NewMessage: anything outside the arena is treated as a pool block and
// lowers the pool's count.
void QyMessageManager::FreeMessage(QyMessage* message) {
  if (!message) return;
  message->Reset();
  message->~QyMessage();
  if (IsFromHeap(message)) {
    m_Heap.Free(message);
  } else {
    FreePoolBlock(message);
  }
}

// Without a clock the time stays 0, so messages with a later due time wait. Float precision falls
// as time grows: from 131072 seconds on, steps are 1/64 second.
float QyMessageManager::Now() {
  QyClockManager* clock = QyClockManager::Find();
  if (!clock) return 0.0f;
  return static_cast<float>(clock->GetWholeSeconds()) + clock->GetFraction();
}

// A target takes precedence and receives the message itself; the handler is called directly only
// when there is none. The caller keeps the message.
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
  // A negative offset wins over the due seconds: 100 seconds with offset -1 is sent now, while 10
  // seconds with offset 2.5 waits for 12.5.
  const bool atOnce = message->GetDueOffset() < 0.0f || Now() >= due;

  if (!atOnce) {
    std::uint32_t expected = 0;
    while (!m_uiLock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
      // A failed exchange stores the lock's current value here. Left at 1, the next try would swap
      // 1 for 1 and seem to take a lock that another thread holds.
      expected = 0;
      std::this_thread::yield();
    }
    // A due time that is not a number compares with nothing: it is due at
    // once, as the earliest possible time.
    const float key = std::isnan(due) ? -std::numeric_limits<float>::infinity() : due;
    // Wrapping to 0 would put new messages ahead of older ones with the same due time.
    if (m_uiNextPostOrder == std::numeric_limits<std::uint32_t>::max()) RenumberPostOrders();
    m_aQueue.push_back(QueueRecord{MakeKey(key, m_uiNextPostOrder++), message});
    std::push_heap(m_aQueue.begin(), m_aQueue.end(), DeliveredAfter{});
    m_uiLock.store(0, std::memory_order_release);
    return;
  }

  // Delivered after the lock was given up (it is not held here at all), so a
  // handler may post again.
  SendMessage(*message);
  FreeMessage(message);
}

// Makes float order match unsigned integer order. 1.0 has the bits 0x3F800000 and becomes
// 0xBF800000; -1.0 has 0xBF800000 and becomes the smaller 0x407FFFFF.
std::uint64_t QyMessageManager::MakeKey(float due, std::uint32_t order) {
  // 0 and -0 are the same time.
  if (due == 0.0f) due = 0.0f;
  // Positive floats order as their bits with the sign bit set; negative ones
  // as their bits inverted.
  std::uint32_t bits = std::bit_cast<std::uint32_t>(due);
  bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
  return (static_cast<std::uint64_t>(bits) << 32) | order;
}

// Undoes MakeKey and drops the posting order: 0xBF800000 gives 1.0 again, and 0x407FFFFF gives
// -1.0.
float QyMessageManager::DueTimeOf(std::uint64_t key) {
  const auto bits = static_cast<std::uint32_t>(key >> 32);
  return std::bit_cast<float>((bits & 0x80000000u) ? (bits & 0x7FFFFFFFu) : ~bits);
}

// Gives the queued records the orders 0, 1, 2 and so on in delivery order, so ties keep their
// sequence. PostMessage calls it with the lock held.
void QyMessageManager::RenumberPostOrders() {
  // Sorted by key, the records are a valid heap again.
  std::sort(m_aQueue.begin(), m_aQueue.end(),
            [](const QueueRecord& a, const QueueRecord& b) { return a.m_uKey < b.m_uKey; });
  std::uint32_t order = 0;
  for (QueueRecord& record : m_aQueue) record.m_uKey = (record.m_uKey & 0xFFFFFFFF00000000u) | order++;
  m_uiNextPostOrder = order;
}

// The queue must not be empty. The caller takes over the message and has to free it.
QyMessage* QyMessageManager::PopEarliest() {
  std::pop_heap(m_aQueue.begin(), m_aQueue.end(), DeliveredAfter{});
  QyMessage* message = m_aQueue.back().m_pMessage;
  m_aQueue.pop_back();
  // The messages lie wherever they were allocated: start fetching the next
  // one, and the two candidates for the one after it, while this one is
  // delivered.
  const std::size_t ahead = std::min<std::size_t>(m_aQueue.size(), 3);
  for (std::size_t i = 0; i < ahead; ++i) __builtin_prefetch(m_aQueue[i].m_pMessage);
  return message;
}

void QyMessageManager::DispatchDue() {
  while (!m_aQueue.empty()) {
    // Time and queue front are read anew each round, so a message queued by a handler is delivered
    // in this same call if it has come due.
    if (Now() < DueTimeOf(m_aQueue.front().m_uKey)) return;
    QyMessage* message = PopEarliest();
    QyNodeBase* condition = message->GetCondition();
    // A message its condition node refuses is freed below without delivery, not kept for another
    // try.
    if (!condition || condition->CanReceiveMessage(*message) == 1) SendMessage(*message);
    FreeMessage(message);
  }
}

// Frees the messages without delivering them.
void QyMessageManager::ClearQueue() {
  while (!m_aQueue.empty()) FreeMessage(PopEarliest());
}

int QyMessageManager::Reset() {
  ClearQueue();
  return 1;
}

// --- Module functions ---------------------------------------------------------------------

void QySendMessage(const QyMessage& message) {
  if (QyMessageManager* manager = QyMessageManager::Find()) manager->SendMessage(message);
}

// The index runs on across managers: if the first has three handlers, the second's first one is 3.
// It depends on the managers' order, and a miss leaves the caller's variable unchanged.
QyMessageHandlerBase* QyFindMessageHandler(const QyString& name, std::uint32_t* index) {
  std::uint32_t count = 0;
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyMessageHandlerBase* handler : manager->GetMessageHandlers()) {
      if (handler && handler->GetName().Equals(name)) {
        if (index) *index = count;
        return handler;
      }
      // Null entries are counted too, so they still take up an index.
      ++count;
    }
  }
  return nullptr;
}

// Null entries are left out here, so a name's position equals its handler index only when there
// are none before it.
void QyListMessageHandlers(QyStringArray& names) {
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyMessageHandlerBase* handler : manager->GetMessageHandlers()) {
      if (handler) names.Add(handler->GetName());
    }
  }
}
