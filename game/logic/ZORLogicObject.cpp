/*
 * Gives a logic object its game behaviour: a type number selects the typed part that is attached
 * to it, and positioned parts then create their graphics object. Script calls with ids in the
 * game's range go through the game's function table and the rest fall back to the base class.
 * Designer properties are read through record pointers kept on the object, which are dropped once
 * the state variables have removed a scope. Reach and sight questions are answered by line tests
 * against the object manager, with collisions and physics options changed only while a query
 * lasts.
 */
#include "game/logic/ZORLogicObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "engine/physics/QyPhysicsManager.h"
#include "game/audio/ZORLogicObjectBgm.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORLogicObjectAudioEnvironmental.h"
#include "game/logic/ZORLogicObjectAudioReverb.h"
#include "game/logic/ZORLogicObjectNoPosition.h"
#include "game/logic/ZORLogicObjectNotepad.h"
#include "game/logic/ZORLogicObjectProp.h"
#include "game/logic/ZORLogicObjectPropMultiPosition.h"
#include "game/logic/ZORLogicObjectSceneManager.h"
#include "game/logic/ZORLogicObjectSimpleActor.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSets.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQByteBuffer.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"

namespace {

// The save record is the base class's sync state followed directly by the four-byte ready flag, so
// the flag's offset is the size of the base record.
constexpr std::size_t kReadyFlagOffset = XQLogicObject::kRecordSize;
// Stops the build if either size changes without the other, since saving and loading both rely on
// this layout.
static_assert(kReadyFlagOffset + 4 == ZORLogicObject::kSaveRecordSize);

// Bone ids of character models.
constexpr std::int32_t kLeftFootBoneId = 4600;
constexpr std::int32_t kEyeBoneId = 200;
// Half the field of view, in radians, either way in pan and tilt.
constexpr float kHalfFieldOfView = 1.0471976f;

// Stores the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(unsigned char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t GetU32(const unsigned char* at) {
  std::uint32_t v = 0;
  // The byte is widened to unsigned before the shift; as a plain int, a high byte of 0x80 or more
  // would be shifted into the sign bit.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}

using ZORLogicHelpers::ReportAssert;

// Whether the object model file of that name can be opened in the section's
// folder (or the global one).
bool ObjectModelExists(ZORLogicCore& core, XQFile& f, const char* name, bool inSection) {
  // The caller's file object is reused, so each probe replaces the path left by the one before. An
  // empty path counts as not found.
  const std::string path = core.ConstructURLObjectData(name, inSection ? 1 : 0);
  if (path.empty()) return false;
  f.SetPathAndName(path.c_str());
  return f.Exists();
}

// The object manager of the game's queries; null (reported) without one.
ZORObjectManagerForSets* QueryObjects() {
  auto* objects = dynamic_cast<ZORObjectManagerForSets*>(ZORLogicObject::GetZORLogic()->GetObjectManager());
  XQ_ASSERT(objects);
  return objects;
}

// The graphics object of a positioned object, null for any other.
XQObject* GraphicsObjectOf(ZORLogicObject* object) {
  // The object itself must not be null. Types without a position are turned away before their
  // graphics object is asked for.
  if (!object->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) return nullptr;
  return object->GetGraphicsObject();
}

// Switches an object's collisions off for a query and back on afterwards
// when they were on.
class CollisionsOff {
 public:
  // The earlier state is read before collisions are switched off. A null object records false, so
  // the destructor never touches it.
  explicit CollisionsOff(XQObject* object)
      : m_object(object), m_wasOn(object && object->IsCollisionModelEnabled()) {
    if (m_object) m_object->DisableCollisions();
  }
  ~CollisionsOff() {
    // An object whose collisions were already off stays off, which lets these guards nest.
    if (m_wasOn) m_object->EnableCollisions();
  }
  // A copy would switch collisions back on when it died, while the original's query was still
  // running.
  CollisionsOff(const CollisionsOff&) = delete;
  CollisionsOff& operator=(const CollisionsOff&) = delete;

 private:
  XQObject* m_object;
  bool m_wasOn;
};

// Sets the physics manager's path-query flag for its lifetime and restores
// the option word afterwards.
class PathQueryScope {
 public:
  // Without a physics manager the scope does nothing, at either end.
  PathQueryScope() : m_physics(QyPhysicsManager::Find()) {
    if (!m_physics) return;
    m_saved = m_physics->GetOptions();
    m_physics->SetOptions(m_saved | QyPhysicsManager::kOptionPathQuery);
  }
  ~PathQueryScope() {
    // Puts back the whole option word, not just the one flag. A flag that was already set stays
    // set, but other option changes made within the scope are lost.
    if (m_physics) m_physics->SetOptions(m_saved);
  }
  PathQueryScope(const PathQueryScope&) = delete;
  PathQueryScope& operator=(const PathQueryScope&) = delete;

 private:
  QyPhysicsManager* m_physics;
  std::uint32_t m_saved = 0;
};

// The eye point of the sight test; false (reported) for a character
// without an eye bone.
bool EyePoint(ZORLogicObject* object, XQVector3& out) {
  // Objects that are not characters have no eye bone to look for; their position raised by 0.05
  // stands in, which keeps the line's end off the object's base height.
  if (!object->ContainsAnyType(ZOR_LOBTYPE_ACTOR_SIMPLE)) {
    out = object->GetPosition();
    out.y += 0.05f;
    return true;
  }
  XQObject* graphics = GraphicsObjectOf(object);
  XQModel* model = graphics ? graphics->GetModel() : nullptr;
  // A missing graphics object, a missing model and a missing bone all end as -1, so one check
  // covers the three.
  const std::int32_t eyeBoneIndex = model ? model->FindBone(kEyeBoneId) : -1;
  XQ_ASSERT(eyeBoneIndex != -1);
  if (eyeBoneIndex == -1) return false;
  out = model->GetBonePosition(eyeBoneIndex);
  return true;
}

}  // namespace

// The flag lives on the core, so later objects of the same core skip the step. With no core, or
// one of another class, the cast gives null and nothing is registered.
ZORLogicObject::ZORLogicObject(XQProcess* ptrOwnerProcess, const char* name)
    : XQLogicForChaptersForSetsObject(ptrOwnerProcess, name) {
  // Each core's script event manager gets the player's event once; the
  // manager's Reset carries its events over.
  if (auto* core = dynamic_cast<ZORLogicCore*>(ms_ptrLogicCore); core && !core->HasPlayerScriptEvent()) {
    core->GetScriptEventManager()->AddEvent(&ZORPlayerScriptEvent::Instance());
    core->SetHasPlayerScriptEvent();
  }
}

ZORLogic* ZORLogicObject::GetZORLogic() {
  return dynamic_cast<ZORLogic*>(GetLogic());
}

ZORLogicCore* ZORLogicObject::GetZORLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return dynamic_cast<ZORLogicCore*>(ms_ptrLogicCore);
}

// The type is read in two ways: as a set of bits, to decide whether a model file must be looked
// for, and as an exact number in the switch, to choose the class. A new type therefore needs its
// own case even when its bits are already known.
void ZORLogicObject::CreateTypedObject(std::int32_t type) {
  bool forceFallbackModel = false;
  if ((type & ZOR_LOBTYPE_WALKING) != 0) {
    const char* loadNameModel = GetStateVars()->GetString(GetName(), "loading_name_model");
    XQ_ASSERT(loadNameModel);
    std::unique_ptr<XQFile> f(XQPlatform::GetPlatform()->CreateFile());
    XQ_ASSERT(f);
    ZORLogicCore* core = GetZORLogicCore();
    // The core's setting wins outright, so no file is probed when it is on.
    if (core && core->m_alwaysForceDefaultModel != 0) {
      forceFallbackModel = true;
    } else if (core && loadNameModel && f) {
      // The fallback is used only when the model is in neither place. The global folder is probed
      // only after the section's folder has failed. Without a name or a file object the flag stays
      // false.
      forceFallbackModel = !ObjectModelExists(*core, *f, loadNameModel, true) &&
                           !ObjectModelExists(*core, *f, loadNameModel, false);
    }
  }

  // Set before the part is built, because the part's constructor receives this object and may ask
  // for its type.
  m_type = type;
  // Positioned parts are held apart from the others because they need further steps after
  // construction. At most one of the two pointers is set by the switch.
  std::unique_ptr<ZORLogicObjectWithPosition> positioned;
  XQLogicObjectBase* typed = nullptr;
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 22:
    case 23:
    case 32:
      typed = new ZORLogicObjectNoPosition(this);
      break;
    case XQ_LFC_TYPE_SCENE_MANAGER:
      typed = new ZORLogicObjectSceneManager(this);
      break;
    case ZOR_LOBTYPE_NOTEPAD:
      typed = new ZORLogicObjectNotepad(this);
      break;
    case ZOR_LOBTYPE_BGM:
      typed = new ZORLogicObjectBgm(this);
      break;
    case 0x30005:
      positioned = std::make_unique<ZORLogicObjectSimpleActor>(this);
      break;
    case 0x70021:
      positioned = std::make_unique<ZORLogicObjectActorBird>(this);
      break;
    case 0xF0006:
      positioned = std::make_unique<ZORLogicObjectActor>(this);
      break;
    case ZOR_LOBTYPE_PARTNER:
      positioned = std::make_unique<ZORLogicObjectActorPartner>(this);
      break;
    case ZOR_LOBTYPE_PLAYER:
      positioned = std::make_unique<ZORLogicObjectActorPlayer>(this);
      break;
    case 0x21000C:
    case 0x21000D:
    case 0x21000F:
    case 0x210010:
      positioned = std::make_unique<ZORLogicObjectProp>(this);
      break;
    case 0x21000E:
      positioned = std::make_unique<ZORLogicObjectPropMultiPosition>(this);
      break;
    case 0x810012:
      positioned = std::make_unique<ZORLogicObjectAudioEnvironmental>(this);
      break;
    case 0x810013:
      positioned = std::make_unique<ZORLogicObjectAudioReverb>(this);
      break;
    default:
      // Neither pointer is set here, so no new part is attached below.
      XQFatalError(__FILE__, __LINE__, "Object type %d (%08x) not handled in ZORLogic", type,
                   static_cast<unsigned>(type));
      break;
  }
  if (positioned) {
    // Only these three types are told about the fallback, and they are told before their graphics
    // object is created. For other types with the walking bit the result of the probe is not used.
    if (type == 0xF0006 || type == ZOR_LOBTYPE_PARTNER || type == ZOR_LOBTYPE_PLAYER) {
      positioned->SetForceDefaultModel(forceFallbackModel ? 1 : 0);
    }
    // The plain pointer is kept because release empties the owner. The part is attached first, so
    // code run while the graphics object is created can already reach it through this object.
    ZORLogicObjectWithPosition* part = positioned.get();
    SetTypedObject(positioned.release());
    part->CreateGraphicObject();
  } else if (typed) {
    SetTypedObject(typed);
  }
  // Remembers the result of the cast together with the part it was made for, so GetActorPart can
  // tell whether the answer still applies.
  m_actorPartOf = GetTypedObject();
  m_actorPart = dynamic_cast<ZORLogicObjectActor*>(GetTypedObject());
  XQ_ASSERT(m_ptrTypedLogicObject);
}

ZORLogicObjectActor* ZORLogicObject::GetActorPart() const {
  XQLogicObjectBase* typed = GetTypedObject();
  // The remembered answer, which may be null for a part that is no actor, holds only for the same
  // part. If another part has been attached since, the cast is done afresh.
  if (typed == m_actorPartOf) return m_actorPart;
  return dynamic_cast<ZORLogicObjectActor*>(typed);
}

// Maps the process's pending function id to an index in the game's table. An index of -1 means the
// id lies outside the game's range and belongs to the base class; an index past the end of the
// table is reported and ends the call with 0.
int ZORLogicObject::CallScriptFunction() {
  const std::int32_t id = GetOwnerProcess()->GetPendingFunction();
  const std::int32_t actualFunctionIndex = GetFunctionIndex(id, kFirstFunctionId, kLastBlockId);
  if (actualFunctionIndex == -1) return XQLogicForChaptersForSetsObject::CallScriptFunction();
  if (actualFunctionIndex >= ms_functionTableZORLogicObjectSize) {
    ReportAssert(__FILE__, __LINE__, "actualFunctionIndex < ms_functionTableZORLogicObjectSize");
    return 0;
  }
  return RunScriptFunction(GetGameScriptFunction(static_cast<std::size_t>(actualFunctionIndex)));
}

// Follows the same route as CallScriptFunction but without running or reporting anything. A table
// entry that holds the not-implemented placeholder counts as no function.
bool ZORLogicObject::HasScriptFunction(std::int32_t id) const {
  const std::int32_t index = GetFunctionIndex(id, kFirstFunctionId, kLastBlockId);
  if (index == -1) return XQLogicForChaptersForSetsObject::HasScriptFunction(id);
  return index < ms_functionTableZORLogicObjectSize &&
         GetGameScriptFunction(static_cast<std::size_t>(index)) != &NotImplementedScriptFunction;
}

// Does no range check of its own: callers must compare the index with the table size first, as
// both callers here do.
XQScriptFunction ZORLogicObject::GetGameScriptFunction(std::size_t index) const {
  return ms_functionTableZORLogicObject[index];
}

void ZORLogicObject::PerFrame() {
  XQLogicForChaptersForSetsObject::PerFrame();
  CheckRoutingFlag();
}

// Takes down the route-active sync flag once routing has ended. The flag is kept while the router
// is in any state but idle, and an object with no graphics object or router is treated as having
// no route.
void ZORLogicObject::CheckRoutingFlag() {
  XQSyncChannels& channels = GetSyncChannels();
  if (channels.Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE) == 0) return;
  auto* object = dynamic_cast<XQObjectForSets*>(GraphicsObjectOf(this));
  if (object && object->m_router && object->m_router->m_routingType != XQ_ROUTE_IDLE) return;
  // An agile actor may have asked for a path while its router is still idle. Clearing the flag
  // then would end the wait before the route had begun.
  if (ContainsType(ZOR_LOBTYPE_AGILE)) {
    const auto* agile = dynamic_cast<const ZORActorAgile*>(object);
    if (agile && agile->IsPathFindingRequested()) return;
  }
  channels.Clear(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE, 0.0f);
}

// An empty or null name means the player, whose current name comes from the alias manager. A given
// name is passed through as the same pointer, so it must outlive the use of outName.
void ZORLogicObject::ResolvePlayerParameter(const char* inParam, const char*& outName) {
  if (inParam && inParam[0] != '\0') {
    outName = inParam;
    return;
  }
  const char* outParam = nullptr;
  if (!GetLogicCore()->GetAliasManager()->ResolveName(ZOR_NAME_PLAYER, outParam) || !outParam) {
    ReportAssert(__FILE__, __LINE__,
                 "GetLogicCore().GetAliasManager().RetrieveAliasValueAsString( ZOR_NAME_PLAYER, outParam )");
    // After a failed look-up callers still get a string to work with, never null.
    outParam = "";
  }
  outName = outParam;
}

void ZORLogicObject::LoadModel(const char* loadNameModel, const char* loadNameAnimations) {
  // The base class loads first, because the positioning entity is set on the model at the end.
  XQLogicForChaptersForSetsObject::LoadModel(loadNameModel, loadNameAnimations);
  static constexpr const char* kVariable = "positioning_entity";
  // Asked for without a type, so that a property of the wrong type can be reported rather than
  // taken for a missing one. A missing property is allowed.
  const XQNamedDataValue* value = GetStateVars()->GetVariable(GetName(), kVariable, XQ_NDT_NO_TYPE_SET);
  if (!value) return;
  const bool isString = value->GetType() == XQ_NDT_STRING || value->GetType() == XQ_NDT_MUTABLE_STRING;
  if (value->GetNumElements() != XQNDS_NOT_AN_ARRAY || !isString) {
    XQFatalError(__FILE__, __LINE__, "\"%s\": \"%s\" property must be a single string.", GetName(),
                 kVariable);
    return;
  }
  if (!ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) {
    XQFatalError(__FILE__, __LINE__, "\"%s\": \"%s\" property can't be used with non-graphical objects.",
                 GetName(), kVariable);
    return;
  }
  const char* entity = value->GetString();
  if (!entity || entity[0] == '\0') return;
  if (XQModel* model = GetModel()) model->SetPositioningEntity(entity);
}

// The first argument is a reference to one of the kept member pointers, so a record found here is
// remembered in place and the next call returns it without a look-up. A miss is not remembered:
// each later call searches again and finds a variable that has been added meanwhile.
XQNamedDataValue* ZORLogicObject::FindRecord(XQNamedDataValue*& record, const char* variableName,
                                             std::int32_t type, bool report) {
  XQStateVariables* vars = GetStateVars();
  // Kept pointers are valid only while no scope has been removed. The reference passed in is one
  // of the pointers cleared here, so it too becomes null and is looked up again below.
  if (vars->GetNumScopeRemovals() != m_recordsScopeRemovals) {
    // A removed scope may have held any of them.
    m_recordsScopeRemovals = vars->GetNumScopeRemovals();
    m_isInteractableRecord = nullptr;
    m_interactDistanceRecord = nullptr;
    m_autoRouteRecord = nullptr;
    m_interactHeightRecord = nullptr;
    for (XQNamedDataValue*& kept : m_hearingDistanceRecords) kept = nullptr;
  }
  if (record) return record;
  record = vars->GetVariable(GetName(), variableName, type);
  // The typed getter is called only for the error it raises, and its result is thrown away.
  // Optional properties pass false and stay silent.
  if (!record && report) {
    // The store's own missing-variable error.
    if (type == XQ_NDT_FLOAT) {
      static_cast<void>(GetStateVars()->GetFloat(GetName(), variableName));
    } else {
      static_cast<void>(GetStateVars()->GetInteger(GetName(), variableName));
    }
  }
  return record;
}

// An object without the property can be interacted with; only an explicit false turns it off. That
// is why a missing record is not reported.
bool ZORLogicObject::IsInteractable() {
  const XQNamedDataValue* record =
      FindRecord(m_isInteractableRecord, "is_interactable", XQ_NDT_BOOLEAN, false);
  return !record || record->GetBoolean() != 0;
}

// The property is expected to exist: a missing one is reported and reads as 0.
float ZORLogicObject::GetInteractDistance() {
  const XQNamedDataValue* record =
      FindRecord(m_interactDistanceRecord, "interact_distance", XQ_NDT_FLOAT, true);
  return record ? record->GetFloat() : 0.0f;
}

float ZORLogicObject::GetInteractHeight() {
  const XQNamedDataValue* record = FindRecord(m_interactHeightRecord, "interact_height", XQ_NDT_FLOAT, true);
  return record ? record->GetFloat() : 0.0f;
}

std::int32_t ZORLogicObject::GetAutoRoute() {
  const XQNamedDataValue* record = FindRecord(m_autoRouteRecord, "auto_route", XQ_NDT_INTEGER, true);
  return record ? record->GetInteger() : 0;
}

float ZORLogicObject::GetHearingDistance(std::int32_t index) {
  static constexpr const char* kNames[4] = {"hearing_distance_1", "hearing_distance_2", "hearing_distance_3",
                                            "hearing_distance_4"};
  // The unsigned cast turns a negative index into a very large number, so one comparison rejects
  // both ends. Index 0 reads hearing_distance_1 and index 3 reads hearing_distance_4.
  if (static_cast<std::uint32_t>(index) >= 4) return 0.0f;
  const auto slot = static_cast<std::size_t>(index);
  const XQNamedDataValue* record =
      FindRecord(m_hearingDistanceRecords[slot], kNames[slot], XQ_NDT_FLOAT, false);
  return record ? record->GetFloat() : 0.0f;
}

// The record starts zeroed, then the base state fills its front and the ready flag its last four
// bytes. Any change to this layout needs a new version number, because ReadSaveChunk accepts only
// the exact version and size.
void ZORLogicObject::WriteSaveChunk(XQSaveGameChunkWriter& chunk) const {
  unsigned char record[kSaveRecordSize] = {};
  SaveSyncState(record);
  PutU32(record + kReadyFlagOffset, static_cast<std::uint32_t>(GetReadyFlag()));
  chunk.SetVersion(kSaveRecordVersion);
  chunk.GetDataBuffer().Assign(record, kSaveRecordSize);
}

// Returns 0 on success, 3 for another version, and 2 when the size is wrong, the data is absent or
// the sync state is refused.
std::int32_t ZORLogicObject::ReadSaveChunk(const XQSaveGameChunkHeader& chunk) {
  if (chunk.GetVersion() != kSaveRecordVersion) return 3;
  if (chunk.GetDataSize() != kSaveRecordSize || !chunk.GetData()) return 2;
  const unsigned char* record = chunk.GetData();
  if (!RestoreSyncState(record, XQLogicObject::kRecordSize)) return 2;
  // Done last, so a refused record leaves the ready flag as it was.
  SetReadyFlag(static_cast<std::int32_t>(GetU32(record + kReadyFlagOffset)));
  return 0;
}

// Needs two answers from the level: nothing may block the straight line from the character's foot
// to the destination, and there must be something to stand on at its end.
bool ZORLogicObject::CanReachDirectly(ZORLogicObject* ptrTarget, const XQVector3& destination) {
  XQ_ASSERT(ptrTarget);
  if (!ptrTarget) return false;
  if (!ptrTarget->ContainsAnyType(ZOR_LOBTYPE_ACTOR_SIMPLE)) {
    ReportAssert(__FILE__, __LINE__, "ptrTarget->ContainsType( ZOR_LOBTYPE_ACTOR_SIMPLE )");
    return false;
  }
  ZORObjectManagerForSets* objects = QueryObjects();
  if (!objects) return false;
  XQObject* graphics = GraphicsObjectOf(ptrTarget);
  XQModel* model = graphics ? graphics->GetModel() : nullptr;
  const std::int32_t footBone = model ? model->FindBone(kLeftFootBoneId) : -1;
  // Starts at the left foot when the model has that bone, and otherwise at the object's own
  // position.
  const XQVector3 start = footBone >= 0 ? model->GetBonePosition(footBone) : ptrTarget->GetPosition();
  XQVector3 end = destination;
  // The line is kept level at the start's height. From a foot at 1.2 to a destination at 3.0 the
  // test runs at 1.2 throughout, so the destination's own height plays no part.
  end.y = start.y;

  // Lasts until the function returns, so the character's own body can affect neither of the two
  // line tests.
  const CollisionsOff collisionsOff(graphics);
  bool blocked = false;
  {
    // The inner block ends the path-query option before the ground test, which runs with the
    // physics manager's ordinary options.
    const PathQueryScope pathQuery;
    blocked = objects->LineHitsAnything(start, end, POLYGONAL_COLLISION_LEVEL(0), nullptr, nullptr);
  }
  if (blocked) return false;
  XQVector3 above = end;
  above.y += 0.1f;
  XQVector3 below = end;
  below.y -= 0.2f;
  // Here a hit is the good result. With the end at height 1.0 the probe runs from 1.1 down to 0.8,
  // and finding nothing there means the destination has no ground.
  return objects->LineHitsAnything(above, below, POLYGONAL_COLLISION_LEVEL(0), nullptr, nullptr);
}

// Runs the tests from cheap to costly: distance, then angle, then the line through the level. The
// eye points come first because all three use them.
bool ZORLogicObject::CanSee(ZORLogicObject* viewer, ZORLogicObject* ptrTarget) {
  XQ_ASSERT(ptrTarget);
  if (!ptrTarget || !viewer) return false;
  XQVector3 from;
  XQVector3 to;
  if (!EyePoint(viewer, from) || !EyePoint(ptrTarget, to)) return false;

  float sightDistance = 0.0f;
  float maxDistanceSq = 0.0f;
  // Without a sight distance the limit stays 0, so the viewer sees nothing unless both eye points
  // coincide.
  if (GetStateVars()->TryGetFloat(sightDistance, viewer->GetName(), "sight_distance")) {
    maxDistanceSq = sightDistance * sightDistance;
  }
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float dz = to.z - from.z;
  // Squares are compared to avoid a square root. With a sight distance of 5 the limit is 25, and
  // an offset of 3, 0, 4 gives exactly 25 and still passes.
  if (dx * dx + dy * dy + dz * dz > maxDistanceSq) return false;

  XQEuler towards;
  towards.SetFromDirection(from, to);
  XQEuler difference(viewer->GetGraphicsMatrix(), false);
  difference -= towards;
  // The limits are 60 degrees either way, themselves excluded: a difference of 50 degrees passes
  // and one of 70 fails. Pan and tilt are tested separately and both must pass.
  const auto inside = [](float angle) { return angle > -kHalfFieldOfView && angle < kHalfFieldOfView; };
  if (!inside(difference.m_pan) || !inside(difference.m_tilt)) return false;

  ZORObjectManagerForSets* objects = QueryObjects();
  if (!objects) return false;
  // The line begins and ends inside the two bodies, so both have their collisions off during the
  // test; otherwise either could block its own sight line.
  const CollisionsOff viewerOff(GraphicsObjectOf(viewer));
  const CollisionsOff targetOff(GraphicsObjectOf(ptrTarget));
  XQCollisionReport report(XQCollisionReport::kSharedCapacity);
  // Any hit reported between the eyes means the target is hidden.
  return !objects->LineHitsAnything(from, to, POLYGONAL_COLLISION_LEVEL(0),
                                    GetZORLogic()->GetVisibleGeometryIntersectionCallback(), &report);
}

// Works in two steps on the same object: the entry of seq_names at the given index is itself the
// name of a variable, and that variable holds the action list. Both outputs are cleared first, so
// a failure leaves null and 0.
bool ZORLogicObject::FindSequenceActions(const char* objectName, std::int32_t sequenceIndex,
                                         const std::int32_t*& actions, std::int32_t& count) {
  actions = nullptr;
  count = 0;
  const char* variableName = GetStateVars()->GetString(objectName, "seq_names", sequenceIndex);
  if (!variableName) return false;
  // A list with no actions, or one that is not an integer array, counts as
  // missing: there is no action to go to.
  const XQNamedDataValue* value = GetStateVars()->GetVariable(objectName, variableName, XQ_NDT_NO_TYPE_SET);
  if (!value || value->GetType() != XQ_NDT_INTEGER || value->GetNumElements() < 1) return false;
  actions = value->GetIntegerArray();
  count = value->GetNumElements();
  return true;
}

void ZORLogicObject::JumpToSequenceAction(const char* objectName, std::int32_t actionOffset) {
  XQLogicCore* core = GetLogicCore();
  // A null name takes the same path as an unknown one: the id becomes -1, no object is found and
  // the assertion reports it.
  const std::int32_t id = objectName ? core->FindLogicObjectIdByName(objectName) : -1;
  XQLogicObject* lob = id >= 0 ? core->GetLogicObjectById(static_cast<std::uint32_t>(id)) : nullptr;
  XQ_ASSERT(lob);
  if (!lob) return;
  const std::int32_t objcodeOffset = GetStateVars()->GetInteger(lob->GetName(), "objcode_offset");
  XQ_ASSERT(objcodeOffset >= 0);
  if (objcodeOffset < 0) return;
  XQProcess* process = lob->GetOwnerProcess();
  // The reset comes before the new program counter is set, so the counter set below decides where
  // the process goes on.
  process->ResetExecution();
  // The sum of two 32-bit values; one past the 32-bit range is past every
  // script and refused by the program counter's check.
  const std::int64_t pc = std::int64_t{objcodeOffset} + std::llabs(std::int64_t{actionOffset});
  process->SetProgramCounter(
      static_cast<std::int32_t>(std::min<std::int64_t>(pc, std::numeric_limits<std::int32_t>::max())));
  // The object has just been moved to another action, so its sync-ready variable is set back to
  // false.
  const std::int32_t notReady = 0;
  GetStateVars()->SetValue(lob->GetName(), "seq_sync_ready", XQ_NDT_BOOLEAN, &notReady, XQNDS_NOT_AN_ARRAY,
                           nullptr, true);
}

int ZORLogicObject::CreateSyncGroupFromParameters(XQLogicObject* caller, XQExprCell* params,
                                                  std::int32_t numParams) {
  // Checked before the names are gathered, because the array has a fixed size. A call with too
  // many names is reported and makes no group, yet still returns 1.
  if (numParams > g_maxSyncGrpSize) {
    ReportAssert(__FILE__, __LINE__, "numParams <= g_maxSyncGrpSize");
    return 1;
  }
  const char* names[g_maxSyncGrpSize] = {};
  std::int32_t count = 0;
  for (std::int32_t n = 0; n < numParams; ++n) {
    // A name is a text entry; any other entry reads as none.
    const char* name = PARAM_STR(n);
    if (!name) {
      ReportAssert(__FILE__, __LINE__, "PARAM_STR(n)");
      continue;
    }
    // Names are packed without gaps: with a valid first and third entry and an unreadable second,
    // the third lands in slot 1 and the count is 2.
    names[count++] = name;
  }
  GetZORLogicCore()->MakeSyncGroup(names, count);
  return 1;
}
