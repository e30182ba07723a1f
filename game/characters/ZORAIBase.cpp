/*
 * Holds one game logic module for all AI objects and reaches the player's actor and the state
 * variables from it through the logic core.
 */
#include "game/characters/ZORAIBase.h"

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/util/XQFatalError.h"

ZORLogic* ZORAIBase::ms_ptrLogicModule = nullptr;

ZORAIBase::ZORAIBase(ZORLogic* logicModule) {
  // Returns before the assertion, so once a module is set a later argument is ignored, even null.
  if (ms_ptrLogicModule) return;
  XQ_ASSERT(logicModule);
  ms_ptrLogicModule = logicModule;
}

ZORAIBase::~ZORAIBase() {
  ms_ptrLogicModule = nullptr;
}

ZORLogic* ZORAIBase::GetLogicModule() {
  XQ_ASSERT(ms_ptrLogicModule);
  return ms_ptrLogicModule;
}

ZORLogicObjectActorPlayer* ZORAIBase::GetPlayerTypedObject() {
  ZORLogic* logic = GetLogicModule();
  ZORLogicCore* core = logic ? logic->GetZORCore() : nullptr;
  return core ? core->GetPlayerActor() : nullptr;
}

XQStateVariables* ZORAIBase::GetStateVariables() {
  ZORLogic* logic = GetLogicModule();
  ZORLogicCore* core = logic ? logic->GetZORCore() : nullptr;
  return core ? core->GetStateVariables() : nullptr;
}
