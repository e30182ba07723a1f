#include "game/logic/ZORLogicObjectSimpleActor.h"

#include <memory>

#include "game/characters/ZORSimpleActor.h"

void ZORLogicObjectSimpleActor::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORSimpleActor>(), "ptrActorObject");
}
