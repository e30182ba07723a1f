/*
 * Builds the body of a walking character and answers questions about how it stands and moves.
 * CreateGraphicObject makes the body, SetUpBody works out its animation path and hands it over,
 * and LoadModel sees to it that a body ends up with a collision model. Derived characters reuse
 * GetCollisionRadii and SetUpBody with their own body type and folder choice. Each frame the state
 * variable "scene_status" is turned into the body's in-scene flag. The floor and noise queries
 * read the body when asked and store nothing in this object.
 */
#include "game/logic/ZORLogicObjectActor.h"

#include <memory>
#include <string>

#include "engine/common/QyKindCast.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQAllocationContext.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// The player character's animation set, for characters without their own model.
constexpr const char* kPlayerAnimationSet = "hollis";
// The file whose presence makes the section's animation folder the one used.
constexpr const char* kStandAnimation = "IDLING\\STAND.QPC";
// Slower than this a character makes no noise.
constexpr float kSilentSpeed = 0.1f;

using ZORLogicHelpers::FileExists;

// Null when there is no logic module or it is not a ZORLogic; SetUpBody then leaves the path
// empty.
ZORLogicCore* GameCore() {
  auto* logic = dynamic_cast<ZORLogic*>(XQLogicCore::FindLogicModule());
  return logic ? logic->GetZORCore() : nullptr;
}

}  // namespace

XQSaveItems& ZORLogicObjectActor::GetSaveItems() {
  using Items = XQSaveItemsT<ZORLogicObjectActor>;
  static Items items(&XQLogicObjectBase::GetBaseSaveItems(), "ZORLogicObjectActor");
  // The static list is shared by all objects of the class, so it is filled on the first call only;
  // without this test each call would add the items again.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORLogicObjectActor::m_isRunning, "m_isRunning", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORLogicObjectActor::m_isCreeping, "m_isCreeping", -1);
  }
  return items;
}

void ZORLogicObjectActor::PerFrame() {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  auto* body = dynamic_cast<ZORActor*>(GetGraphicObject());
  if (!vars || !body) return;
  const std::int32_t sceneStatusInt = vars->GetInteger(GetOwnerLogicObject()->GetName(), "scene_status");
  XQ_ASSERT(sceneStatusInt >= 0);
  // Only 2 marks a running scene. Both branches write the flag, so it clears by itself on the
  // first frame with another status.
  if (sceneStatusInt == 2) {
    // A character not in the set has no model to be idle with.
    if (body->GetActorAnimator()) body->ResetIdleInactiveTime();
    body->m_inScene = 1;
  } else {
    body->m_inScene = 0;
  }
}

void ZORLogicObjectActor::GetCollisionRadii(float& radius, float& barrierRadius) const {
  // These values stand when there are no state variables.
  radius = 0.4f;
  barrierRadius = 0.2f;
  if (XQStateVariables* vars = XQLogicObject::GetStateVars())
    ZORActor::GetActorCollisionSphereRadii(*GetOwnerLogicObject(), *vars, radius, barrierRadius);
}

void ZORLogicObjectActor::CreateGraphicObject() {
  XQ_ASSERT(!m_ptrGraphicObject);
  if (m_ptrGraphicObject) return;
  float radius = 0.0f;
  float barrierRadius = 0.0f;
  // Enter and Leave must stay paired: a return added between them would leave the context entered.
  XQAllocationContext::Get().Enter(2);
  GetCollisionRadii(radius, barrierRadius);
  auto* body = new ZORActorAgile(radius, barrierRadius);
  XQAllocationContext::Get().Leave();
  SetUpBody(body, "ptrActorObject", AnimationFolder::SectionFirst, true);
}

void ZORLogicObjectActor::SetUpBody(ZORActor* body, const char* check, AnimationFolder folder,
                                    bool forcePlayerSet) {
  // Ownership is taken at once, so the body is freed if anything below throws before
  // TakeGraphicObject receives it.
  std::unique_ptr<ZORActor> owned(body);
  const XQLogicObject* owner = GetOwnerLogicObject();
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  // Every set's loading reads "loading_name_animations" and reports it
  // missing; a character made without one takes its own name's set.
  const char* loadNameAnimations = "";
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t dataType = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (vars &&
      vars->FindVariable(owner->GetName(), "loading_name_animations", numElements, dataType, &entry)) {
    loadNameAnimations = vars->GetString(owner->GetName(), "loading_name_animations");
    XQ_ASSERT(loadNameAnimations);
  }
  const char* set =
      loadNameAnimations && loadNameAnimations[0] != '\0' ? loadNameAnimations : owner->GetName();
  // Tested last so that it wins over both the variable and the object's name.
  if (forcePlayerSet && GetForceDefaultModel() != 0) set = kPlayerAnimationSet;
  std::string path;
  if (ZORLogicCore* core = GameCore()) {
    if (folder == AnimationFolder::SectionFirst) {
      path = core->ConstructPathToAnimationData(set, "generic", 1);
      // The file name is appended without a separator, so the path must already end in one. An
      // empty path is tested as it is, since appending to it would probe a bare relative file
      // name.
      if (!FileExists(path.empty() ? path : path + kStandAnimation)) path.clear();
    }
    // Reached for Global, and for SectionFirst when the section has no standing animation.
    if (path.empty()) path = core->ConstructPathToAnimationData(set, "generic", 0);
  }
  if (owned) {
    XQAllocationContext::Get().Enter(2);
    owned->SetAnimationPath(path.empty() ? nullptr : path.c_str());
    XQAllocationContext::Get().Leave();
  }
  // This empties `owned`, so everything done to the body has to come before it.
  TakeGraphicObject(std::move(owned), check);
}

void ZORLogicObjectActor::LoadModel(const char* loadNameModel, const char* loadNameAnimations) {
  ZORLogicObjectSimpleActor::LoadModel(loadNameModel, loadNameAnimations);
  // Without a polygonal unit of its model, or without a model the loader
  // accepted, the character still has its collision spheres: an empty
  // collision model carries them.
  if (m_ptrCollisionModel || !m_ptrGraphicObject) return;
  XQAllocationContext::Get().Enter(2);
  m_ptrCollisionModel = new XQCollisionModel;
  XQAllocationContext::Get().Leave();
  // The member alone is not enough: the body has to be told too, since its own GetCollisionModel
  // is asked for the model.
  m_ptrGraphicObject->SetCollisionModel(m_ptrCollisionModel);
}

// A character's body is asked for on every hearing test: the casts
// remember the answer for the body's type rather than search its classes
// each time.
std::int32_t ZORLogicObjectActor::GetFloorSurface() {
  // The agile type is tried first because it is also a ZORActor and would otherwise match the
  // general cast below.
  if (const auto* agile = QyKindCast<const ZORActorAgile>(GetGraphicObject()))
    return agile->GetFloorSurfaceAt(-1);
  const auto* body = QyKindCast<const ZORActor>(GetGraphicObject());
  return body ? body->GetFloorSurface() : 0;
}

// The surface gives a base of 1 to 3 and the speed shifts it by one. On surface 3 creeping gives
// 2, walking 3 and faster movement 4; on surface 1 creeping gives 0, the same as standing still.
float ZORLogicObjectActor::GetNoiseLevel() {
  const auto* body = QyKindCast<const ZORActor>(GetGraphicObject());
  if (!body) return 0.0f;
  const float speed = body->m_currentSpeed;
  // Written as a negated comparison so that a speed that is not a number also counts as silent.
  if (!(speed >= kSilentSpeed)) return 0.0f;
  float base = 2.0f;
  switch (GetFloorSurface()) {
    case 1:
    case 8:
      base = 1.0f;
      break;
    case 3:
    case 5:
    case 6:
    case 7:
      base = 3.0f;
      break;
    default:
      break;
  }
  // Declared at function level because `constants` may point to it until the last comparison.
  const ZORCharacterConstantsEntry defaults;
  const ZORCharacterConstantsEntry* constants = body->GetCharacterConstants();
  if (!constants) constants = &defaults;
  // The limits are tested from slow to fast and include their own value: exactly the creeping top
  // speed still counts as creeping.
  if (speed <= constants->m_topSpeedCreeping) return base - 1.0f;
  if (speed <= constants->m_topSpeedWalking) return base;
  return base + 1.0f;
}

std::int32_t ZORLogicObjectActor::GetFloorMaterial() const {
  const auto* body = dynamic_cast<const ZORActor*>(GetGraphicObject());
  // The contact flag separates no floor, which gives 0, from a floor without a surface of its own,
  // which gives the default.
  if (!body || body->m_inContactWithFloor == 0) return 0;
  const std::int32_t surface = body->GetFloorSurface();
  return surface != 0 ? surface : g_defaultFloorSurfaceType;
}
