#pragma once
// The game's object animator: the framework's, with the pan a non-looping
// animation started from and the engine-animation switch.

#include <cstdint>

#include "xq/objectmanager/XQObjectAnimator.h"

/// The framework's object animator with the pans of the non-looping play
/// and a switch for the engine's animations (on at construction). Main
/// thread only.
class ZORObjectAnimator : public XQObjectAnimator {
 public:
  explicit ZORObjectAnimator(XQObjectForSetsRW* object) : XQObjectAnimator(object) {}

  /// The list "ZORObjectAnimator" (parent "XQObjectAnimator"): the three
  /// pans and the engine-animation switch.
  XQSaveItems& GetSaveItems() override;

  void SetEngineAnimsEnabled(bool on) { m_engineAnimsEnabled = on ? 1u : 0u; }
  bool AreEngineAnimsEnabled() const { return m_engineAnimsEnabled != 0; }

  float m_nonLoopingInitialPlaybackPan = 0.0f;
  float m_nonLoopingInitialReferencePan = 0.0f;
  float m_nonLoopingDefaultPoseRootPan = 0.0f;
  std::uint32_t m_engineAnimsEnabled = 1;
};
