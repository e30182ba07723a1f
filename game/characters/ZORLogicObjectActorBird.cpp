#include "game/characters/ZORLogicObjectActorBird.h"

#include <memory>

#include "game/characters/ZORActorBird.h"

void ZORLogicObjectActorBird::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORActorBird>(), "ptrActorObject");
}
