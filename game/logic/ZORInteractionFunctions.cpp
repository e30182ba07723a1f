// The script functions about what the player just did and what characters
// perceive: alias tests, tests of the player's interaction (several take it
// so that only one script reacts), sight, hearing, the floor surface, and
// the player's scene (bookings, the player killed).

#include <cstdint>
#include <cstring>

#include "game/characters/ZORActor.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneEntry.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/maths/XQVector3.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

constexpr std::int32_t kKindAction = 1;
constexpr std::int32_t kKindItem = 2;
constexpr std::int32_t kKindItemOnObject = 3;
constexpr std::int32_t kModeItemInUse = 5;
// An action that no interaction test reacts to.
constexpr std::int32_t kIgnoredActionId = 4;
// Bit of markup of a floor in shadow, where a character cannot be seen.
constexpr std::int32_t kTypeBitWalking = ZOR_LOBTYPE_WALKING;

ZORPlayerScriptEvent& Event() {
  return ZORPlayerScriptEvent::Instance();
}

// A null name never equals anything.
bool SameName(const char* a, const char* b) {
  return a && b && a[0] != '\0' && b[0] != '\0' && XQStringsEqualNoCase(a, b);
}

// The game logic object of exactly that name, or null.
using ZORLogicHelpers::FindGameObject;

// The object a parameter names, through the caller's aliases.
ZORLogicObject* ResolveGameObject(XQLogicObject* caller, const char* name) {
  const char* resolved = nullptr;
  caller->ResolveObjectName(name, resolved);
  return FindGameObject(resolved);
}

// The target of the alias ("player", "partner"), or null when it is none.
const char* ResolveAlias(const char* alias) {
  const char* target = nullptr;
  XQLogicObject::GetLogicCore()->GetAliasManager()->ResolveName(alias, target);
  return target;
}

int AliasTest(XQLogicObject* caller, XQExprCell* params, const char* alias) {
  CHECK_PARAM_STR(0);
  const char* target = ResolveAlias(alias);
  if (!target) {
    XQFatalError(__FILE__, __LINE__, "Unable to find current '%s'", alias);
    return 1;
  }
  XQSetFunctionResult(caller, SameName(target, PARAM_STR(0)) ? 1 : 0);
  return 1;
}

// Rows 14 and 167: the pending interaction of the two objects; `consume`
// takes it.
int InteractionTest(XQLogicObject* caller, XQExprCell* params, bool consume) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  const char* interactor = nullptr;
  const char* target = nullptr;
  caller->ResolveObjectName(PARAM_STR(0), interactor);
  caller->ResolveObjectName(PARAM_STR(1), target);
  ZORPlayerScriptEvent& event = Event();
  const bool matches =
      event.IsWaiting() && event.GetActionId() != kIgnoredActionId &&
      (event.GetInteractionKind() == kKindAction || event.GetInteractionKind() == kKindItem) &&
      SameName(event.GetInteractorName(), interactor) && SameName(event.GetObjectName(), target);
  if (matches && consume) event.ClearWaiting();
  XQSetFunctionResult(caller, matches ? 1 : 0);
  return 1;
}

// Rows 28 and 61: both objects must exist.
int SightTest(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  ZORLogicObject* ptrLOB1 = ResolveGameObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB1);
  if (!ptrLOB1) return 1;
  ZORLogicObject* ptrLOB2 = ResolveGameObject(caller, PARAM_STR(1));
  XQ_ASSERT(ptrLOB2);
  if (!ptrLOB2) return 1;
  XQSetFunctionResult(caller, ZORLogicObject::CanSee(ptrLOB1, ptrLOB2) ? 1 : 0);
  return 1;
}

// The squared distance between the two objects' positions.
float DistanceSquared(ZORLogicObject* a, ZORLogicObject* b) {
  const XQVector3 pa = a->GetPosition();
  const XQVector3 pb = b->GetPosition();
  const float dx = pb.x - pa.x;
  const float dy = pb.y - pa.y;
  const float dz = pb.z - pa.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool ZORLogicObject::CanHear(ZORLogicObject* listener, ZORLogicObject* ptrTarget) {
  XQ_ASSERT(ptrTarget);
  if (!listener || !ptrTarget) return false;
  const float d2 = DistanceSquared(listener, ptrTarget);
  // A target that is no character makes no noise.
  ZORLogicObjectActor* actor = ptrTarget->GetActorPart();
  const float noise = actor ? actor->GetNoiseLevel() : 0.0f;
  const float h4 = listener->GetHearingDistance(3);
  if (h4 * h4 < d2) return false;
  float band = 3.0f;
  const float h1 = listener->GetHearingDistance(0);
  if (d2 <= h1 * h1) {
    band = 0.0f;
  } else {
    const float h2 = listener->GetHearingDistance(1);
    if (d2 <= h2 * h2) {
      band = 1.0f;
    } else {
      const float h3 = listener->GetHearingDistance(2);
      if (d2 <= h3 * h3) band = 2.0f;
    }
  }
  return band < noise;
}

int ZORLogicObject::a_is_player(XQLogicObject* caller, XQExprCell* params) {
  return AliasTest(caller, params, ZOR_NAME_PLAYER);
}

int ZORLogicObject::a_is_partner(XQLogicObject* caller, XQExprCell* params) {
  return AliasTest(caller, params, "partner");
}

int ZORLogicObject::a_is_interaction_with_item(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  const ZORPlayerScriptEvent& event = Event();
  XQSetFunctionResult(caller,
                      event.GetInteractionKind() == kKindItem && SameName(event.GetItemName(), PARAM_STR(0)));
  return 1;
}

int ZORLogicObject::a_is_item_interaction(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORPlayerScriptEvent& event = Event();
  XQSetFunctionResult(caller, event.GetInteractionKind() == kKindItem && event.GetItemName() != nullptr);
  return 1;
}

int ZORLogicObject::a_is_item_in_use(XQLogicObject* caller, XQExprCell* /*params*/) {
  XQSetFunctionResult(caller, Event().GetMode() == kModeItemInUse);
  return 1;
}

int ZORLogicObject::a_is_action(XQLogicObject* caller, XQExprCell* params) {
  const std::int32_t action = Event().GetActionId();
  XQSetFunctionResult(caller, action != 0 && action == PARAM_INT(0));
  return 1;
}

int ZORLogicObject::a_is_interaction(XQLogicObject* caller, XQExprCell* params) {
  return InteractionTest(caller, params, true);
}

int ZORLogicObject::a_is_interacting(XQLogicObject* caller, XQExprCell* params) {
  return InteractionTest(caller, params, false);
}

int ZORLogicObject::a_is_item_used(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORPlayerScriptEvent& event = Event();
  const bool used = event.GetMode() == kModeItemInUse && SameName(event.GetItemName(), PARAM_STR(0));
  if (used) event.Reset(0);
  XQSetFunctionResult(caller, used);
  return 1;
}

int ZORLogicObject::a_is_item_used_by(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  const char* interactor = nullptr;
  caller->ResolveObjectName(PARAM_STR(0), interactor);
  ZORPlayerScriptEvent& event = Event();
  const std::int32_t kind = event.GetInteractionKind();
  const bool used = (kind == kKindItem || kind == kKindItemOnObject) && event.GetMode() == kModeItemInUse &&
                    event.GetActionId() == PARAM_INT(1) && SameName(event.GetInteractorName(), interactor);
  if (used) {
    event.ClearWaiting();
    if (kind == kKindItemOnObject) event.SetInteractionKind(0);
  }
  XQSetFunctionResult(caller, used);
  return 1;
}

int ZORLogicObject::a_is_combination_used(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  ZORPlayerScriptEvent& event = Event();
  if (event.GetMode() != kModeItemInUse || !event.GetItemName() || !event.GetSelectedItemName()) {
    XQSetFunctionResult(caller, 0);
    return 1;
  }
  // The names as they were before the first reset: a combination of an item
  // with itself matches both orders.
  const std::string item = event.GetItemName();
  const std::string second = event.GetSelectedItemName();
  const char* first = PARAM_STR(0);
  const char* other = PARAM_STR(1);
  bool used = false;
  if (SameName(item.c_str(), first) && SameName(second.c_str(), other)) {
    event.Reset(0);
    used = true;
  }
  if (SameName(item.c_str(), other) && SameName(second.c_str(), first)) {
    event.Reset(0);
    used = true;
  }
  XQSetFunctionResult(caller, used);
  return 1;
}

int ZORLogicObject::a_can_see_object(XQLogicObject* caller, XQExprCell* params) {
  return SightTest(caller, params);
}

int ZORLogicObject::a_is_seeing_object(XQLogicObject* caller, XQExprCell* params) {
  return SightTest(caller, params);
}

int ZORLogicObject::a_is_seeing_with_shadows(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* objects[2] = {};
  for (std::int32_t n = 0; n < 2; ++n) {
    objects[n] = ResolveGameObject(caller, PARAM_STR(n));
    if (!objects[n]) {
      const char* name = PARAM_STR(n);
      XQFatalError(__FILE__, __LINE__, "a_is_seeing_with_shadows: unknown object \"%s\"", name ? name : "");
      return 1;
    }
  }
  bool seen = CanSee(objects[0], objects[1]);
  if (seen && objects[1]->ContainsAnyType(kTypeBitWalking)) {
    const auto* actor = dynamic_cast<const ZORActor*>(objects[1]->GetGraphicsObject());
    if (actor && actor->IsOnShadowFloor()) seen = false;
  }
  XQSetFunctionResult(caller, seen);
  return 1;
}

int ZORLogicObject::a_can_hear_object(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  ZORLogicObject* ptrLOB1 = ResolveGameObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB1);
  if (!ptrLOB1) return 1;
  ZORLogicObject* ptrLOB2 = ResolveGameObject(caller, PARAM_STR(1));
  XQ_ASSERT(ptrLOB2);
  if (!ptrLOB2) return 1;
  XQSetFunctionResult(caller, CanHear(ptrLOB1, ptrLOB2));
  return 1;
}

int ZORLogicObject::a_get_floor_surface(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORLogicObject* lob = ResolveGameObject(caller, PARAM_STR(0));
  XQ_ASSERT(lob);
  if (!lob) return 1;
  // Only a character's part knows its floor.
  const auto* ptrActor = dynamic_cast<const ZORLogicObjectActor*>(lob->GetTypedObject());
  XQ_ASSERT(ptrActor);
  if (!ptrActor) return 1;
  XQSetFunctionResult(caller, ptrActor->GetFloorMaterial());
  return 1;
}

int ZORLogicObject::a_reset_player_script_event(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  Event().Reset(1);
  return 1;
}

int ZORLogicObject::a_player_killed(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  const char* player = ResolveAlias(ZOR_NAME_PLAYER);
  if (!player) {
    XQFatalError(__FILE__, __LINE__, "%s", "Unable to find current 'player' in a_player_killed()");
    return 1;
  }
  XQSceneManager* scenes = GetZORLogicCore()->GetSceneManager();
  if (!scenes) return 1;
  if (const char* scene = scenes->FindSceneOfObject(player)) {
    // The name lives in the entry that the stop empties.
    const std::string name = scene;
    scenes->StopScene(name.c_str());
  }
  return 1;
}

int ZORLogicObject::a_do_bookings(XQLogicObject* caller, XQExprCell* /*params*/) {
  // Only a scene's own script books its objects.
  auto* ptrSceneManager = caller->GetType() == XQ_LFC_TYPE_SCENE_MANAGER
                              ? dynamic_cast<XQLogicForChaptersObjectSceneManager*>(caller->GetTypedObject())
                              : nullptr;
  XQ_ASSERT(ptrSceneManager);
  if (!ptrSceneManager) return 1;
  XQSceneEntry* entry = ptrSceneManager->GetSceneEntry();
  if (!entry) return 1;
  if (!entry->TryBegin()) return 2;
  const char* player = ResolveAlias(ZOR_NAME_PLAYER);
  if (!player) {
    XQFatalError(__FILE__, __LINE__, "%s", "Unable to find current 'player' in a_do_bookings()");
    return 1;
  }
  if (entry->HasBookedObject(player)) Event().SetBooked(true);
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
