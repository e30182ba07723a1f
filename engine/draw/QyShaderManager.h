#pragma once
// The renderer's shader manager: the cache of generated shaders.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw/QyShaderKey.h"

class QyDeferredSection;
class QyDefMaterialNode;
class QyShader;

/// The one shader manager object, made by the engine's bootstrap among the
/// renderer's static objects. It is no engine manager: it takes no part in
/// the managers' lifecycle.
///
/// The cache has 22 buckets, one per value of key word 0 bits 0-11
/// (generator index x 2 + list bit); each bucket keeps its shaders with
/// their keys sorted by key word 0, largest first, and among equal word 0 by
/// words 3, 2 and 1, and is searched by bisection on the whole key. In front
/// of the buckets a direct-mapped table of 1024 slots, indexed by a hash of
/// the whole key, remembers the shader last found for each slot, so that a
/// repeated lookup costs one hash and one key compare. Shaders live until
/// `ReleaseAll`. Main thread only.
class QyShaderManager {
 public:
  static constexpr std::uint32_t BUCKETS = 22;
  static constexpr std::uint32_t WARM_UP_KEYS = 251;

  /// The first shader manager made becomes the one `Find` answers.
  QyShaderManager();
  virtual ~QyShaderManager();
  QyShaderManager(const QyShaderManager&) = delete;
  QyShaderManager& operator=(const QyShaderManager&) = delete;

  /// The shader manager, or null.
  static QyShaderManager* Find() { return ms_pInstance; }

  /// Resets the build counter and the warm-up position.
  virtual void Init();
  /// Destroys every cached shader.
  virtual void ReleaseAll();

  /// The cached shader of `key`, built on a miss (a failed build is cached
  /// too). Never null: a key whose bits 0-11 name no bucket gets one shared
  /// shader without device objects, and nothing is stored.
  QyShader* GetShader(const QyDeferredSection* section, const QyShaderKey& key, QyDefMaterialNode* material);
  /// Binds `shader` unless it is the current one; a null shader binds
  /// nothing but becomes the current one.
  void Bind(QyShader* shader, QyDefMaterialNode* material);
  QyShader* GetCurrentShader() const { return m_pCurrent; }
  /// Forgets the current shader (the device's bindings were reset).
  void ForgetCurrentShader() { m_pCurrent = nullptr; }
  /// The key of a cached shader; an empty key for null.
  static QyShaderKey KeyOf(const QyShader* shader);

  /// Builds the shader of the next warm-up key unless warm-up is off or done.
  void WarmUpOne();
  /// The warm-up table row `index` (below `WARM_UP_KEYS`).
  static const QyShaderKey& GetWarmUpKey(std::uint32_t index);
  std::uint32_t GetWarmUpPosition() const { return m_uiWarmUpPosition; }
  void SetWarmUpOff(bool off) { m_uiWarmUpOff = off ? 1 : 0; }

  /// The generation: materials trust their cached shaders only while their
  /// stamp equals it.
  std::uint32_t GetGeneration() const { return m_uiGeneration; }
  void NextGeneration() { ++m_uiGeneration; }
  /// Shaders built (also the next shader's id).
  std::uint32_t GetBuiltCount() const { return m_uiBuilt; }
  /// Shaders cached in bucket `bucket`.
  std::uint32_t GetBucketSize(std::uint32_t bucket) const {
    return bucket < BUCKETS ? static_cast<std::uint32_t>(m_aBuckets[bucket].size()) : 0;
  }

 private:
  struct Entry {
    QyShaderKey key;
    std::unique_ptr<QyShader> shader;
  };
  struct Slot {
    QyShaderKey key;
    QyShader* shader = nullptr;
  };
  static constexpr std::uint32_t SLOTS = 1024;
  static std::uint32_t SlotOf(const QyShaderKey& key);
  // Index of the first entry of `bucket` not ordered before `key`.
  static std::size_t Search(const std::vector<Entry>& bucket, const QyShaderKey& key);

  static QyShaderManager* ms_pInstance;
  std::uint32_t m_uiBuilt = 0;
  std::uint32_t m_uiGeneration = 1;
  std::uint32_t m_uiWarmUpPosition = 0;
  std::uint32_t m_uiWarmUpOff = 0;
  std::vector<Entry> m_aBuckets[BUCKETS];
  std::unique_ptr<QyShader> m_pNoBucket;
  std::unique_ptr<Slot[]> m_pSlots = std::make_unique<Slot[]>(SLOTS);
  QyShader* m_pCurrent = nullptr;
};
