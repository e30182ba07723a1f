#pragma once
// The facial (blend-shape) controller of the game's characters.

#include <cstdint>

#include "xq/animation/XQAnimationControllerDMorph.h"

class XQAnimationInstance;
class XQAnimationInstanceKeyed;
#include "xq/objectmanager/XQModel.h"

/// Channels of a facial animation.
inline constexpr std::int32_t ZOR_NUMBER_OF_FACIAL_ANIMATION_CHANNELS = 23;
/// Values of a mood table in the short form scripts pass.
inline constexpr std::int32_t ZOR_SHORT_MOOD_VALUES = 21;

/// Combines a character's facial animations (lip-sync and expressions, 23
/// channels each, as controller entries) with a mood (23 weights set by
/// scripts, blended in over a time, optionally reverting to the previous
/// mood after a time) into the 23 weights its model receives every frame.
/// The seven lip-sync channels (4, 5, 6, 7, 8, 21, 22) come from the
/// animation alone; every other channel shows the stronger of animation and
/// mood. Main thread only.
class ZORFacialAnimationControllerQy : public XQAnimationControllerDMorph {
 public:
  using Channels = float[ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS];

  /// Two entries, every weight 0.
  explicit ZORFacialAnimationControllerQy(XQModel* model);

  /// Entries advance; a timed mood reverts once its time runs out; the mood
  /// blends; the newest entry with an instance gives the animation's
  /// channels (an instance without 23 channels is a fatal error and is
  /// passed over); the weights are combined.
  int Update(float step) override;
  /// The model's facial channels from the combined weights unless the
  /// controller is paused: 1, else 0.
  int Apply(XQModel* model) override;
  int ApplyToModel(XQModel* model) { return Apply(model); }
  /// The list "ZORFacialAnimationControllerQy" (parent the controller's).
  XQSaveItems& GetSaveItems() override;
  /// Removes an entry already playing the animation, then adds it.
  std::uint32_t AddAnimation(XQAnimation* animation, float delay, bool looping) override;
  using XQAnimationController::AddAnimation;

  /// Sets a mood of `count` values (21: the short form, whose first two
  /// values go to channels 1 and 0 and values 17 to 20 are dropped; 23: one
  /// to one; any other count is a fatal error and sets nothing), each
  /// times `amount`, blended in over `blendTime`; with a non-zero
  /// `revertTime` the mood shown before comes back after that time.
  void SetMood(const float* values, std::int32_t count, float amount, float blendTime, float revertTime);

  const float* GetChannelWeights() const { return m_chans; }
  const float* GetMood() const { return m_md; }
  float GetMoodTimer() const { return m_moodTimer; }

  Channels m_anim = {};
  float m_mdt = 0.0f;
  float m_mdtmax = 0.0f;
  Channels m_mdFrom = {};
  Channels m_mdTo = {};
  Channels m_md = {};
  float m_moodTimer = 0.0f;
  Channels m_mdRevertAfterTime = {};
  Channels m_chans = {};

 private:
  // Puts a facial animation's 23 weights into `m_anim` by the channel order
  // (animation channel k: 0-6 to the lip-sync channels 4-8, 21, 22; 7 to 1;
  // 8 to 0; 9-10 to 2-3; 11-22 to 9-20) and combines them with the mood
  // into `m_chans`.
  void PlaceAnimationChannels(const float* weights);

  // The mood blend has reached its end and `m_md` holds it (not saved: a
  // restored controller blends once more to the same values).
  bool m_moodSettled = false;
  // The last instance read and its lip-sync view (none when it is not one).
  const XQAnimationInstance* m_lastInstance = nullptr;
  const XQAnimationInstanceKeyed* m_lastKeyed = nullptr;
};
