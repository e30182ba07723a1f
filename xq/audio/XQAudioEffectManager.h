#pragma once
// The player of short sound effects by name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xq/audio/XQAudioEffect.h"
#include "xq/audio/XQAudioSubsystem.h"
#include "xq/maths/XQMatrix4.h"

class XQAudioEffectPool;
class XQAudioEffectPoolForSurfaceTypes;
class XQAudioEffectPositionLink;
class XQNamedDataValue;

/// Plays short sound effects by name from pools of clones, one entry per
/// effect name and registered surface type; keeps effects at moving objects
/// through position links. Effect attenuations (dB) are corrected
/// (`CorrectAttenuation`) and turned into gains. Main thread only.
class XQAudioEffectManager : public XQAudioSubsystem {
 public:
  /// No pools, no surface types, the identity as listener.
  XQAudioEffectManager();
  /// Destroys the pools, clears the surface types and destroys the position
  /// links, which must all be free ("link->IsFree()").
  ~XQAudioEffectManager() override;

  /// The attenuation (dB) the effect manager applies before turning it into
  /// a gain: 1.5 dB less below 6 dB, 2.5 dB less below 10 dB, else 3.3 dB
  /// less; never below 0.
  static float CorrectAttenuation(float dB);

  /// `DestroyAllPools`, then `ClearSurfaceTypes`.
  void Shutdown() override;
  /// Nothing: effects finish on their own.
  void StopAll() override {}
  std::int32_t DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) override;
  /// The base's fade gain, then every pool's clones at fade x master x duck.
  void UpdateFadeGain() override;
  /// Pools pause.
  void EnterDown() override;
  /// Pools resume.
  void EnterFadingUp() override;
  void EnterStopped() override;

  /// Starts a clone of the effect from the first surface-type pool that has
  /// it (the clone already playing for `id` when `reuse` is set), with the two
  /// parameters and the gain of `dB`; none when there is no such effect or
  /// every clone is in use.
  virtual XQAudioEffect* PlayEffect(const char* name, XQAudioEffectOwnerId id, float parameter1,
                                    float parameter2, float dB, bool reuse);
  /// As `PlayEffect` for the effect's entry of `surface`; the empty surface's
  /// when no pool has the effect for it.
  virtual XQAudioEffect* PlaySurfaceEffect(const char* name, XQAudioEffectOwnerId id, std::int32_t surface,
                                           float parameter1, float parameter2, float dB, bool reuse);
  virtual bool IsEffectPlaying(const char* name, XQAudioEffectOwnerId id);
  /// Fades the clone playing for `id` to the gain of `dB`; false without one.
  virtual bool FadeEffect(const char* name, XQAudioEffectOwnerId id, float dB, float seconds);
  /// Sets the parameters and the gain (taken as it is) of the clone playing
  /// for `id`.
  virtual void SetEffectParameters(const char* name, XQAudioEffectOwnerId id, float parameter1,
                                   float parameter2, float gain);
  virtual bool IsSurfaceEffectPlaying(const char* name, XQAudioEffectOwnerId id, std::int32_t surface);
  virtual XQAudioEffectPositionLink* FindPositionLink(std::intptr_t handle);
  /// The first free link, else a new one.
  virtual XQAudioEffectPositionLink* AllocatePositionLink();
  /// Deletes the pool and empties its slot; a pool not held is ignored.
  virtual void DestroyPool(XQAudioEffectPool* pool);
  virtual void DestroyPoolByName(const char* name);
  virtual void DestroyAllPools();
  virtual XQAudioEffectPool* FindPool(const char* name);
  /// The number of a surface name: 0 here.
  virtual std::int32_t GetSurfaceTypeIndex(const char* surfaceName);
  /// Registers a surface type (asserts "surfaceName") into the first empty
  /// slot, else at the end; pools made later load their effects for it.
  virtual void AddSurfaceType(const char* surfaceName, std::int32_t number);
  /// Leaves only the empty surface, number 0.
  virtual void ClearSurfaceTypes();
  /// The subsystem step, the listener, the position links, the pools.
  virtual void UpdateWithListener(const XQMatrix4& listener, float dt);
  virtual std::int32_t CountPlayingEffects();

  /// A surface-type pool of the effects `names` on every registered surface
  /// type, named `poolName` (asserted "poolName").
  XQAudioEffectPoolForSurfaceTypes* CreatePool(const std::vector<std::string>& names, const char* poolName);
  /// `CreatePool` of the value's string elements, named as the value.
  XQAudioEffectPoolForSurfaceTypes* CreatePoolFromNamedData(const XQNamedDataValue& value);

  std::int32_t GetSurfaceTypeCount() const { return static_cast<std::int32_t>(m_surfaceNames.size()); }
  /// Surface slot `index`: its name (null when empty) and number.
  const char* GetSurfaceTypeName(std::int32_t index) const;
  std::int32_t GetSurfaceTypeNumber(std::int32_t index) const {
    return m_surfaceNumbers[static_cast<std::size_t>(index)];
  }
  std::int32_t GetPoolSlotCount() const { return static_cast<std::int32_t>(m_pools.size()); }
  std::int32_t GetPositionLinkCount() const { return static_cast<std::int32_t>(m_positionLinks.size()); }
  const XQMatrix4& GetListenerTransform() const { return m_listener; }

 private:
  // The first surface-type pool that has the effect, and the one with an
  // entry of the effect for `surface`.
  XQAudioEffectPool* FindPoolWithEffect(const char* name) const;
  XQAudioEffectPoolForSurfaceTypes* FindPoolWithEntry(const char* name, std::int32_t surface) const;
  XQAudioEffect* Play(XQAudioEffectPool* pool, const char* name, XQAudioEffectOwnerId id,
                      std::int32_t surface, float parameter1, float parameter2, float dB, bool reuse);
  XQAudioEffect* FindPlayingEffect(const char* name, XQAudioEffectOwnerId id) const;

  std::vector<std::unique_ptr<XQAudioEffectPool>> m_pools;
  // Empty surface slots have no name.
  std::vector<std::unique_ptr<std::string>> m_surfaceNames;
  std::vector<std::int32_t> m_surfaceNumbers;
  std::vector<std::unique_ptr<XQAudioEffectPositionLink>> m_positionLinks;
  XQMatrix4 m_listener;
};
