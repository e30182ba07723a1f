#pragma once
// The object animator of a walking character.

#include <cstdint>
#include <functional>
#include <string>

#include "game/characters/ZORObjectAnimator.h"

class XQAnimationInstance;
class ZORActor;
struct XQSaveItemsReadContext;
struct ZORCharacterConstantsEntry;

/// Looping types of a character's animator.
inline constexpr std::uint32_t ZOR_LOOPING_NONE = 0;
inline constexpr std::uint32_t ZOR_LOOPING_ON_FOOT = 1;
inline constexpr std::uint32_t ZOR_LOOPING_STAIRS = 2;
inline constexpr std::uint32_t ZOR_LOOPING_CREEPING = 4;
inline constexpr std::uint32_t ZOR_LOOPING_FALLING = 8;
inline constexpr std::uint32_t ZOR_LOOPING_HANGING = 0x10000;
inline constexpr std::uint32_t ZOR_LOOPING_LADDER = 0x20000;
inline constexpr std::uint32_t ZOR_LOOPING_RAILING = 0x40000;
inline constexpr std::uint32_t ZOR_LOOPING_SIDESTEP = 0x80000;
inline constexpr std::uint32_t ZOR_LOOPING_BOX = 0x100000;

/// The standard animations of a walking character, by table index.
enum ZORActorAnimation : std::int32_t {
  ZOR_ANIM_FALL = 0,
  ZOR_ANIM_HIT_FLOOR = 1,
  ZOR_ANIM_CREEP_IDLE = 2,
  ZOR_ANIM_IDLE1 = 3,
  ZOR_ANIM_IDLE2 = 4,
  ZOR_ANIM_IDLE3 = 5,
  ZOR_ANIM_STAND = 6,
  ZOR_ANIM_CREEP = 7,
  ZOR_ANIM_RUN = 8,
  ZOR_ANIM_RUN_STOP = 9,
  ZOR_ANIM_WALK = 10,
  ZOR_ANIM_WALK_STOP = 11,
  ZOR_ANIM_STAIRS_DOWN = 12,
  ZOR_ANIM_STAIRS_UP = 13,
  ZOR_NUMBER_OF_ACTOR_ANIMATIONS = 14,
};

/// Slots of the looping handles and indices: stand, move, fast move, creep
/// idle, creep, walk stop, run stop.
inline constexpr int ZOR_LOOPING_SLOTS = 7;
inline constexpr int ZOR_SLOT_STAND = 0;
inline constexpr int ZOR_SLOT_MOVE = 1;
inline constexpr int ZOR_SLOT_FAST_MOVE = 2;
inline constexpr int ZOR_SLOT_CREEP_IDLE = 3;
inline constexpr int ZOR_SLOT_CREEP = 4;
inline constexpr int ZOR_SLOT_WALK_STOP = 5;
inline constexpr int ZOR_SLOT_RUN_STOP = 6;

/// Drives a walking character's skeletal animations: the 14 standard
/// animations named from the character's animation folder, the looping
/// type and the table indices it selects, the run stop, the idle counters
/// and an overridden pose. Saved with the framework animator's fields;
/// restored values that would index past the tables fail the read. Main
/// thread only.
class ZORObjectAnimatorActor : public ZORObjectAnimator {
 public:
  explicit ZORObjectAnimatorActor(XQObjectForSetsRW* object);
  ~ZORObjectAnimatorActor() override;

  /// The list "ZORObjectAnimatorActor" (parent "ZORObjectAnimator"). A
  /// looping type outside the ten, a looping index past the table, or a
  /// non-looping index other than -1 or a table index fail the read.
  XQSaveItems& GetSaveItems() override;
  /// The non-looping animation as a table index (-1: none or not one of
  /// the table's).
  std::int32_t GetNonLoopingNameIndex() override;
  /// Kept until the read is checked; a valid index then names the
  /// animation from the table (none for -1).
  void SetNonLoopingNameIndex(std::int32_t value) override;

  /// Rebuilds the 14 names as `path` followed by the table's entries; a
  /// standard animation playing non-looping keeps its (new) name. The hip
  /// is looked up and the default pose set from STAND.
  virtual void BuildAnimationNames(const char* path);
  /// The full name of standard animation `i` (null outside the table).
  const char* GetActorAnimationName(std::int32_t i) const;
  /// The entry of the standard table (null outside it).
  static const char* GetActorAnimationEntry(std::int32_t i);

  /// The game's play; no pose change is pending any more.
  void PlayNonLooping(const char* name, float delay, const XQMatrix4* start, const XQVector3* position,
                      std::int32_t flags) override;
  /// The framework's handles and the seven looping handles are forgotten.
  void ResetHandles() override;
  /// The framework's looping play after every cycle is forgotten; it runs
  /// alone (`m_loopingRelativeActive`) until the handles are next reset. No
  /// pose change is pending any more.
  std::uint32_t PlayLooping(const char* name, float delay, const XQMatrix4* start) override;
  /// The game's finish; the finished play stays pending (busy) until the
  /// next frame's update.
  void FinishNonLooping() override;

  /// Sets the looping type and the table indices it selects; the handles
  /// are forgotten except between on foot and creeping.
  virtual void SetLoopingType(std::uint32_t type);
  std::uint32_t GetLoopingType() const { return m_currentLoopingType; }

  /// Plays standard animation `i` non-looping with blend 0 from `start`
  /// (the object's transform when none), ending at `position` when one is
  /// given: the actor's move request is cleared, creeping turns to on foot
  /// and no walk stop is due.
  virtual void PlayActorAnimation(std::int32_t i, const XQMatrix4* start = nullptr,
                                  const XQVector3* position = nullptr);
  /// Starts RUN_STOP (blend 0.15, rate 1.1) when none plays; 1 when it
  /// started, else 0.
  virtual int StartRunStop();
  /// RUN_STOP is playing.
  bool IsRunStopPlaying() const;

  /// Engine animations off, a non-looping animation playing, a relative
  /// looping animation running or a finished one pending.
  virtual bool IsBusy() const;
  /// 2 with engine animations off, a non-looping play, a looping type
  /// other than on foot, stairs and creeping, or an overridden pose; else 1
  /// while an idle animation plays, 0 otherwise.
  virtual int GetStopState() const;
  /// A non-looping animation is playing.
  bool IsPlayingNonLooping() const;
  /// An idle animation plays.
  bool IsPlayingRandomIdle() const { return m_idleLastState == 1; }

  /// Off sets the idle state to -1; on (from -1) waits for the next idle.
  void EnableIdleAnimations(bool on);
  void ResetIdleInactiveTime() { m_idleInactiveTime = 0.0f; }
  float GetIdleInactiveTime() const { return m_idleInactiveTime; }

  /// Uses `name` instead of STAND (asserts "animationFilename" and
  /// "m_overriddenPoseAnimation"); looping type 1.
  virtual void UseOverriddenPoseAnimation(const char* name);
  /// Drops the overridden pose. While a non-looping or relative looping
  /// animation runs this is fatal ("UseDefaultPoseAnimation(): Unable to
  /// modify pose when animating - please move function call to precede
  /// triggering of animation.") and the pose stays.
  virtual void UseDefaultPoseAnimation();
  const char* GetOverriddenPose() const { return m_overriddenPoseAnimation; }
  /// A pose was switched and no animation has started since, nor has a
  /// frame update put it on: the character's locomotion waits for it.
  bool IsPoseChangePending() const { return m_poseChangePending; }

  /// One frame: the idle counter grows (to at most 30 s); on foot, unless
  /// a non-looping animation or the run stop plays: moving (speed 0.2 or
  /// more) the walk cycle up to the character's top walking speed, else
  /// the run cycle, each at speed / top speed, and a walk stop is due;
  /// standing, a due walk stop plays (blend 0.2) and after it the stand
  /// (the overridden pose instead when there is one) with its idles; the
  /// framework's update runs. A pending pose change is over.
  virtual void UpdateAnimation(float dt, float speed);

  /// Waits for the next idle (unless idles are off or a pose is
  /// overridden): 3.5 s less a whole random number from -1 to 1.
  void RestartIdleTimer();
  /// Counts the idle timer down while waiting; below 0 an idle starts in
  /// place of the stand: IDLE1 or IDLE2, or after 30 s without activity
  /// one of IDLE1 to IDLE3 (IDLE3 starts the 30 s again).
  void UpdateIdle(float dt);
  /// The whole numbers from low to high (both included) that idles draw;
  /// the game's logic generator unless set.
  std::function<std::int32_t(std::int32_t, std::int32_t)> m_random;

  std::uint32_t m_currentLoopingType = ZOR_LOOPING_NONE;
  std::uint32_t m_loopingHandles[ZOR_LOOPING_SLOTS] = {};
  std::uint32_t m_loopingIndicies[ZOR_LOOPING_SLOTS] = {};
  std::int32_t m_hipBoneIndex = -1;
  std::uint32_t m_loopingRelativeActive = 0;
  std::uint32_t m_playWalkStopAnimation = 0;
  float m_idleTimer = 0.0f;
  std::int32_t m_idleLastState = 0;
  float m_idleInactiveTime = 0.0f;
  std::uint32_t m_stood = 0;
  std::uint32_t m_creepBlending = 0;

 protected:
  /// The looping update of the current type: on foot, creeping, stairs and
  /// falling here; other types go to `UpdateOtherLooping`.
  virtual void UpdateLooping(float dt, float speed);
  /// The looping update of the types this animator does not know: none.
  virtual void UpdateOtherLooping(float /*dt*/, float /*speed*/) {}
  /// The full name of looping table index `index` of `type`'s table (the
  /// standard one here; null outside it).
  virtual const char* GetLoopingAnimationName(std::uint32_t type, std::uint32_t index) const;
  /// The number of entries a saved looping index of `type` may reach (14;
  /// the agile animator's agile types reach further).
  virtual std::uint32_t GetLoopingTableSize(std::uint32_t /*type*/) const {
    return ZOR_NUMBER_OF_ACTOR_ANIMATIONS;
  }
  /// The play flags of the animation a valid saved non-looping index names
  /// (0 for every standard animation).
  virtual std::int32_t GetNonLoopingFlagsOfIndex(std::int32_t /*index*/) const { return 0; }
  /// Before a play of one of the tables: the actor's move request cleared,
  /// creeping turned to on foot, no walk stop due, blend 0.
  void PrepareTablePlay();
  /// The index in `names` of the current play's name (-1: none there).
  std::int32_t IndexOfPlayIn(const std::string* names, std::int32_t count) const;
  /// The default pose from the current type's stand (the overridden pose
  /// on foot when one is set).
  void SetStandDefaultPose();
  /// The instance of a handle while it plays or waits (null otherwise).
  XQAnimationInstance* LiveInstance(std::uint32_t handle) const;
  /// The walking actor this animator moves (null for another object).
  ZORActor* GetActor() const;
  /// Whether a saved non-looping index names an animation of this animator.
  virtual bool IsValidNonLoopingIndex(std::int32_t index) const;
  /// The full name a valid saved non-looping index stands for (null for -1).
  virtual const char* GetNonLoopingNameOfIndex(std::int32_t index) const;

  std::string m_actorAnimationNames[ZOR_NUMBER_OF_ACTOR_ANIMATIONS];
  char* m_overriddenPoseAnimation = nullptr;
  bool m_nonLoopingFinishedPending = false;
  bool m_poseChangePending = false;

 private:
  // Standing on foot: the stand (or the overridden pose) plays and idles
  // come when it does; a stand that has ended starts again.
  void UpdateStanding(float dt);
  // On foot: after a run stop the stand; below 0.2 a due walk stop plays,
  // then the stand; faster the walk or the run cycle at the speed's rate.
  void UpdateOnFoot(float dt, float speed);
  // Creeping: below 0.2 the creep idle, faster the creep cycle at the
  // speed's rate.
  void UpdateCreeping(float speed);
  // On stairs: the stand below 0.2 either way, else the stair cycle of the
  // direction, held at the actor's stair phase.
  void UpdateOnStairs(float speed);
  // The character's constants (the defaults without a character).
  const ZORCharacterConstantsEntry& Constants() const;
  // The table index of a looping slot.
  std::int32_t LoopingIndex(int slot) const;
  // Starts looping table index `animation` in `slot` unless it plays, with
  // `blend`; its phase from the first live slot of `phaseFrom` (-1 ends the
  // list), else `phase`. The other cycles are forgotten.
  XQAnimationInstance* StartCycle(int slot, std::int32_t animation, const int (&phaseFrom)[2], float blend,
                                  float phase);
  // Refuses restored values that would index past the tables.
  bool CheckLoadedFields(const XQSaveItemsReadContext& context);
  // The non-looping index read from a save, until it is checked.
  std::int32_t m_loadedNonLoopingIndex = -1;
};
