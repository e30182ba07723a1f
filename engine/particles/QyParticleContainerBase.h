#pragma once
// The pool of particle records of one particle type, and the registry of
// those pools.

#include <cstdint>
#include <utility>

#include "engine/common/QyArray.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QySgParticleBase.h"

class QySgParticleSystemNode;

/// The pool interface of one particle type. Every concrete container class
/// has one prototype instance, made by the engine's bootstrap right after
/// the registrations of its type's definition and runtime classes; the
/// prototype's constructor enters it in the container registry and keeps the
/// index it got as the container index of its type. A particle system holds
/// one pool per registered container, made by the prototype's `Create`, in
/// registry order, so the pool of a type in a system is the system's entry at
/// the type's container index.
///
/// Main thread only.
class QyParticleContainerBase {
 public:
  /// The most live records a pool holds: the index field of a record's
  /// state word has 16 bits.
  static constexpr std::uint32_t MAX_LIVE_RECORDS = 65536;
  /// The growth step particle systems give their pools.
  static constexpr std::uint32_t DEFAULT_GROWTH_STEP = 16;

  /// A prototype: enters the container at the end of the registry (created
  /// on first use, growth step 16) and keeps its index.
  QyParticleContainerBase();
  /// Takes the container out of the registry when it is a prototype there
  /// (its slot is emptied, so the other containers keep their indices).
  virtual ~QyParticleContainerBase();
  QyParticleContainerBase(const QyParticleContainerBase&) = delete;
  QyParticleContainerBase& operator=(const QyParticleContainerBase&) = delete;

  /// Advances every live particle by the system step.
  virtual void UpdateAll(QySgParticleSystemNode* system) = 0;
  /// Writes the drawn particles as primitives.
  virtual void Render() = 0;
  /// Debug drawing of the particles.
  virtual void DebugDraw() = 0;
  /// Empties the pool and frees its storage (growth step back to 16); 1.
  virtual int Clear() = 0;
  /// A new, empty pool of the same class with `growthStep` (owned by the
  /// caller), carrying this container's index.
  virtual QyParticleContainerBase* Create(std::uint32_t growthStep) = 0;
  /// Hands out a record as `Allocate` does and gives its index; false when
  /// refused.
  virtual bool AllocateIndex(std::uint32_t& index) = 0;
  /// Hands out a record (growing the storage when full); null when the pool
  /// already holds `MAX_LIVE_RECORDS` live records.
  virtual QySgParticleBase* Allocate() = 0;
  /// Removes the live record at `index` by swapping the last live entry of
  /// the index table into its place; nothing for an index not below the count.
  virtual void Kill(std::uint32_t index) = 0;
  /// As `Clear`, without a result.
  virtual void Free() = 0;

  /// The container's index in the registry.
  std::uint32_t GetContainerIndex() const { return m_uiContainerIndex; }

  /// The registry, or null before the first container was made.
  static QyArray<QyParticleContainerBase*>* GetRegistry() { return ms_pRegistry; }
  /// Frees the registry; the next container made starts a new one at index 0.
  static void DestroyRegistry();

  /// Marks the constructor of a pool made by `Create`.
  struct PoolTag {};

 protected:
  /// A pool made by `Create`: not entered in the registry.
  QyParticleContainerBase(PoolTag /*tag*/, std::uint32_t containerIndex)
      : m_uiContainerIndex(containerIndex) {}

  /// Lowers the live count of a removed particle's owner.
  static void ReleaseOwnerCount(QySgParticleBase& record);

 private:
  static QyArray<QyParticleContainerBase*>* ms_pRegistry;
  std::uint32_t m_uiContainerIndex = 0;
  bool m_bPrototype = false;
};

/// The storage scheme every container shares: records of one type in one
/// array, reached through an index table whose first `count` entries are
/// the live records. Records never move in the storage; removal swaps two
/// table entries, growth copies the live records into a larger array.
template <class Record>
class QyParticlePool : public QyParticleContainerBase {
 public:
  ~QyParticlePool() override { FreeStorage(); }

  int Clear() override {
    FreeStorage();
    return 1;
  }
  void Free() override { FreeStorage(); }

  bool AllocateIndex(std::uint32_t& index) override {
    Record* record = AllocateRecord();
    if (!record) return false;
    index = record->GetIndex();
    return true;
  }
  QySgParticleBase* Allocate() override { return AllocateRecord(); }

  void Kill(std::uint32_t index) override {
    if (index >= m_uiCount) return;
    const std::uint32_t last = m_uiCount - 1;
    // The last live record leaves without a move: its entry and its index
    // stay as they are (most kills come newest first).
    if (index != last) {
      std::swap(m_ppTable[index], m_ppTable[last]);
      m_ppTable[index]->SetIndex(index);
    }
    m_uiCount = last;
  }

  /// A record handed out with its index written (its other fields as its
  /// last use left them), or null when refused.
  Record* AllocateRecord() {
    if (m_uiCount >= MAX_LIVE_RECORDS) return nullptr;
    if (m_uiCount == m_uiCapacity) Grow();
    Record* record = m_ppTable[m_uiCount];
    record->SetIndex(m_uiCount);
    ++m_uiCount;
    return record;
  }

  std::uint32_t GetCount() const { return m_uiCount; }
  std::uint32_t GetCapacity() const { return m_uiCapacity; }
  std::uint32_t GetGrowthStep() const { return m_uiGrowthStep; }
  /// The live record at table position `i` (below the count).
  Record* GetLive(std::uint32_t i) const { return m_ppTable[i]; }
  /// The index table: its first `GetCount()` entries are the live records
  /// (null before the first record).
  Record* const* GetLiveRecords() const { return m_ppTable; }

 protected:
  QyParticlePool() = default;
  QyParticlePool(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerBase(tag, containerIndex), m_uiGrowthStep(growthStep) {}

  /// The common update frame: nothing while the scene is paused; else every
  /// live record in table order gets `alive` in state 1 and `dying` in
  /// state 2, and a record in state 3 is removed (the last live entry takes
  /// its place and is visited next frame) with its owner's live count lowered.
  template <class Alive, class Dying>
  void UpdateFrame(Alive&& alive, Dying&& dying) {
    if (g_scenePaused) return;
    for (std::uint32_t i = 0; i < m_uiCount; ++i) {
      Record& record = *m_ppTable[i];
      switch (record.GetState()) {
        case QY_PARTICLE_ALIVE:
          alive(record);
          break;
        case QY_PARTICLE_DYING:
          dying(record);
          break;
        case QY_PARTICLE_REMOVE:
          Kill(i);
          ReleaseOwnerCount(record);
          break;
        default:
          break;
      }
    }
  }

 private:
  void Grow() {
    const std::uint32_t capacity = m_uiCapacity + m_uiGrowthStep;
    auto* storage = new Record[capacity];
    auto** table = new Record*[capacity];
    for (std::uint32_t i = 0; i < m_uiCount; ++i) {
      const std::size_t at = static_cast<std::size_t>(m_ppTable[i] - m_pStorage);
      storage[at] = *m_ppTable[i];
      table[i] = storage + at;
    }
    for (std::uint32_t i = m_uiCount; i < capacity; ++i) table[i] = storage + i;
    delete[] m_pStorage;
    delete[] m_ppTable;
    m_pStorage = storage;
    m_ppTable = table;
    m_uiGrowthStep = capacity / 2 + 1;
    m_uiCapacity = capacity;
  }

  void FreeStorage() {
    delete[] m_pStorage;
    delete[] m_ppTable;
    m_pStorage = nullptr;
    m_ppTable = nullptr;
    m_uiCount = 0;
    m_uiCapacity = 0;
    m_uiGrowthStep = DEFAULT_GROWTH_STEP;
  }

  std::uint32_t m_uiCount = 0;
  std::uint32_t m_uiCapacity = 0;
  std::uint32_t m_uiGrowthStep = DEFAULT_GROWTH_STEP;
  Record* m_pStorage = nullptr;
  Record** m_ppTable = nullptr;
};

/// A container class of the pool scheme: its prototype registers, its
/// `Create` makes a pool of the same class. `Container` derives from it.
template <class Container, class Record>
class QyParticleContainerOf : public QyParticlePool<Record> {
 public:
  QyParticleContainerBase* Create(std::uint32_t growthStep) override {
    return new Container(QyParticleContainerBase::PoolTag{}, this->GetContainerIndex(), growthStep);
  }

 protected:
  QyParticleContainerOf() = default;
  QyParticleContainerOf(QyParticleContainerBase::PoolTag tag, std::uint32_t containerIndex,
                        std::uint32_t growthStep)
      : QyParticlePool<Record>(tag, containerIndex, growthStep) {}
};
