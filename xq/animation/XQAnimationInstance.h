#pragma once
// One playing of an animation.

#include <cstdint>

class QySgAnimStreamNode;
class XQAnimation;
class XQSaveGame;
class XQSaveGameChunkHeader;
class XQSaveItems;
struct XQSaveItemsReadContext;
struct XQSaveItemsWriteContext;

/// The state of an instance (32-bit).
enum XQAnimationInstanceStatus : std::int32_t {
  XQ_ANIMATION_INSTANCE_PLAYING = 0,
  XQ_ANIMATION_INSTANCE_WAITING = 1,
  XQ_ANIMATION_INSTANCE_FINISHED = 2,
};

/// A running animation with its own clock, start delay, speed, looping and
/// status, made by `XQAnimation::CreateInstance` and owned by a controller
/// entry. It holds its animation (see `XQAnimation::Hold`) and counts itself
/// in the animation's `m_referencedByInstances`. Saved in a chunk "ANIMINST"
/// through its own list. Main thread only.
///
/// Elapsed play time: `m_zeroTime` - `m_zeroTimeStorage` - `m_startTimeDelay`.
class XQAnimationInstance {
 public:
  /// Waiting, not paused, not looping, scalar 1, times 0. The animation's
  /// count goes from -1 to 1 or up by one; its time of last use becomes the
  /// platform's current time.
  explicit XQAnimationInstance(XQAnimation* animation);
  /// Asserts "m_animation->m_referencedByInstances > 0" and counts the
  /// instance off.
  virtual ~XQAnimationInstance();
  XQAnimationInstance(const XQAnimationInstance&) = delete;
  XQAnimationInstance& operator=(const XQAnimationInstance&) = delete;

  /// Advances by `step` seconds (see `AdvanceClock`); 1.
  virtual int Update(float step) = 0;
  /// Moves to a fraction 0..1 of the duration and zeroes the start delay.
  virtual void SetPositionNormalised(float position) = 0;
  /// Moves to a time in seconds and zeroes the start delay.
  virtual void SetPosition(float position) = 0;
  /// The list "XQAnimationInstance" (36 bytes): the eight fields in saved
  /// order and a reference to a further chunk (written 0).
  virtual XQSaveItems& GetSaveItems();
  /// Called after the instance has been read from a saved game.
  virtual void ResyncAfterLoad() {}
  /// The engine stream node the instance drives; none here.
  virtual QySgAnimStreamNode* GetStreamNode() const { return nullptr; }

  XQAnimation* GetAnimation() const { return m_animation; }
  /// Delay = `delay`, current time 0, both zero times = the logic clock.
  void Start(float delay);
  void Pause() { m_paused = 1; }
  void SetLooping(bool looping) { m_looping = looping ? 1u : 0u; }
  void SetScalar(float scalar) { m_scalar = scalar; }
  /// Duration x scalar.
  float GetScaledDuration() const;
  /// Current time / duration; 0 for a duration of 0.
  float GetProgress() const;
  /// The status after a further `step`: the stored one for a step of exactly
  /// 0 or a looping instance; else waiting while the play time would be
  /// below 0, playing below the duration, finished otherwise (the overrun,
  /// when asked for, receives the time past the duration).
  XQAnimationInstanceStatus GetStatusAfter(float step, float* overrun = nullptr) const;

  /// Writes the instance into a new chunk "ANIMINST" with this instance
  /// number, adds it to the save and returns its number.
  static std::uint32_t SaveToChunk(XQAnimationInstance* instance, XQSaveGame* saveGame,
                                   std::uint32_t instanceNumber);

  float m_currentTime = 0.0f;
  float m_startTimeDelay = 0.0f;
  XQAnimationInstanceStatus m_status = XQ_ANIMATION_INSTANCE_WAITING;
  std::uint32_t m_paused = 0;
  std::uint32_t m_looping = 0;
  float m_scalar = 1.0f;
  float m_zeroTimeStorage = 0.0f;
  float m_zeroTime = 0.0f;

 protected:
  /// Steps 1 to 3 of every update: nothing while paused or for a negative
  /// step; the clock advances by step x scalar; while the play time is below
  /// 0 nothing more (false). Otherwise playing, and the current time follows
  /// the play time: a looping instance that reaches `duration` goes back by
  /// it once, a non-looping one stops at it, finished (true).
  bool AdvanceClock(float step, float duration);

  /// `SetPosition`'s clock: asserts "position >= 0.0f && position <=
  /// m_animation->GetDuration()"; current time and clock = position, the
  /// start delay and the clock's start 0.
  void MoveClockTo(float position);

  /// The custom item: never refers to a further chunk.
  std::uint32_t SaveFurtherChunk(const XQSaveItemsWriteContext& context);
  /// A reference to an existing chunk is accepted (its content is not used).
  bool LoadFurtherChunk(const XQSaveItemsReadContext& context, const XQSaveGameChunkHeader& chunk);

 private:
  XQAnimation* m_animation;
};
