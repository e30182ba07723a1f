// The game's script functions of the birds: send a bird to a location or
// anywhere, hold it at its place, make it static, and switch the bird places
// of a location on or off. All are done at once.

#include <cstdint>
#include <cstring>

#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr std::int32_t kBirdObjectType = 106;

// The bird the first parameter names. Without a logic object the assertion
// "pLob"; an object that is not a bird is reported under `function` with
// the name as the script gave it. Null in both cases.
ZORLogicObjectActorBird* FindBird(XQLogicObject* caller, const char* given, const char* function) {
  const char* resolved = nullptr;
  caller->ResolveObjectName(given, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = core && resolved ? core->FindLogicObjectIdByName(resolved) : -1;
  XQLogicObject* pLob = id >= 0 ? core->GetLogicObjectById(static_cast<std::uint32_t>(id)) : nullptr;
  if (!pLob) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "pLob");
    return nullptr;
  }
  auto* bird = dynamic_cast<ZORLogicObjectActorBird*>(pLob->GetTypedObject());
  const XQObjectForSetsRW* body = bird ? bird->GetGraphicObject() : nullptr;
  if (!body || body->m_type != kBirdObjectType) {
    XQFatalError(__FILE__, __LINE__, "%s( '%s' ) - should only be used on BIRD objects thank you.", function,
                 given);
    return nullptr;
  }
  return bird;
}

}  // namespace

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_fly_to_location(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORLogicObjectActorBird* bird = FindBird(caller, PARAM_STR(0), "a_fly_to_location"))
    bird->FlyToLocation(PARAM_INT(1));
  return 1;
}

int ZORLogicObject::a_bird_fly_to_random_location(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORLogicObjectActorBird* bird = FindBird(caller, PARAM_STR(0), "a_bird_fly_to_random_location"))
    bird->FlyToRandomLocation();
  return 1;
}

int ZORLogicObject::a_bird_remain_in_location(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORLogicObjectActorBird* bird = FindBird(caller, PARAM_STR(0), "a_bird_remain_in_location"))
    bird->SetRemainInLocation(static_cast<std::uint32_t>(PARAM_INT(1)));
  return 1;
}

int ZORLogicObject::a_set_bird_static(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // Reported under the name of the location row, as the scripts know it.
  if (ZORLogicObjectActorBird* bird = FindBird(caller, PARAM_STR(0), "a_fly_to_location"))
    bird->SetStatic(static_cast<std::uint32_t>(PARAM_INT(1)));
  return 1;
}

int ZORLogicObject::a_set_bird_location_enabled(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORBirdManager* birds = ZORBirdManager::GetBirdManager())
    birds->SetInterestingPositionEnabled(PARAM_INT(0), PARAM_INT(1));
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
