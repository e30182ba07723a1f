#include "game/logic/ZORLogicObjectActorPartner.h"

#include <memory>

#include "game/characters/ZORActorAgile.h"

void ZORLogicObjectActorPartner::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORActorAgile>(), "ptrActorObject");
}
