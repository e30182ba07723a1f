#pragma once
// The object animator of a bird.

#include <cstdint>
#include <string>

#include "game/characters/ZORObjectAnimatorActor.h"

/// The bird animations, by table index.
enum ZORBirdAnimation : std::int32_t {
  ZOR_BIRD_WALK = 0,
  ZOR_BIRD_PECK1 = 1,
  ZOR_BIRD_PECK2 = 2,
  ZOR_BIRD_IDLE1 = 3,
  ZOR_BIRD_IDLE2 = 4,
  ZOR_BIRD_FLY = 5,
  ZOR_BIRD_LAND = 6,
  ZOR_BIRD_TAKEOFF = 7,
  ZOR_NUMBER_OF_BIRD_ANIMATIONS = 8,
};

/// The walking character's animator with the 8 bird animations, named from
/// the bird's folder with ".QPC" added. A bird stays on foot whatever
/// looping type it is given, and its non-looping plays are never saved: it
/// saves -1 and a restore refuses any other index. Main thread only.
class ZORObjectAnimatorBird : public ZORObjectAnimatorActor {
 public:
  explicit ZORObjectAnimatorBird(XQObjectForSetsRW* object);
  ~ZORObjectAnimatorBird() override;

  /// -1 always.
  std::int32_t GetNonLoopingNameIndex() override { return -1; }
  /// Kept for the read's check, which refuses anything but -1.
  void SetNonLoopingNameIndex(std::int32_t value) override;
  /// The standard names, then the 8 bird ones: `path`, the entry and
  /// ".QPC".
  void BuildAnimationNames(const char* path) override;
  /// On foot, whatever `type` is.
  void SetLoopingType(std::uint32_t type) override;

  /// The full name of bird animation `i` (null outside the table).
  const char* GetBirdAnimationName(std::int32_t i) const;
  /// The entry of the bird table, without ".QPC" (null outside it).
  static const char* GetBirdAnimationEntry(std::int32_t i);

 protected:
  bool IsValidNonLoopingIndex(std::int32_t index) const override { return index == -1; }

 private:
  std::string m_birdAnims[ZOR_NUMBER_OF_BIRD_ANIMATIONS];
};
