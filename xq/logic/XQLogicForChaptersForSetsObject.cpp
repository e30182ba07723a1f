/*
 * Implements the game object used in sets: it creates the typed object for its type number, routes
 * script functions by id range, and passes model and position calls on to the typed object. Those
 * calls go through WithPosition, which reports an object without a position, and they test its
 * result before using it. On the way into a set, IsInSetActivationList tells whether the object
 * takes part and PositionAtLocationTag places it; Park takes it out again. The logic core is
 * shared by all objects through one static pointer, and code that needs the sets core must allow
 * for its being absent.
 */
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/util/XQAllocationContext.h"

#include <cstdio>
#include <cstring>

#include "engine/common/QyKindCast.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectNoPosition.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectSceneManager.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQNewChapterOrSetScriptEvent.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStrLen.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// Channel 1 (main bit 0x2) carries the animation bits, channel 2 (0x4) the
// camera animation's.
constexpr std::uint32_t kChannel1 = 0x2;
constexpr std::uint32_t kChannel2 = 0x4;

// If the fatal reporter returns, so does this function, and the caller carries on with the wrong
// kind of object. Callers therefore still have to test what they get.
void AssertPositioned(const XQLogicObject* object) {
  if (!object->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "ContainsType( XQ_LFCFS_TYPE_BIT_WITH_POSITION )");
  }
}

}  // namespace

// The first object made under a sets core registers the event and marks the core; later ones see
// the mark and skip it. With no core, or one of another kind, nothing is registered.
XQLogicForChaptersForSetsObject::XQLogicForChaptersForSetsObject(XQProcess* ptrOwnerProcess, const char* name)
    : XQLogicForChaptersObject(ptrOwnerProcess, name) {
  // Each core's script event manager gets the event once (its Reset carries
  // the events over to the new manager).
  if (XQLogicForChaptersForSetsCore* core = GetSetsLogicCore(); core && !core->HasNewChapterOrSetEvent()) {
    core->GetScriptEventManager()->AddEvent(&XQNewChapterOrSetScriptEvent::GetInstance());
    core->SetHasNewChapterOrSetEvent();
  }
}

void XQLogicForChaptersForSetsObject::CreateTypedObject(std::int32_t type) {
  m_type = type;
  // Everything created in the switch is allocated between Enter and Leave. The cases end in break
  // and not in return, because a return would skip the Leave and upset the pairing.
  XQAllocationContext::Get().Enter(0);
  switch (type) {
    case 0:
    case 1:
    case 2:
      SetTypedObject(new XQLogicForChaptersForSetsObjectNoPosition(this));
      break;
    case XQ_LFC_TYPE_SCENE_MANAGER:
      SetTypedObject(new XQLogicForChaptersForSetsObjectSceneManager(this));
      break;
    case XQ_LFCFS_TYPE_WITH_POSITION: {
      auto* typed = new XQLogicForChaptersForSetsObjectWithPosition(this);
      // The typed object is attached before its graphic object is made, so anything that asks this
      // object for it during that step, through WithPosition for instance, already finds it.
      SetTypedObject(typed);
      typed->CreateGraphicObject();
      break;
    }
    default:
      // If the reporter returns, no typed object has been attached, and the assertion after Leave
      // is there to catch that.
      XQFatalError(__FILE__, __LINE__, "Object type %d not handled in XQLogicForChaptersForSets", type);
      break;
  }
  XQAllocationContext::Get().Leave();
  XQ_ASSERT(m_ptrTypedLogicObject);
}

// Ids from 0x3000 to 0x3FFF belong to this class, and -1 as the index means that the id lies
// outside and is the base class's to answer. The size is tested before the table is read. An entry
// holding the not-implemented stub counts as not having the function.
bool XQLogicForChaptersForSetsObject::HasScriptFunction(std::int32_t id) const {
  const std::int32_t index = GetFunctionIndex(id, 0x3000, 0x3FFF);
  if (index == -1) return XQLogicForChaptersObject::HasScriptFunction(id);
  return index < ms_functionTableXQLogicForChaptersForSetsObjectSize &&
         ms_functionTableXQLogicForChaptersForSetsObject[static_cast<std::size_t>(index)] !=
             &NotImplementedScriptFunction;
}

int XQLogicForChaptersForSetsObject::CallScriptFunction() {
  // The function to run is not passed in; it is the one the owner process has pending.
  const std::int32_t id = GetOwnerProcess()->GetPendingFunction();
  const std::int32_t actualFunctionIndex = GetFunctionIndex(id, 0x3000, 0x3FFF);
  if (actualFunctionIndex == -1) return XQLogicForChaptersObject::CallScriptFunction();
  XQ_ASSERT(actualFunctionIndex < ms_functionTableXQLogicForChaptersForSetsObjectSize);
  // Needed as well as the assertion: if the reporter returns, this keeps an index beyond the table
  // from being used.
  if (actualFunctionIndex >= ms_functionTableXQLogicForChaptersForSetsObjectSize) return 0;
  return RunScriptFunction(
      ms_functionTableXQLogicForChaptersForSetsObject[static_cast<std::size_t>(actualFunctionIndex)]);
}

void XQLogicForChaptersForSetsObject::PerFrame() {
  XQLogicObject::PerFrame();
  const float dt = GetLogic()->GetLastTimeStep();
  XQSyncChannels& channels = GetSyncChannels();
  // The graphics object is looked up only for an object waiting on its
  // animations, which few are in a frame.
  if (ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION) && channels.Test(kChannel1, 1 | 2) != 0) {
    // Null when the graphics object is missing or of another kind, so both tests below begin with
    // it.
    auto* object = dynamic_cast<XQObjectForSets*>(GetGraphicsObject());
    // Filled in by the calls that test for the end, and handed to Clear along with the bit that
    // has finished.
    float overrun = 0.0f;
    // Bit 1 is the wait for the skeletal animation and bit 2 the one for the dmorph animation.
    // Each is looked at only if it is set and its controller exists; with no controller the bit is
    // not cleared here.
    if (object && channels.Test(kChannel1, 1) != 0 && object->m_skeletalAnimationController &&
        object->UpdateSkeletalAnimationFinished(dt, overrun)) {
      channels.Clear(kChannel1, 1, overrun);
    }
    // The two waits end independently. With both set the mask is 3, and if the skeletal animation
    // alone has finished, 2 remains and is tested again next frame.
    if (object && channels.Test(kChannel1, 2) != 0 && object->m_dmorphAnimationController &&
        object->UpdateDMorphAnimationFinished(dt, overrun)) {
      channels.Clear(kChannel1, 2, overrun);
    }
  }
  // The camera animation is watched by the scene manager alone, on a channel of its own, so other
  // objects do not clear it.
  if (GetType() == XQ_LFC_TYPE_SCENE_MANAGER) {
    // There may be no camera manager; the wait then simply stays as it is.
    if (XQCameraManagerForSets* cameras = XQApplicationForChaptersForSets::FindCameraManager()) {
      float overrun = 0.0f;
      if (cameras->IsCameraAnimationFinished(dt, overrun)) channels.Clear(kChannel2, 1, overrun);
    }
  }
}

void XQLogicForChaptersForSetsObject::Park() {
  // The type is tested first because GetModel asserts on an object without a position, and objects
  // of other types are parked too. The model goes before the base class parks the object.
  if (ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION) && GetModel()) ReleaseModel();
  m_isActiveInSet = 0;
  XQLogicForChaptersObject::Park();
}

XQLogicForChaptersForSetsObjectWithPosition* XQLogicForChaptersForSetsObject::WithPosition() {
  AssertPositioned(this);
  return QyKindCast<XQLogicForChaptersForSetsObjectWithPosition>(GetTypedObject());
}

void XQLogicForChaptersForSetsObject::SetModel(XQModel* model) {
  if (auto* typed = WithPosition()) typed->SetModel(model);
}

void XQLogicForChaptersForSetsObject::LoadModel(const char* loadNameModel, const char* loadNameAnimations) {
  if (auto* typed = WithPosition()) typed->LoadModel(loadNameModel, loadNameAnimations);
}

XQObject* XQLogicForChaptersForSetsObject::GetGraphicsObject() {
  auto* typed = WithPosition();
  return typed ? typed->GetGraphicObject() : nullptr;
}

// Returns a reference, so the fallback has to be something that outlives the call. With no
// graphics object that is the identity, which makes GetPosition give the origin.
const XQMatrix4& XQLogicForChaptersForSetsObject::GetGraphicsMatrix() {
  XQObject* object = GetGraphicsObject();
  XQ_ASSERT(object);
  return object ? object->GetLocalTransform() : XQMatrix4::GetIdentity();
}

XQVector3 XQLogicForChaptersForSetsObject::GetPosition() {
  return GetGraphicsMatrix().pos;
}

// Asks the typed object for its position, where GetPosition reads the graphics object's matrix. If
// there is nothing to ask, out keeps the value the caller gave it.
void XQLogicForChaptersForSetsObject::CopyPosition(XQVector3& out) {
  if (auto* typed = WithPosition()) {
    typed->GetPosition(out);
  } else if (XQObject* object = GetGraphicsObject()) {
    out = object->GetLocalTransform().pos;
  }
}

// A graphics object made for sets answers through its own GetPosition; another kind gives the
// position of its local transform. With no graphics object out is not written, so the caller
// should give it a starting value.
void XQLogicForChaptersForSetsObject::GetGraphicsObjectPosition(XQVector3& out) {
  XQObject* object = GetGraphicsObject();
  if (auto* forSets = dynamic_cast<XQObjectForSets*>(object)) {
    forSets->GetPosition(out);
  } else if (object) {
    out = object->GetLocalTransform().pos;
  }
}

XQModel* XQLogicForChaptersForSetsObject::GetModel() {
  if (auto* typed = WithPosition()) return typed->GetModel();
  XQObject* object = GetGraphicsObject();
  return object ? object->GetModel() : nullptr;
}

void XQLogicForChaptersForSetsObject::SetTransform(const XQMatrix4& transform) {
  if (auto* typed = WithPosition()) {
    typed->SetTransform(transform);
  } else if (XQObject* object = GetGraphicsObject()) {
    object->SetLocalTransform(transform, 0);
  }
}

void XQLogicForChaptersForSetsObject::ClearPositionSet() {
  if (auto* typed = WithPosition()) typed->ClearPositionSet();
}

// Without a typed object the answer is false, the same as for an object not yet placed.
bool XQLogicForChaptersForSetsObject::IsPositionSet() {
  auto* typed = WithPosition();
  return typed && typed->IsPositionSet();
}

void XQLogicForChaptersForSetsObject::ReleaseModel() {
  XQObject* object = GetGraphicsObject();
  // Has to come before RemoveModel, while the model can still be reached through the graphics
  // object.
  if (object && object->GetModel()) object->GetModel()->CreateInstanceUserData(nullptr);
  if (auto* typed = WithPosition()) typed->RemoveModel();
}

void XQLogicForChaptersForSetsObject::RestorePositionFromVariables() {
  if (auto* typed = WithPosition()) typed->RestorePositionFromVariables();
}

// True for an object whose model is an entity of the set itself instead of a file to load. A
// missing variable is normal and means false, while one that is an array or not a boolean is
// reported and then also taken as false.
bool XQLogicForChaptersForSetsObject::IsModelInSet() {
  const XQNamedDataValue* value =
      GetStateVars()->GetVariable(GetName(), "model_is_in_set", XQ_NDT_NO_TYPE_SET);
  if (!value) return false;
  const std::int32_t numElements = value->GetNumElements();
  const std::int32_t dataType = value->GetType();
  // clang-format off
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
  XQ_ASSERT(dataType == XQ_NDT_BOOLEAN);
  // clang-format on
  if (numElements != XQNDS_NOT_AN_ARRAY || dataType != XQ_NDT_BOOLEAN) return false;
  return value->GetBoolean() != 0;
}

// A process that is neither running nor runnable is left out even when the list names its object,
// and the list is then not looked at.
bool XQLogicForChaptersForSetsObject::IsInSetActivationList(const XQNamedDataValue* list) {
  const std::int32_t status = GetOwnerProcess()->GetStatus();
  if (status != RS_RUNNING && status != RS_RUNNABLE) return false;
  // A null list counts as having no elements. Like an empty one it is reported, and then the loop
  // does not run and the result is false.
  const std::int32_t numElements = list ? list->GetNumElements() : 0;
  // clang-format off
  XQ_ASSERT(numElements > 0);
  // clang-format on
  for (std::int32_t i = 0; i < numElements; ++i) {
    const char* arrayEntry = list->GetString(i);
    XQ_ASSERT(arrayEntry);
    // Names are compared without regard to case. A null entry is reported and passed over, and the
    // search goes on with the next.
    if (arrayEntry && XQStringsEqualNoCase(arrayEntry, GetName())) return true;
  }
  return false;
}

// Tries, in this order: the tag a script remembered, the present place if stopIfPlaced is given,
// the chapter's tag, and the plain tag. For the object door in section paris, chapter ch1 and set
// hall, the remembered tag is kept under paris_ch1_hall, and the names tried after it are
// LOCT_ch1_door and LOCT_door. The tag parameter is meaningful only when the result is Found.
XQLogicForChaptersForSetsObject::TagChoice XQLogicForChaptersForSetsObject::ChooseLocationTag(
    const char* sectionName, const char* chapterName, const char* setName, bool stopIfPlaced,
    XQLocationTag& tag) {
  XQLogicForChaptersForSetsCore* core = GetSetsLogicCore();
  if (!core) return TagChoice::NotFound;
  // The tag a script remembered for this object in this set.
  char key[XQ_STRLEN_LARGE];
  // snprintf returns the length the whole text would have had, so a result as large as the buffer
  // means that the key was cut short.
  const int keyLength = std::snprintf(key, sizeof key, "%s_%s_%s", sectionName ? sectionName : "",
                                      chapterName ? chapterName : "", setName ? setName : "");
  XQNamedDataStore* globals = GetStateVars()->GetScopeDataStore("globals");
  XQ_ASSERT(globals);
  // A key that does not fit finds nothing.
  if (globals && keyLength > 0 && static_cast<std::size_t>(keyLength) < sizeof key) {
    if (XQNamedDataValue* loctNameNdv = globals->GetVar(key, GetName(), XQ_NDT_NO_TYPE_SET)) {
      XQ_ASSERT(loctNameNdv->GetType() == XQ_NDT_MUTABLE_STRING);
      const char* remembered =
          loctNameNdv->GetType() == XQ_NDT_MUTABLE_STRING ? loctNameNdv->GetString() : nullptr;
      // A remembered name that is empty or not in this set is no error; the search goes on with
      // the names built below.
      if (remembered && remembered[0] && core->FindLocationTag(remembered, tag)) return TagChoice::Found;
    }
  }
  // Stands after the remembered tag, so a script's choice moves even an object that is already
  // placed, and before the built names, which therefore apply only to one that is not.
  if (stopIfPlaced && IsPositionSet()) return TagChoice::KeepPlace;
  char name[XQ_STRLEN_MEDIUM];
  // The chapter's own tag is tried before the plain one, so a set can place an object differently
  // in a single chapter. A name that does not fit the buffer is not looked up.
  int length =
      std::snprintf(name, sizeof name, "%s%s_%s", "LOCT_", chapterName ? chapterName : "", GetName());
  if (length > 0 && static_cast<std::size_t>(length) < sizeof name && core->FindLocationTag(name, tag))
    return TagChoice::Found;
  length = std::snprintf(name, sizeof name, "%s%s", "LOCT_", GetName());
  if (length > 0 && static_cast<std::size_t>(length) < sizeof name && core->FindLocationTag(name, tag))
    return TagChoice::Found;
  return TagChoice::NotFound;
}

// Places the object unless it already has a place that should stand. The typed object is told only
// after the transform is set, so it sees the new position.
void XQLogicForChaptersForSetsObject::PositionAtLocationTag(const char* sectionName, const char* chapterName,
                                                            const char* setName) {
  auto* typed = WithPosition();
  if (!typed) return;
  XQLocationTag tag;
  switch (ChooseLocationTag(sectionName, chapterName, setName, true, tag)) {
    case TagChoice::KeepPlace:
      return;
    case TagChoice::Found:
      SetTransform(tag.GetTransform());
      typed->OnPositioned();
      // Called for a real tag only; the fallback below has none to hand over.
      typed->OnLocationTag(tag);
      return;
    case TagChoice::NotFound:
      // With no tag the object goes to the identity transform, and OnPositioned is called just as
      // for a tag.
      SetTransform(XQMatrix4::GetIdentity());
      typed->OnPositioned();
      return;
  }
}

// Tells where the object's tag would put it, without moving it. Passing false for stopIfPlaced
// makes the tag count even for an object already placed, so KeepPlace cannot come back here.
void XQLogicForChaptersForSetsObject::GetLocationTagTransform(const char* sectionName,
                                                              const char* chapterName, const char* setName,
                                                              XQMatrix4& out) {
  XQLocationTag tag;
  out = ChooseLocationTag(sectionName, chapterName, setName, false, tag) == TagChoice::Found
            ? tag.GetTransform()
            : XQMatrix4::GetIdentity();
}

// Announces the change twice: as an event, and as a variable that can still be read afterwards.
// The variable's scope is "global", which is not the "globals" that holds the remembered tags.
void XQLogicForChaptersForSetsObject::FireNewChapterOrSet() {
  XQNewChapterOrSetScriptEvent::GetInstance().Trigger();
  const std::int32_t value = 1;
  GetStateVars()->SetValue("global", "is_new_chapter_or_set", XQ_NDT_BOOLEAN, &value, XQNDS_NOT_AN_ARRAY,
                           nullptr, true);
}

// For callers that cannot do without a core: its absence is reported, where GetSetsLogicCore
// quietly gives null.
XQLogicCore* XQLogicForChaptersForSetsObject::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}

// Null both when there is no core and when it is not a sets core, so each caller has to test the
// result.
XQLogicForChaptersForSetsCore* XQLogicForChaptersForSetsObject::GetSetsLogicCore() {
  return dynamic_cast<XQLogicForChaptersForSetsCore*>(ms_ptrLogicCore);
}

XQLogicForChaptersForSets* XQLogicForChaptersForSetsObject::GetSetsLogic() {
  // The logic module is asked for only while a core exists, and it too gives null if it is of
  // another kind.
  return ms_ptrLogicCore ? dynamic_cast<XQLogicForChaptersForSets*>(XQLogicCore::GetLogicModule()) : nullptr;
}
