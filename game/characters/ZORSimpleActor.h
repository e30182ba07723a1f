#pragma once
// The game's simplest character: a placed object with a head.

#include <cstdint>

#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

/// A character of the game: a placed object with an object animator and a
/// router whose model has a look bone,
/// the bone its head turns by. The application follows the player's head
/// with the object manager. The animation, staring and moves come with the
/// characters. Main thread only.
class ZORSimpleActor : public XQObjectForSetsRW {
 public:
  ZORSimpleActor() = default;

  /// The world position of the look bone (an index among the model's
  /// bones); false when the actor has no model or no look bone.
  virtual bool GetHeadPosition(XQVector3& out) const;

  /// The look bone (-1: none).
  void SetLookBone(std::int32_t bone) { m_lookBone = bone; }
  std::int32_t GetLookBone() const { return m_lookBone; }

 private:
  std::int32_t m_lookBone = -1;
};
