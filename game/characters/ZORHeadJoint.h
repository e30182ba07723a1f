#pragma once
// One joint of a character's head look.

#include <cstdint>

#include "xq/maths/XQVector3.h"

class XQModel;

/// A bone that turns toward a look target within limits: the head (bone
/// 5000) or one of the two joints below it (200, 100). Each frame it turns
/// its pan (about the bone's Y axis) and tilt (about its X axis) toward the
/// target, at first by a blend that eases in over pi/2 of phase, and then
/// at most 180 degrees of pan and 126 of tilt per second; the rotation
/// qPan x qTilt is given to the model as the bone's rotation override,
/// weighted by the stare weight. Angles are in degrees. A joint without a
/// bone (-1) does nothing. Main thread only.
class ZORHeadJoint {
 public:
  ZORHeadJoint() = default;

  /// The pan limit (symmetric) and the upper and lower tilt limits.
  void SetLimits(float pan, float upperTilt, float lowerTilt);
  /// Rotations about X and then Y that bring the parent bone's axes to the
  /// look axes (0, 0: none).
  void SetAxisCorrections(float first, float second);
  void SetBone(std::int32_t boneIndex) { m_boneIndex = boneIndex; }

  /// Starts a blend toward the target at `rate` radians of phase per
  /// second; a rate of 0 is ignored.
  void StartBlend(float rate);

  /// One frame: turns toward `target` while `staring` (else back to
  /// neutral) and gives the model the override with `weight`. `fresh`
  /// reads the bones of the current evaluation, else the last applied pose.
  void Update(float dt, XQModel* model, float weight, const XQVector3& target, bool staring, bool fresh);

  /// The pan and tilt of `target` seen from the joint (the parent bone's
  /// axes made upright, placed at the bone), clamped nowhere, and the angle
  /// between the model entity's facing and those axes (`bodyTurn`). False
  /// for a joint without a bone, a model without an entity transform, a
  /// bone without a parent, a parent facing straight up or down, or angles
  /// that are not numbers.
  bool ComputeAngles(XQModel* model, const XQVector3& target, float& pan, float& tilt, float& bodyTurn,
                     bool fresh) const;

  float GetPanLimit() const { return m_panLimit; }
  float GetUpperTiltLimit() const { return m_upperTiltLimit; }
  float GetLowerTiltLimit() const { return m_lowerTiltLimit; }
  float GetCurrentPan() const { return m_currentPan; }
  float GetCurrentTilt() const { return m_currentTilt; }
  void SetCurrentPan(float pan) { m_currentPan = pan; }
  std::int32_t GetBone() const { return m_boneIndex; }
  bool IsBlending() const { return m_blending; }
  float GetBlendPhase() const { return m_blendPhase; }
  float GetBlendRate() const { return m_blendRate; }

 private:
  float m_panLimit = 0.0f;
  float m_upperTiltLimit = 0.0f;
  float m_lowerTiltLimit = 0.0f;
  float m_firstAxisCorrection = 0.0f;
  float m_secondAxisCorrection = 0.0f;
  float m_currentPan = 0.0f;
  float m_currentTilt = 0.0f;
  std::int32_t m_boneIndex = -1;
  float m_blendRate = 1.0f;
  bool m_blending = false;
  float m_blendPhase = 0.0f;
  // Where the blend started (kept for inspection).
  float m_blendStartPan = 0.0f;
  float m_blendStartTilt = 0.0f;
};
