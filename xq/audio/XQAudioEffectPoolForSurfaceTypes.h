#pragma once
// A pool holding each of its effects once per surface type.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/audio/XQAudioEffectPool.h"

/// The effect pool the effect manager makes: for every effect name and every
/// surface type registered at its creation, an entry of up to 24 clones,
/// loaded from the effect folder "data\global\sound\" followed by the
/// surface's name and "\" (none for the empty surface). Main thread only.
class XQAudioEffectPoolForSurfaceTypes : public XQAudioEffectPool {
 public:
  /// The effect folder of every pool.
  static constexpr const char* kSoundDirectory = "data\\global\\sound\\";

  XQAudioEffectPoolForSurfaceTypes();
  ~XQAudioEffectPoolForSurfaceTypes() override;

  XQAudioEffect* FindPlaying(const char* name, XQAudioEffectOwnerId id, std::int32_t surface) override;
  XQAudioEffect* Acquire(const char* name, XQAudioEffectOwnerId id, std::int32_t surface) override;
  /// `LoadEffect` of every name on every surface type, in order.
  void LoadEffects(const std::vector<std::string>& names) override;

  /// Registers a surface type (asserts "name") after the others.
  void AddSurfaceType(const char* name, std::int32_t number);
  /// Sets the audio manager's effect folder for the surface and adds an entry
  /// of the effect it makes; nothing when it makes none.
  void LoadEffect(const char* effectName, const char* surfaceName, std::int32_t surfaceNumber);
  /// The first entry of that name (case-insensitive) and surface number.
  XQAudioEffectEntry* FindEntry(const char* name, std::int32_t surface) const;

  std::int32_t GetSurfaceTypeCount() const { return static_cast<std::int32_t>(m_surfaceNames.size()); }
  /// The surface number of an entry.
  std::int32_t GetEntrySurface(std::int32_t index) const {
    return m_entrySurfaces[static_cast<std::size_t>(index)];
  }

 private:
  std::vector<std::string> m_surfaceNames;
  std::vector<std::int32_t> m_surfaceNumbers;
  std::vector<std::int32_t> m_entrySurfaces;
};
