#pragma once
// Delivers node messages at once or at their due time, and owns the
// built-in message handlers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyHeap.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageBaseCallbackHandler.h"
#include "engine/core/QyMessageBaseInHandler.h"
#include "engine/core/QyMessageBaseOutHandler.h"

class QyStringArray;

/// The message manager: delivers messages at once (`SendMessage`) or from a
/// queue ordered by due time (`PostMessage`, `DispatchDue` once per frame),
/// and carries the handlers "BASEIN", "BASEOUT" and "CALLBACK". Created by
/// its class registration (a manager registration: the prototype is the
/// working manager).
///
/// Due times are compared with the clock manager's whole seconds plus
/// fraction (0 without a clock manager); a message is due when that time is
/// at least float(due seconds + due offset); a negative offset means at once.
///
/// Posted messages come from `NewMessage`: from the 10,240-byte message heap,
/// or, when the heap is full, from the manager's message pool (fixed-size
/// blocks carved from chunks of `POOL_CHUNK` messages taken from the general
/// allocator), and each goes back where it came from. A posted message is
/// never dropped for want of room.
///
/// Threads: messages are sent and posted from the main thread. `PostMessage`
/// changes the queue under a spin lock and delivers only after releasing
/// it, so a handler may post again; `DispatchDue` and `Reset` change the
/// queue without the lock.
class QyMessageManager : public QyManagerBase {
 public:
  /// Size of the message heap's arena in bytes.
  static constexpr std::uint32_t HEAP_SIZE = 10240;
  /// Messages per chunk of the message pool.
  static constexpr std::uint32_t POOL_CHUNK = 1024;

  /// Named "QyMessageManager"; handlers built (owner: this manager); an empty
  /// queue; the heap without an arena. The manager becomes the one message
  /// manager.
  QyMessageManager();
  /// Empties the queue (each message reset and freed) and destroys the
  /// handlers and the heap.
  ~QyMessageManager() override;

  /// The message manager; a fatal error when none exists.
  static QyMessageManager& Get();
  /// The message manager, or null.
  static QyMessageManager* Find() { return static_cast<QyMessageManager*>(ms_pInstance); }

  /// No attributes; sets the class's two icon texts to "Icons/QyLightNode.bmp".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyMessageManager);

  /// Creates the heap's arena and lists the handlers "BASEIN", "BASEOUT",
  /// "CALLBACK" in that order; returns 1.
  int Init() override;
  /// The manager shutdown; the queue is emptied and the heap's arena freed.
  void Shutdown() override;
  /// The per-frame dispatch (`DispatchDue`).
  void Update() override { DispatchDue(); }
  /// Removes every queued message, resets it and frees it; returns 1.
  int Reset() override;

  /// A new message for `PostMessage`, zeroed, from the message heap or, when
  /// the heap has no room (or no arena), from the message pool.
  QyMessage* NewMessage();
  /// Resets a message taken with `NewMessage` and frees it where it came
  /// from. Null is ignored.
  void FreeMessage(QyMessage* message);

  /// Delivers at once, without consulting the condition: to the target's
  /// `HandleMessage`, else to the handler's `Handle`, else nowhere. The
  /// message stays the caller's.
  void SendMessage(const QyMessage& message);
  /// Takes a message from `NewMessage` (the manager owns it from now on). A
  /// message with a negative offset, or already due, is delivered as
  /// `SendMessage` does, then freed; otherwise it is queued by due time
  /// (among equal due times in posting order).
  void PostMessage(QyMessage* message);
  /// Delivers every queued message that is due, earliest first: a message
  /// whose condition node answers other than 1 to `CanReceiveMessage` is
  /// dropped; each is then reset and freed.
  void DispatchDue();

  /// Number of queued messages.
  std::uint32_t GetQueuedCount() const { return static_cast<std::uint32_t>(m_aQueue.size()); }
  /// Messages handed out by `NewMessage` and not yet freed that came from the
  /// message pool.
  std::uint32_t GetOverflowCount() const { return m_uiOverflow; }
  /// Chunks the message pool holds (kept for reuse until shutdown).
  std::uint32_t GetPoolChunkCount() const { return static_cast<std::uint32_t>(m_aPoolChunks.size()); }
  const QyHeap& GetHeap() const { return m_Heap; }

  QyMessageBaseInHandler& GetBaseInHandler() { return m_BaseIn; }
  QyMessageBaseOutHandler& GetBaseOutHandler() { return m_BaseOut; }
  QyMessageBaseCallbackHandler& GetCallbackHandler() { return m_Callback; }

 private:
  friend struct QyMessageManagerTestPeer;

  // One waiting message as the queue holds it, in 16 bytes: the sort key sits
  // in the record itself, so ordering the heap reads only the queue's own
  // array and never the messages. The key holds the due time's bits, turned
  // to order as an unsigned number, above the posting order (among equal due
  // times the one posted first goes first).
  struct QueueRecord {
    std::uint64_t m_uKey = 0;
    QyMessage* m_pMessage = nullptr;
  };
  // Heap order: true when `a` is delivered after `b`. A function object, so
  // that the heap's sift loops inline the comparison.
  struct DeliveredAfter {
    bool operator()(const QueueRecord& a, const QueueRecord& b) const { return a.m_uKey > b.m_uKey; }
  };
  // The key of a due time (not a number) and a posting order.
  static std::uint64_t MakeKey(float due, std::uint32_t order);
  // The due time a key holds.
  static float DueTimeOf(std::uint64_t key);
  // Numbers the waiting messages' posting orders 0, 1, ... again, keeping
  // their order: run before the 32-bit posting order would wrap.
  void RenumberPostOrders();

  static QyManagerBase* ms_pInstance;

  // The current time as whole seconds plus fraction.
  static float Now();
  // Takes the earliest record off the queue and returns its message.
  QyMessage* PopEarliest();
  // Empties the queue, freeing every message.
  void ClearQueue();
  bool IsFromHeap(const QyMessage* message) const;
  // A block for one message from the pool: the free list's first, else the
  // next uncarved block (a new chunk when every chunk is carved).
  void* AllocPoolBlock();
  // Puts a message's block back on the pool's free list.
  void FreePoolBlock(void* block);
  // Frees the pool's chunks when none of its blocks is handed out.
  void FreePoolChunks();

  // A free block of the message pool: the link to the next free one sits in
  // the block itself.
  struct PoolBlock {
    PoolBlock* m_pNext;
  };
  static_assert(sizeof(QyMessage) >= sizeof(PoolBlock), "a free block holds its link");

  QyMessageBaseInHandler m_BaseIn;
  QyMessageBaseOutHandler m_BaseOut;
  QyMessageBaseCallbackHandler m_Callback;
  // The waiting messages as a binary heap on (due time, posting order): the
  // earliest is first, and a post or a removal costs O(log n).
  std::vector<QueueRecord> m_aQueue;
  // The posting order the next queued message takes.
  std::uint32_t m_uiNextPostOrder = 0;
  QyHeap m_Heap;
  std::atomic<std::uint32_t> m_uiLock{0};
  // Messages beyond the heap. Freed blocks go on a free list; once every
  // block is back, the free list is dropped and carving starts again at the
  // first chunk, so the next burst of posts lies in address order rather
  // than in the order the last burst was delivered.
  std::vector<std::unique_ptr<std::byte[]>> m_aPoolChunks;
  PoolBlock* m_pPoolFree = nullptr;
  std::uint32_t m_uiPoolChunk = 0;   // the chunk being carved
  std::uint32_t m_uiPoolCarved = 0;  // blocks carved from that chunk
  // Blocks of the pool handed out and not yet freed.
  std::uint32_t m_uiOverflow = 0;
};

/// `QyMessageManager::SendMessage` on the message manager; nothing without one.
void QySendMessage(const QyMessage& message);

/// The first handler named `name` (exact, case-sensitive) among the handlers
/// of every manager, managers in list order, each manager's handlers in
/// order; its place in that walk, counted from 0, is written to `index`
/// (when given): the handler index of a packed message word. Null when none.
QyMessageHandlerBase* QyFindMessageHandler(const QyString& name, std::uint32_t* index);

/// Appends the name of every handler of every manager, in the same order.
void QyListMessageHandlers(QyStringArray& names);
