#pragma once
// One short sound effect instance, as the effect pools use it.

#include <cstdint>
#include <memory>

#include "xq/maths/XQVector3.h"

class XQAudioEffectPositionLink;

/// Who plays an effect: any integer the caller chooses (the game uses the
/// address of the position the effect plays at; 0 for none).
using XQAudioEffectOwnerId = std::uintptr_t;

/// A sound effect instance made by the audio manager's `CreateEffect`; the
/// effect pools keep clones of it so that one effect can sound several times
/// at once. Main thread only.
class XQAudioEffect {
 public:
  XQAudioEffect() = default;
  virtual ~XQAudioEffect() = default;
  XQAudioEffect(const XQAudioEffect&) = delete;
  XQAudioEffect& operator=(const XQAudioEffect&) = delete;

  /// A new instance of the same effect, or none when it cannot be made.
  virtual std::unique_ptr<XQAudioEffect> Clone() = 0;
  virtual void Update(float dt) = 0;
  virtual void Start(std::int32_t mode) = 0;
  virtual void Resume() = 0;
  /// Fades to `gain` over `seconds`; false when the effect cannot fade.
  virtual bool FadeTo(float gain, float seconds) = 0;
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  /// False once the effect has finished (the pool then takes it back).
  virtual bool IsActive() = 0;
  virtual void SetGain(float gain) = 0;
  /// The gain of the effect manager (fade x master x duck).
  virtual void SetGroupGain(float gain) = 0;
  virtual void SetPosition(const XQVector3& position) = 0;
  virtual void SetOwnerId(XQAudioEffectOwnerId id) = 0;
  virtual XQAudioEffectOwnerId GetOwnerId() = 0;
  /// The position link the effect belongs to, or none.
  virtual XQAudioEffectPositionLink* GetPositionLink() = 0;
  virtual void SetParameter1(float value) = 0;
  virtual void SetParameter2(float value) = 0;

  // For the debug display.
  virtual bool IsPositional() { return false; }
  virtual XQVector3 GetPosition() { return XQVector3(0.0f, 0.0f, 0.0f); }
  virtual float GetMinDistance() { return 0.0f; }
  virtual float GetMaxDistance() { return 0.0f; }
};
