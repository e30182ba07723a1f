#pragma once
// The object animator of an agile character.

#include <cstdint>
#include <string>

#include "game/characters/ZORObjectAnimatorActor.h"

/// The agile animations of a character, by table index.
enum ZORAgileAnimation : std::int32_t {
  ZOR_AGILE_BOX_IDLE = 0,
  ZOR_AGILE_BOX_TO_STAND = 1,
  ZOR_AGILE_PULL_BOX = 2,
  ZOR_AGILE_PULL_BOX_FAIL = 3,
  ZOR_AGILE_PUSH_BOX = 4,
  ZOR_AGILE_PUSH_BOX_FAIL = 5,
  ZOR_AGILE_PUSH_BOX_HIGH = 6,
  ZOR_AGILE_PUSH_BOX_HIGH_FAIL = 7,
  ZOR_AGILE_STAND_TO_BOX = 8,
  ZOR_AGILE_CLIMB_TO_HANG = 9,
  ZOR_AGILE_CLIMB05 = 10,
  ZOR_AGILE_CLIMB10 = 11,
  ZOR_AGILE_CLIMB15 = 12,
  ZOR_AGILE_CLIMB20 = 13,
  ZOR_AGILE_HANG = 14,
  ZOR_AGILE_HANG_TO_CLIMB = 15,
  ZOR_AGILE_DROP_TO_HANG = 16,
  ZOR_AGILE_DROP05 = 17,
  ZOR_AGILE_DROP10 = 18,
  ZOR_AGILE_DROP15 = 19,
  ZOR_AGILE_DROP20 = 20,
  ZOR_AGILE_HANG_TO_DROP = 21,
  ZOR_AGILE_HANG_TO_FALL = 22,
  ZOR_AGILE_JUMP = 23,
  ZOR_AGILE_LADDER_BOTTOM_OFF = 24,
  ZOR_AGILE_LADDER_BOTTOM_ON = 25,
  ZOR_AGILE_LADDER_DOWN = 26,
  ZOR_AGILE_LADDER_IDLE = 27,
  ZOR_AGILE_LADDER_TOP_OFF = 28,
  ZOR_AGILE_LADDER_TOP_ON = 29,
  ZOR_AGILE_LADDER_UP = 30,
  ZOR_AGILE_RUN_AGAINST_WALL = 31,
  ZOR_AGILE_DISMOUNT_RAILING = 32,
  ZOR_AGILE_MOUNT_RAILING = 33,
  ZOR_AGILE_RAILING_IDLE = 34,
  ZOR_AGILE_RAILING_LEFT = 35,
  ZOR_AGILE_RAILING_RIGHT = 36,
  ZOR_AGILE_SHIMMY_INSIDE_LEFT = 37,
  ZOR_AGILE_SHIMMY_INSIDE_RIGHT = 38,
  ZOR_AGILE_SHIMMY_LEFT = 39,
  ZOR_AGILE_SHIMMY_OUTSIDE_LEFT = 40,
  ZOR_AGILE_SHIMMY_OUTSIDE_RIGHT = 41,
  ZOR_AGILE_SHIMMY_RIGHT = 42,
  ZOR_AGILE_SHIMMY_SHUFFLE = 43,
  ZOR_AGILE_SIDESTEP_IDLE = 44,
  ZOR_AGILE_SIDESTEP_INSIDE_LEFT = 45,
  ZOR_AGILE_SIDESTEP_INSIDE_RIGHT = 46,
  ZOR_AGILE_SIDESTEP_LEFT = 47,
  ZOR_AGILE_SIDESTEP_OUTSIDE_LEFT = 48,
  ZOR_AGILE_SIDESTEP_OUTSIDE_RIGHT = 49,
  ZOR_AGILE_SIDESTEP_RIGHT = 50,
  ZOR_AGILE_SIDESTEP_SHUFFLE = 51,
  ZOR_AGILE_SIDESTEP_TO_STAND = 52,
  ZOR_AGILE_STAND_TO_SIDESTEP = 53,
  ZOR_NUMBER_OF_AGILE_ANIMATIONS = 54,
};

/// A saved non-looping index with this bit names an agile animation.
inline constexpr std::int32_t ZOR_AGILE_SAVE_BIT = 0x40000000;

/// The walking character's animator with the 54 agile animations (each with
/// its play flags) and the agile looping types: hanging, ladder, railing,
/// sidestep and box, each with an idle and a shuffle. Saves an agile play as
/// its index with `ZOR_AGILE_SAVE_BIT`. Main thread only.
class ZORObjectAnimatorActorAgile : public ZORObjectAnimatorActor {
 public:
  explicit ZORObjectAnimatorActorAgile(XQObjectForSetsRW* object);
  ~ZORObjectAnimatorActorAgile() override;

  /// A standard animation's index, an agile one's index with
  /// `ZOR_AGILE_SAVE_BIT`, or -1.
  std::int32_t GetNonLoopingNameIndex() override;
  /// The standard names, then the 54 agile ones, as `path` followed by the
  /// table's entries; an agile play keeps its (new) name.
  void BuildAnimationNames(const char* path) override;
  /// The agile types take their idle and shuffle from the agile table and
  /// always forget the handles; the others are the walking animator's.
  void SetLoopingType(std::uint32_t type) override;
  /// The game's finish; a finished HANG_TO_FALL pushes the actor 1.7 m/s
  /// backwards and 4 m/s down.
  void FinishNonLooping() override;

  /// As `PlayActorAnimation` with the agile table and its play flags; the
  /// actor's router stops too.
  virtual void PlayAgileAnimation(std::int32_t i, const XQMatrix4* start = nullptr,
                                  const XQVector3* position = nullptr);
  /// The full name of agile animation `i` (null outside the table).
  const char* GetAgileAnimationName(std::int32_t i) const;
  /// The entry and the play flags of the agile table (null and 0 outside
  /// it).
  static const char* GetAgileAnimationEntry(std::int32_t i);
  static std::int32_t GetAgileAnimationFlags(std::int32_t i);
  /// One of the five agile looping types.
  static bool IsAgileLoopingType(std::uint32_t type);

 protected:
  /// Agile types: moving backwards (speed below 0) the shuffle (at rate 1.5
  /// when hanging), else the idle, each looping with blend 0.25.
  void UpdateOtherLooping(float dt, float speed) override;
  const char* GetLoopingAnimationName(std::uint32_t type, std::uint32_t index) const override;
  std::uint32_t GetLoopingTableSize(std::uint32_t type) const override;
  bool IsValidNonLoopingIndex(std::int32_t index) const override;
  const char* GetNonLoopingNameOfIndex(std::int32_t index) const override;
  std::int32_t GetNonLoopingFlagsOfIndex(std::int32_t index) const override;

 private:
  std::string m_actorAgileAnimationNames[ZOR_NUMBER_OF_AGILE_ANIMATIONS];
};
