/*
 * Connects the player character to its controls and to the objects it can use. CreateGraphicObject
 * builds the steered body; PerFrame and SetPlayerLogicMode both run UpdateInteractables, which
 * limits itself by logic time, empties the game's interact map and offers it the suitable objects
 * again. The button map filters by reach, height and angle, while the point map takes usable
 * objects at any distance. Both get their records from MakeRecord, which asks GetInteractPosition
 * where to look. The mode and the next scan time are saved.
 */
#include "game/logic/ZORLogicObjectActorPlayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/common/QyKindCast.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORHistoryMaker.h"
#include "game/input/ZORInputController.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInteractable.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQAllocationContext.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveItemsT.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// Logic time between two interaction scans.
constexpr float kScanInterval = 0.1f;
// The button map measures from this far ahead of the player.
constexpr float kScanAhead = 0.5f;
constexpr float kPi = 3.14159265358979f;
// Characters' graphics object types, and the look bones of their interaction points.
constexpr std::int32_t kFirstCharacterType = 100;
constexpr std::int32_t kLastCharacterType = 107;
constexpr std::int32_t kTypeWithoutHead = 106;
constexpr std::int32_t kTypeLowHead = 101;
constexpr std::int32_t kLowHeadBone = 7000;
constexpr float kLowHeadOffset = -1.5f;
constexpr std::int32_t kHeadBone = 5000;
constexpr float kHeadOffset = 0.3f;

using ZORLogicHelpers::GameLogic;

// The record of `object` as an interact map takes it.
ZORInteractable MakeRecord(ZORLogicObject& object) {
  ZORInteractable record;
  record.m_objectName = object.GetName();
  record.m_stateName = object.GetName();
  ZORLogicObjectActorPlayer::GetInteractPosition(record.m_position, record.m_lookOffset, object);
  record.m_arrivalDistance = object.GetInteractDistance();
  record.m_heightOffset = object.GetInteractHeight();
  // The entity's name stands for the object; auto-routed objects are walked to.
  const std::int32_t autoRoute = object.GetAutoRoute();
  record.m_logicValue = autoRoute;
  // The const is cast away only to fit the field's type; nothing here writes through the pointer.
  record.m_logicReference = const_cast<char*>(object.GetEntityUidName());
  record.m_routeTarget = autoRoute != 0 ? record.m_logicReference : nullptr;
  record.m_interactable = object.IsInteractable() ? 1 : 0;
  return record;
}

}  // namespace

XQSaveItems& ZORLogicObjectActorPlayer::GetSaveItems() {
  using Items = XQSaveItemsT<ZORLogicObjectActorPlayer>;
  // The call must stay qualified: an unqualified one would enter this override again while its
  // static list is still being made.
  static Items items(&ZORLogicObjectActor::GetSaveItems(), "ZORLogicObjectActorPlayer");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectActorPlayer::m_logicMode, "m_logicMode", -1);
    items.AddSingleItem<Items::TypeAbsTime32>(&ZORLogicObjectActorPlayer::m_nextInteractUpdateTime,
                                              "m_nextInteractUpdateTime", -1);
    items.AddLoadCallbackItem(&ZORLogicObjectActorPlayer::CheckLoadedMode, "CheckLoadedMode(LoadCallback)",
                              -1);
  }
  return items;
}

bool ZORLogicObjectActorPlayer::CheckLoadedMode(const XQSaveItemsReadContext& /*context*/) {
  // The player modes dispatch on the mode: one from a damaged save would end
  // the game there.
  return m_logicMode > ZOR_PLAYER_MODE_UNDEFINED && m_logicMode < ZOR_PLAYER_MODE_NUM_MODES;
}

void ZORLogicObjectActorPlayer::CreateGraphicObject() {
  XQ_ASSERT(!m_ptrGraphicObject);
  if (m_ptrGraphicObject) return;
  float radius = 0.0f;
  float barrierRadius = 0.0f;
  // Stays 3 when there are no state variables as well as when the variable is missing.
  std::int32_t spheres = 3;
  XQAllocationContext::Get().Enter(2);
  GetCollisionRadii(radius, barrierRadius);
  if (XQStateVariables* vars = XQLogicObject::GetStateVars())
    spheres =
        vars->GetIntegerOr(GetOwnerLogicObject()->GetName(), "num_colli_spheres", XQNDS_NOT_AN_ARRAY, 3);
  auto* body = new ZORActorAgilePlayer(spheres, radius, barrierRadius);
  XQAllocationContext::Get().Leave();
  // The player made before the game has its input controller (a tool or a
  // test) is steered by nothing.
  if (ZORInputController* input = GameLogic() ? GameLogic()->FindInputController() : nullptr) {
    // The body gets the addresses of the inputs, not their present values, so they must stay in
    // place for as long as it may read them.
    body->SetMovementInputs(&input->GetInput(ZORInputController::INPUT_MOVE_AMOUNT),
                            &input->GetInput(ZORInputController::INPUT_MOVE_ANGLE));
  }
  // With false, the fallback model flag does not change the player's animation set, unlike the
  // plain actor's and the partner's.
  SetUpBody(body, "ptrPlayerObject", AnimationFolder::SectionFirst, false);
}

void ZORLogicObjectActorPlayer::PerFrame() {
  UpdateInteractables();
  if (ZORLogic* logic = GameLogic()) logic->GetHistoryMaker()->Update(this);
  ZORLogicObjectActor::PerFrame();
}

void ZORLogicObjectActorPlayer::SetPlayerLogicMode(std::int32_t logicMode) {
  // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails.
  const bool inRange = static_cast<std::uint32_t>(logicMode) < ZOR_PLAYER_MODE_NUM_MODES;
  if (!inRange)
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "logicMode < ZOR_PLAYER_MODE_NUM_MODES");
  // Tested again so that a bad mode is not stored even if the fatal error call returns.
  if (!inRange) return;
  m_logicMode = logicMode;
  // This scan obeys the same time limit, so a mode set just after a scan reaches the map only when
  // the next one is due.
  UpdateInteractables();
}

void ZORLogicObjectActorPlayer::UpdateInteractables() {
  ZORLogic* logic = GameLogic();
  ZORLogicCore* core = logic ? logic->GetZORCore() : nullptr;
  if (!core) return;
  // 1.
  const float clock = XQLogic::GetLogicClock();
  // After a scan at 12.0 the next is due at 12.1, so a frame at 12.05 returns here. A frame in
  // which no processes ran leaves the due time alone, and the scan happens on the next frame that
  // has them.
  if (clock < m_nextInteractUpdateTime || core->GetNumProcsRunThisPass() == 0) return;
  m_nextInteractUpdateTime = clock + kScanInterval;
  // 2.
  ZORInteractMapBase* map = logic->GetInteractMap();
  if (!map) return;
  // Read before Reset empties the map, so that the refill can favour the same object again.
  const char* previous = map->GetCurrentObjectName();
  map->Reset();
  // 3.
  if (m_logicMode == ZOR_PLAYER_MODE_PDA || m_logicMode == ZOR_PLAYER_MODE_MANUSCRIPT ||
      m_logicMode == ZOR_PLAYER_MODE_CITYMAP)
    return;
  // 4.
  XQStateVariables* vars = core->GetStateVariables();
  const XQLogicObject* self = GetOwnerLogicObject();
  bool found = false;
  std::int32_t first = 0;
  // With first 0 and last -1 the loop does not run unless the core supplies a range.
  std::int32_t last = -1;
  core->GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    XQLogicObject* ptrGameLOB = core->GetLogicObjectById(static_cast<std::uint32_t>(id));
    XQ_ASSERT(ptrGameLOB);
    auto* object = QyKindCast<ZORLogicObject>(ptrGameLOB);
    if (!object || object == self || !object->IsActiveInSet()) continue;
    const char* objectName = object->GetName();
    XQ_ASSERT(objectName);
    if (!objectName) continue;
    bool allowed = true;
    if (m_logicMode == ZOR_PLAYER_MODE_INDISPOSED) {
      // In this mode an object is refused unless its variable exists, is a single boolean and is
      // true. `allowed` holds back the button map only; the point map is still offered the object.
      allowed = false;
      std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
      std::int32_t dataType = XQ_NDT_NO_TYPE_SET;
      XQStateVariables::CacheEntry* entry = nullptr;
      if (vars->FindVariable(objectName, "is_interactable_always", numElements, dataType, &entry)) {
        XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
        XQ_ASSERT(dataType == XQ_NDT_BOOLEAN);
        if (numElements == XQNDS_NOT_AN_ARRAY && dataType == XQ_NDT_BOOLEAN)
          allowed = vars->GetBoolean(objectName, "is_interactable_always");
      }
    }
    // The candidate methods read the object's position and graphics matrix, so both must exist.
    if (!object->ContainsAnyType(ZOR_LOBTYPE_WITH_POSITION) || !object->GetGraphicsObject()) continue;
    if (allowed && map->AsButtonMap()) TryAddButtonMapCandidate(*object, found, previous);
    if (map->AsPointInteractMap()) AddPointMapCandidate(*object);
  }
}

void ZORLogicObjectActorPlayer::TryAddButtonMapCandidate(ZORLogicObject& object, bool& found,
                                                         const char* previous) {
  const XQObject* body = GetGraphicObject();
  ZORLogic* logic = GameLogic();
  if (!body || !logic) return;
  // 1.
  XQVector3 p;
  GetPosition(p);
  const XQVector3& forward = body->GetLocalTransform().at;
  // A player at (2, 0, 3) facing along +z measures from (2, 0, 3.5).
  const XQVector3 s(p.x + kScanAhead * forward.x, p.y + kScanAhead * forward.y, p.z + kScanAhead * forward.z);
  // 2.
  const float r = object.GetInteractDistance();
  const float h = object.GetInteractHeight();
  XQVector3 o;
  object.CopyPosition(o);
  // 3.
  if (std::fabs(s.y - o.y) > h) return;
  // 4. Short reaches compare plain distances, others squared ones.
  const float dx = s.x - o.x;
  const float dz = s.z - o.z;
  // Horizontal only, because height has its own limit above.
  const float d2 = dx * dx + dz * dz;
  // With a reach of 2 and offsets of 1.5 and 1, d2 is 3.25, below 4, and the object stays. A
  // negative reach takes the square root side and refuses everything; squaring it would make it
  // positive.
  const bool beyond = r < 1.0f ? std::sqrt(d2) > r : d2 > r * r;
  if (beyond) return;
  // 5.
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t dataType = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (vars && vars->FindVariable(object.GetName(), "interact_angle", numElements, dataType, &entry)) {
    XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
    XQ_ASSERT(dataType == XQ_NDT_FLOAT);
    if (numElements == XQNDS_NOT_AN_ARRAY && dataType == XQ_NDT_FLOAT) {
      const float angle = vars->GetFloat(object.GetName(), "interact_angle");
      // The variable holds the full angle in degrees: 90 gives a half angle of 45 degrees, about
      // 0.785 radians.
      const float half = angle * 0.5f / 360.0f * 2.0f * kPi;
      XQVector3 d(dx, 0.0f, dz);
      const float length = std::sqrt(d2);
      // At zero length the direction stays zero, the dot product is 0 and the angle counts as 90
      // degrees.
      if (length > 0.0f) d = XQVector3(dx / length, 0.0f, dz / length);
      // The direction runs from the object to the scan point, so this asks whether the player is
      // in front of the object, not whether the player faces it.
      const XQVector3& facing = object.GetGraphicsMatrix().at;
      // Rounding can push the product slightly past 1, where acos gives no number; the comparison
      // below would then be false and let the object through.
      const float c = std::clamp(d.x * facing.x + d.y * facing.y + d.z * facing.z, -1.0f, 1.0f);
      if (std::acos(c) > half) return;
    }
  }
  // 6.
  bool select = false;
  // `found` lasts for the whole scan. If the previous selection was "door" and lamp, door and
  // chair pass in that order, lamp and door are added with select true and chair with false.
  // Without a previous object in reach, each one passing is added with true.
  if (!found) {
    if (previous && XQStringsEqualNoCase(previous, object.GetName())) {
      found = true;
      select = true;
    } else {
      select = d2 < FLT_MAX;
    }
  }
  // 7.
  ZORInteractable record = MakeRecord(object);
  // This is the squared distance, not the plain one.
  record.m_distance = d2;
  logic->GetInteractMap()->AddInteractable(record, select);
}

void ZORLogicObjectActorPlayer::AddPointMapCandidate(ZORLogicObject& object) {
  ZORLogic* logic = GameLogic();
  if (!logic) return;
  // The cursor never picks an object that is not for use, so the map's
  // places (128 at most) are kept for those that are.
  if (!object.IsInteractable()) return;
  ZORInteractable record = MakeRecord(object);
  // Clears the offset that MakeRecord filled in; a character's head position is kept.
  record.m_lookOffset = 0.0f;
  record.m_distance = 0.0f;
  logic->GetInteractMap()->AddInteractable(record, false);
}

void ZORLogicObjectActorPlayer::GetInteractPosition(XQVector3& position, float& offset,
                                                    ZORLogicObject& object) {
  // Set first, so that the early returns below leave no offset.
  offset = 0.0f;
  XQObject* body = object.GetGraphicsObject();
  if (!body) {
    object.CopyPosition(position);
    return;
  }
  // The fallback for what follows: other object types keep it, and so does a character whose model
  // lacks the bone.
  position = body->GetLocalTransform().pos;
  if (body->m_type < kFirstCharacterType || body->m_type > kLastCharacterType) return;
  XQModel* model = body->GetModel();
  XQ_ASSERT(model);
  if (!model) return;
  if (body->m_type == kTypeWithoutHead) {
    object.CopyPosition(position);
    return;
  }
  const std::int32_t boneId = body->m_type == kTypeLowHead ? kLowHeadBone : kHeadBone;
  offset = body->m_type == kTypeLowHead ? kLowHeadOffset : kHeadOffset;
  // A negative index means the bone was not found; the position then stays the body's, while the
  // offset chosen above still applies.
  const std::int32_t bone = model->FindBone(boneId);
  if (bone >= 0) position = model->GetBonePosition(bone);
}
