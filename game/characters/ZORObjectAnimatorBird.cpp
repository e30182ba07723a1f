#include "game/characters/ZORObjectAnimatorBird.h"

namespace {

constexpr const char* kBirdEntries[ZOR_NUMBER_OF_BIRD_ANIMATIONS] = {
    "walk", "peck1", "peck2", "idle1", "idle2", "fly", "land", "takeoff",
};

}  // namespace

ZORObjectAnimatorBird::ZORObjectAnimatorBird(XQObjectForSetsRW* object) : ZORObjectAnimatorActor(object) {}

ZORObjectAnimatorBird::~ZORObjectAnimatorBird() = default;

void ZORObjectAnimatorBird::SetNonLoopingNameIndex(std::int32_t value) {
  // Only -1 is ever saved; the read refuses any other value once every
  // field is in (a damaged save is no reason to stop the game).
  ZORObjectAnimatorActor::SetNonLoopingNameIndex(value);
}

void ZORObjectAnimatorBird::BuildAnimationNames(const char* path) {
  ZORObjectAnimatorActor::BuildAnimationNames(path);
  const std::string folder = path ? path : "";
  for (int i = 0; i < ZOR_NUMBER_OF_BIRD_ANIMATIONS; ++i) m_birdAnims[i] = folder + kBirdEntries[i] + ".QPC";
}

void ZORObjectAnimatorBird::SetLoopingType(std::uint32_t /*type*/) {
  ZORObjectAnimatorActor::SetLoopingType(ZOR_LOOPING_ON_FOOT);
}

const char* ZORObjectAnimatorBird::GetBirdAnimationEntry(std::int32_t i) {
  return i >= 0 && i < ZOR_NUMBER_OF_BIRD_ANIMATIONS ? kBirdEntries[i] : nullptr;
}

const char* ZORObjectAnimatorBird::GetBirdAnimationName(std::int32_t i) const {
  return i >= 0 && i < ZOR_NUMBER_OF_BIRD_ANIMATIONS ? m_birdAnims[i].c_str() : nullptr;
}
