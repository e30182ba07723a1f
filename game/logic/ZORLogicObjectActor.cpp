#include "game/logic/ZORLogicObjectActor.h"

#include <memory>

#include "game/characters/ZORActorAgile.h"

void ZORLogicObjectActor::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORActorAgile>(), "ptrActorObject");
}
