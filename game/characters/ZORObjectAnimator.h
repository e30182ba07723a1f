#pragma once
// The game's object animator: the framework's, with the pan a non-looping
// animation started from and the engine-animation switch.

#include <cstdint>

#include "xq/objectmanager/XQObjectAnimator.h"

/// Play flag of a non-looping animation: its final pan is snapped to a
/// multiple of 90 degrees (else of 2.5 degrees).
inline constexpr std::int32_t ZOR_PLAY_SNAP_90 = 0x1;
/// Play flag: the new entry is given entry mode `ZOR_ENTRY_MODE` before the
/// controller first evaluates it.
inline constexpr std::int32_t ZOR_PLAY_ENTRY_MODE_BEFORE = 0x2;
/// Play flag: the same once the controller has evaluated it.
inline constexpr std::int32_t ZOR_PLAY_ENTRY_MODE_AFTER = 0x4;
/// The entry mode of the skeletal controller's newest entry that these
/// plays set (the first animator channel its stream drives).
inline constexpr std::uint32_t ZOR_ENTRY_MODE = 4;

/// The framework's object animator with the pans of the non-looping play
/// and a switch for the engine's animations (on at construction). Main
/// thread only.
class ZORObjectAnimator : public XQObjectAnimator {
 public:
  explicit ZORObjectAnimator(XQObjectForSetsRW* object) : XQObjectAnimator(object) {}

  /// The list "ZORObjectAnimator" (parent "XQObjectAnimator"): the three
  /// pans and the engine-animation switch.
  XQSaveItems& GetSaveItems() override;

  /// Nothing but the reset for a missing animation. Otherwise the
  /// framework's play from `start` (the object's transform when none)
  /// reduced to its pan and position, to end moved by `position` (a
  /// displacement) when one is given; `flags` are the play flags kept as the play's user value
  /// (`ZOR_PLAY_SNAP_90` among them). The pan it starts from is remembered
  /// and the controller advanced by 0, the new entry taking entry mode
  /// `ZOR_ENTRY_MODE` before that advance (`ZOR_PLAY_ENTRY_MODE_BEFORE`)
  /// or after it (`ZOR_PLAY_ENTRY_MODE_AFTER`).
  void PlayNonLooping(const char* name, float delay, const XQMatrix4* start, const XQVector3* position,
                      std::int32_t flags) override;
  /// The finished entry takes entry mode `ZOR_ENTRY_MODE` before the
  /// framework's finish puts its last pose on the model; then, for a play
  /// that ran: the pan it started from turned by the hip's turn, snapped to
  /// a multiple of 90 degrees (flag `ZOR_PLAY_SNAP_90`) or of 2.5 degrees
  /// (unsnapped without auto-correction); the start moved by the
  /// displacement given to the play (in the world's axes), else by the
  /// hip's travel from the default pose (in the start's axes). The hip's
  /// turn and travel are read from the animation's last frame (the pose the
  /// model shows when the model cannot read it), as the entry mode leaves
  /// the hip undriven. The object takes that pan alone at that position.
  void FinishNonLooping() override;

  /// The reference bone becomes the model's hip (`ZOR_BONE_LOOK`; -1 without a
  /// model or hip); the default-pose offset (kept as the reference-bone to
  /// root transform) is the hip's position in the first frame of `name`
  /// without its turn, the identity when the model cannot read the
  /// animation.
  virtual void SetDefaultPose(const char* name);

  /// The nearest multiple of `step` to `degrees`: the magnitude is snapped
  /// with halves going up and the sign kept.
  static float SnapPan(float degrees, float step);

  void SetEngineAnimsEnabled(bool on) { m_engineAnimsEnabled = on ? 1u : 0u; }
  bool AreEngineAnimsEnabled() const { return m_engineAnimsEnabled != 0; }

  float m_nonLoopingInitialPlaybackPan = 0.0f;
  float m_nonLoopingInitialReferencePan = 0.0f;
  float m_nonLoopingDefaultPoseRootPan = 0.0f;
  std::uint32_t m_engineAnimsEnabled = 1;
};
