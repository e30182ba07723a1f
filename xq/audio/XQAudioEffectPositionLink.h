#pragma once
// Keeps playing effects at a moving object's position.

#include <cstdint>
#include <vector>

#include "xq/maths/XQVector3.h"

class XQAudioEffect;

/// Links the effects playing at one object to that object's position: each
/// frame, while the link has an object, every linked effect is given the
/// position. Free when it has no object and no effect. Owned by the effect
/// manager. Main thread only.
class XQAudioEffectPositionLink {
 public:
  XQAudioEffectPositionLink() = default;
  /// Asserts "m_objectHandle == 0L": the link must be freed first.
  ~XQAudioEffectPositionLink();
  XQAudioEffectPositionLink(const XQAudioEffectPositionLink&) = delete;
  XQAudioEffectPositionLink& operator=(const XQAudioEffectPositionLink&) = delete;

  bool IsFree() const { return m_objectHandle == 0 && m_effects.empty(); }
  /// Drops the object and the effects.
  void Free();

  std::intptr_t GetObjectHandle() const { return m_objectHandle; }
  void SetObjectHandle(std::intptr_t handle) { m_objectHandle = handle; }
  const XQVector3& GetPosition() const { return m_position; }
  void SetPosition(const XQVector3& position) { m_position = position; }
  /// Links an effect that names this link as its own.
  void AddEffect(XQAudioEffect* effect);
  void RemoveEffect(XQAudioEffect* effect);
  std::size_t GetEffectCount() const { return m_effects.size(); }

  /// With an object: checks that each effect belongs to the link (asserts
  /// "effect->GetPositionLinkObject() == this") and gives it the position.
  void Update();

 private:
  std::intptr_t m_objectHandle = 0;
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  std::vector<XQAudioEffect*> m_effects;
};
