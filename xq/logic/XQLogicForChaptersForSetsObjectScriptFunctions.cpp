// The native script functions of id block 0x3000, which sets-level logic
// objects offer: they test and change the world of the current set (places,
// volumes, animations, cameras, set changes). Every one completes in the
// frame it is called; what lasts (an animation, a move, a camera animation)
// sets a sync bit that the script waits on.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

#include "xq/animation/XQAnimationManager.h"
#include "xq/animation/XQGetAnimation.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStrLen.h"

using SetsObject = XQLogicForChaptersForSetsObject;

namespace {
namespace XQLogicForChaptersForSetsObjectScripts {

// Channel 1 (main bit 0x2): bit 1 skeletal, bit 2 facial animation; channel
// 2 (0x4): bit 1 camera animation; channel 3 (0x8): bit 1 router.
constexpr std::uint32_t kChannel1 = 0x2;
// A channel's main bit is 1 shifted left by its number, so channel 2 gives 0x4. The sub-bits
// passed beside it to Set, Test and Clear are separate for each channel.
constexpr std::uint32_t kChannel2 = 0x4;
constexpr std::uint32_t kChannel3 = 0x8;

XQLogicForChaptersForSetsCore* Core() {
  // GetSetsLogicCore gives null under another kind of core. The assertion reports that, and the
  // null is still returned, so a caller that can go on without a core tests the result again.
  XQLogicForChaptersForSetsCore* core = SetsObject::GetSetsLogicCore();
  XQ_ASSERT(core);
  return core;
}

XQCameraManagerForSets* Cameras() {
  XQCameraManagerForSets* m_ptrCameraManager = XQApplicationForChaptersForSets::FindCameraManager();
  XQ_ASSERT(m_ptrCameraManager);
  return m_ptrCameraManager;
}

XQObjectManagerForSets* ObjectManager() {
  // Unlike Core and Cameras this does not assert: null is an ordinary answer under another logic
  // module, and callers then leave out the step that needs the manager.
  XQLogicForChaptersForSets* module = SetsObject::GetSetsLogic();
  return module ? module->GetObjectManager() : nullptr;
}

// The object a name stands for (null: the caller; aliases resolved), or
// null when no sets-level object has the resolved name.
SetsObject* FindObject(XQLogicObject* caller, const char* name, const char*& resolved) {
  // `resolved` is handed back even when the lookup fails, so that a caller's fatal message can
  // show what the script's name was turned into. It may be null, hence the test before the id
  // lookup.
  caller->ResolveObjectName(name, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = resolved ? core->FindLogicObjectIdByName(resolved) : -1;
  // The sign is tested before the cast, because -1 (not found) would become 4294967295 as an
  // unsigned id. The dynamic cast also turns an object that is not of the sets level into null, so
  // a name can exist and still give no result.
  return id >= 0 ? dynamic_cast<SetsObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                 : nullptr;
}

// For callers that do not print the resolved name.
SetsObject* FindObject(XQLogicObject* caller, const char* name) {
  const char* resolved = nullptr;
  return FindObject(caller, name, resolved);
}

// The object, which must exist ("ptrLOB").
SetsObject* RequireObject(XQLogicObject* caller, const char* name) {
  // The null is returned after the assertion as well, so a caller has to test the result before
  // using it.
  SetsObject* ptrLOB = FindObject(caller, name);
  XQ_ASSERT(ptrLOB);
  return ptrLOB;
}

// "%s%s" of a prefix and a script's name in 256 characters; false (and an
// empty name) when it does not fit, so that it finds nothing.
bool FormName(char (&out)[XQ_STRLEN_LARGE], const char* prefix, const char* name) {
  // snprintf returns the length the whole text needs, not the length written, which is how a cut
  // is noticed. With 256 characters and the prefix "LOCT_" (5), a name of 250 characters fits (255
  // plus the terminator) and one of 251 is refused. A null name leaves just the prefix.
  const int length = std::snprintf(out, sizeof out, "%s%s", prefix, name ? name : "");
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof out) {
    // The cut text is thrown away because its beginning could be the name of some other tag or
    // volume.
    out[0] = '\0';
    return false;
  }
  return true;
}

bool FindTag(const char* name, XQLocationTag& tag) {
  char full[XQ_STRLEN_LARGE];
  // No core, a name that is too long and an unknown tag give the same false, so callers need one
  // test. `tag` is meaningful only after true.
  XQLogicForChaptersForSetsCore* core = Core();
  return core && FormName(full, "LOCT_", name) && core->FindLocationTag(full, tag);
}

std::int32_t FindVolume(XQSetList list, const char* name) {
  char full[XQ_STRLEN_LARGE];
  XQLogicForChaptersForSetsCore* core = Core();
  // Script names come without a prefix, and the list decides which one is added: "gate" becomes
  // "LOGICVOL_gate" or "CAMVOL_gate". A list other than LogicVolumes is treated as the camera
  // volumes.
  const char* prefix = list == XQSetList::LogicVolumes ? "LOGICVOL_" : "CAMVOL_";
  // -1 is the callers' sign for "not found" (they test for less than 0), so a name that does not
  // fit ends in their usual report.
  if (!core || !FormName(full, prefix, name)) return -1;
  return list == XQSetList::LogicVolumes ? core->FindLogicVolume(full) : core->FindCameraVolume(full);
}

bool IsCurrentBaseSet(const char* setName) {
  XQLogicForChaptersForSetsCore* core = Core();
  // A null set name is never the current set; it is tested before the comparison, which needs a
  // real text.
  return core && setName && core->GetBaseSetName() == setName;
}

bool CanOpen(const std::string& path) {
  // Existence is tested by really opening the file through the platform's own file object. It is
  // closed again at once, since the animation code is given the name and not this handle.
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  if (!file) return false;
  file->SetPathAndName(path.c_str());
  const bool open = file->Open(1);
  if (open) file->Close();
  return open;
}

// Callers compare this with distance * distance and so need no square root. Their test is a strict
// "less than": at distance 0 nothing is near, not even an object at the same point, and squaring
// makes -2 act like 2.
float DistanceSquared(const XQVector3& a, const XQVector3& b) {
  XQVector3 d = a;
  d -= b;
  return d.LengthSquared();
}

int Fatal(const char* message) {
  // The text goes through "%s", so a percent sign in it is not read as a format. Returning 1 lets
  // a script function end with this call.
  XQFatalError(__FILE__, __LINE__, "%s", message);
  return 1;
}

// The facial half of an animation: played when its file exists.
void PlayFacial(XQLogicObject* caller, SetsObject* object, XQObjectForSets* graphic, const std::string& file,
                bool looped) {
  // An animation without a facial file is normal and not reported. The test comes before the sync
  // bit is set, or a script would wait for a facial animation that was never started.
  if (!CanOpen(file + ".JOVLIP")) return;
  object->GetSyncChannels().Set(kChannel1, 2);
  graphic->PlayDMorphAnimation((file + ".JOVLIP").c_str(), looped, caller->GetSceneTime());
}

// Plays the animation of the tag on the object: the skeletal file (".QPC")
// and the facial one (".JOVLIP"), each when it exists, each with its sync
// bit on the object's channel 1.
void PlayAnimation(XQLogicObject* caller, const char* objectName, const char* tag, std::int32_t looped,
                   float blendTime) {
  const char* resolved = nullptr;
  SetsObject* ptrLOB = FindObject(caller, objectName, resolved);
  // The tag is looked up for this object, and the result is a file name without extension, to
  // which ".QPC" and ".JOVLIP" are added below. An unknown object and an unknown tag both end in
  // the report that follows.
  const char* found = ptrLOB ? Core()->FindAnimationFileForTag(ptrLOB, tag) : nullptr;
  if (!found) {
    XQFatalError(__FILE__, __LINE__,
                 "%s : Failed to find animation \"%s\" to play on object \"%s\" (looped=%s)",
                 caller->GetName(), tag, resolved ? resolved : "", looped ? "TRUE" : "FALSE");
    return;
  }
  const std::string file = found;
  XQ_ASSERT(ptrLOB);
  // GetGraphicsObject returns the general XQObject, while the blend time and the animation calls
  // are used here through XQObjectForSets, so a graphic object of another kind stops at the
  // assertion.
  auto* graphicObject = dynamic_cast<XQObjectForSets*>(ptrLOB->GetGraphicsObject());
  XQ_ASSERT(graphicObject);
  if (!graphicObject) return;
  if (CanOpen(file + ".QPC")) {
    XQGetAnimation((file + ".QPC").c_str());
    ptrLOB->GetSyncChannels().Set(kChannel1, 1);
    if (!graphicObject->GetModel()) {
      XQFatalError(__FILE__, __LINE__,
                   "a_anim - trying to play an animation on an object that is not live in this moment: '%s'",
                   resolved);
      return;
    }
    // The blend time applies to the next animation started, so it has to be set before the play
    // call. Anim passes 0, AnimWithBlend the script's own value.
    graphicObject->SetNextBlendTime(blendTime);
    // The time comes from the caller's scene clock, not from the object's, so animations one
    // script starts on several objects share a time base. The null stands where
    // PlayAnimationRelative passes its root transform.
    graphicObject->PlaySkeletalAnimation((file + ".QPC").c_str(), looped != 0, caller->GetSceneTime(),
                                         nullptr, 0);
  }
  PlayFacial(caller, ptrLOB, graphicObject, file, looped != 0);
}

// Plays the animation of the tag rooted relative to the reference transform:
// the object faces the reference unless that turns it more than the
// tolerance away from the reference's forward direction.
void PlayAnimationRelative(XQLogicObject* caller, const char* label, const char* objectName, const char* tag,
                           std::int32_t looped, const XQMatrix4& reference, float tolerance) {
  // `label` is used only in the report for an unknown tag, so that it names the script function
  // that was called. The reference is just a transform here, which lets objects and location tags
  // share this code.
  SetsObject* ptrLOB = FindObject(caller, objectName);
  const char* found = ptrLOB ? Core()->FindAnimationFileForTag(ptrLOB, tag) : nullptr;
  if (!found) {
    XQFatalError(__FILE__, __LINE__, "%s: %s: no such animation tag \"%s\".", caller->GetName(), label, tag);
    return;
  }
  const std::string file = found;
  auto* graphicObject = dynamic_cast<XQObjectForSets*>(ptrLOB->GetGraphicsObject());
  XQ_ASSERT(graphicObject);
  if (!graphicObject) return;
  if (CanOpen(file + ".QPC")) {
    // The direction runs from the object to the reference, as GetRelativeAnimationHeading expects;
    // the other way round the object would turn its back to the reference.
    XQVector3 d = reference.pos;
    d -= ptrLOB->GetPosition();
    // An object standing exactly on the reference has no direction, and normalising would divide
    // by zero. The vector then stays zero, its dot product with the forward vector is 0, and the
    // heading code sees an angle of 90 degrees.
    if (d.LengthSquared() > 0.0f) d.Normalise();
    const XQVector3& f = reference.at;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too. Both ends are legal: 0 always faces against the reference's forward direction,
    // 180 always faces the reference.
    if (!(tolerance >= 0.0f && tolerance <= 180.0f)) {
      XQFatalError(
          __FILE__, __LINE__,
          "a_anim_relative_to_location_tag() - illegal tolerance parameter: '%.02f' (expected 0 -> 180)",
          static_cast<double>(tolerance));
      return;
    }
    const float heading = SetsObject::GetRelativeAnimationHeading(d, f, tolerance);
    // The root stands at the reference's position, not the object's, and takes from the
    // reference's orientation only what went into the heading. The heading is in degrees and the
    // Euler angle in radians, hence the factor pi / 180: 90 degrees become about 1.571.
    XQMatrix4 root;
    root.SetFromEulerAndPosition(XQEuler(heading * (std::numbers::pi_v<float> / 180.0f), 0.0f, 0.0f),
                                 reference.pos);
    ptrLOB->GetSyncChannels().Set(kChannel1, 1);
    graphicObject->PlaySkeletalAnimation((file + ".QPC").c_str(), looped != 0, caller->GetSceneTime(), &root,
                                         looped ? 0 : 2);
  }
  PlayFacial(caller, ptrLOB, graphicObject, file, looped != 0);
}

void ResetCameraOverrides(float blendTime) {
  if (XQCameraManagerForSets* cameras = Cameras()) cameras->SetCameraOverride(0);
  // Clearing the sector is a step of its own: passing null to SetForcedVisibilityListByVolumeName
  // at the end only forgets the remembered volume name and leaves a forced sector in place, which
  // SetSectorOverrideByCameraVolume relies on.
  if (XQObjectManagerForSets* manager = ObjectManager()) manager->ClearSectorOverride();
  // Each manager is fetched and tested separately, so one that is missing does not keep the others
  // from being reset.
  if (XQCameraManagerForSets* cameras = Cameras()) {
    cameras->SetNormalMode(blendTime);
    cameras->ClearTarget();
  }
  if (XQLogicForChaptersForSetsCore* core = Core()) core->SetForcedVisibilityListByVolumeName(nullptr);
}

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings
// and reports a null text that cannot occur.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int Anim(XQLogicObject* caller, XQExprCell* params) {
  // Only the tag is checked. The object name in parameter 0 may be null, which stands for the
  // calling object.
  CHECK_PARAM_STR(1);
  PlayAnimation(caller, PARAM_STR(0), PARAM_STR(1), PARAM_INT(2), 0.0f);
  return 1;
}

int ForceVisibilityByCameraVolume(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // The camera target is dropped before the volume's visibility list is forced. The camera mode
  // and the camera override are left as they are, unlike in ResetCameraOverrides.
  if (XQCameraManagerForSets* cameras = Cameras()) cameras->ClearTarget();
  char full[XQ_STRLEN_LARGE];
  // A name that does not fit names no volume: the lookup's fatal report.
  FormName(full, "CAMVOL_", PARAM_STR(0));
  if (XQLogicForChaptersForSetsCore* core = Core()) core->SetForcedVisibilityListByVolumeName(full);
  return 1;
}

int ClearCameraOverrides(XQLogicObject*, XQExprCell*) {
  // Shares its steps with ClearCameraOverridesWithBlend, which takes the blend time from the
  // script instead of using 0.
  ResetCameraOverrides(0.0f);
  return 1;
}

int PlayCameraAnimation(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  char full[XQ_STRLEN_LARGE];
  // A missing core, a name that does not fit and an unknown animation all leave `record` null.
  // Past the test below the core is therefore known to exist, and it is used without another
  // check.
  XQLogicForChaptersForSetsCore* core = Core();
  const XQCameraAnimationData* record =
      core && FormName(full, "CAMERAANIM_", PARAM_STR(0)) ? core->FindCameraAnimationByName(full) : nullptr;
  if (!record) {
    XQFatalError(__FILE__, __LINE__, "Play camera anim - failed to find anim '%s'", PARAM_STR(0));
    return 1;
  }
  if (XQCameraManagerForSets* cameras = Cameras())
    cameras->StartCameraAnimation(full, record, caller->GetSceneTime());
  // The camera belongs to no single object, so the bit goes into the global sync channels and not
  // into the caller's. It is set only after the record was found, so a failed call leaves no
  // script waiting.
  core->GetGlobalSyncChannels()->Set(kChannel2, 1);
  return 1;
}

int SetActiveSet(XQLogicObject*, XQExprCell*) {
  // The function changes nothing and only reports, but it keeps its row, because the ids of the
  // rows after it depend on their place in the table.
  return Fatal("a_set_active_set: this function has been disabled.");
}

int SetPositionToLocationTag(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* resolved = nullptr;
  // The steps are: find the object, find the tag, remember the tag's name if the type allows it,
  // then move the object. A failure in the first two returns before anything is stored or moved.
  caller->ResolveName(PARAM_STR(0), resolved);
  XQLogicCore* logicCore = XQLogicObject::GetLogicCore();
  const std::int32_t id = resolved ? logicCore->FindLogicObjectIdByName(resolved) : -1;
  auto* object =
      id >= 0 ? dynamic_cast<SetsObject*>(logicCore->GetLogicObjectById(static_cast<std::uint32_t>(id)))
              : nullptr;
  if (!object) {
    XQFatalError(__FILE__, __LINE__,
                 "Unable to find object a_set_position_to_location_tag( '%s'->'%s', '%s' )",
                 PARAM_STR(0) ? PARAM_STR(0) : "", resolved ? resolved : "", PARAM_STR(1));
    return 1;
  }
  char full[XQ_STRLEN_LARGE];
  XQLocationTag tag;
  XQLogicForChaptersForSetsCore* core = Core();
  if (!core || !FormName(full, "LOCT_", PARAM_STR(1)) || !core->FindLocationTag(full, tag)) {
    XQFatalError(__FILE__, __LINE__, "Teleporting '%s' - failed to find locator '%s'", resolved, full);
    return 1;
  }
  // The sets level's own type 0x10004 shares no bit with 0x1E0000, so it is remembered. A type
  // that also has the bit 0x20000, such as 0x30004, is moved below but not remembered.
  if ((object->GetType() & XQ_LFCFS_TYPE_MASK_NOT_REMEMBERED) == 0) {
    // Remembered per section, chapter and set: later set changes place the
    // object there again.
    XQNamedDataStore* globals = XQLogicObject::GetStateVars()->GetScopeDataStore("globals");
    XQ_ASSERT(globals);
    char key[XQ_STRLEN_LARGE];
    // For section "s1", chapter "c2" and base set "yard" the key is "s1_c2_yard". The object's
    // name is the variable under that key, so each object has one remembered tag per set and a
    // later call replaces it.
    const int length = std::snprintf(key, sizeof key, "%s_%s_%s", core->GetSectionName(),
                                     core->GetChapterName(), core->GetBaseSetName().c_str());
    // A key that was cut off is not used, since it could be the same for two different sets.
    XQNamedDataValue* loctNameNdv = globals && length > 0 && static_cast<std::size_t>(length) < sizeof key
                                        ? globals->GetVar(key, object->GetName(), XQ_NDT_MUTABLE_STRING)
                                        : nullptr;
    XQ_ASSERT(loctNameNdv);
    // The name is stored with its "LOCT_" prefix, in the form FindLocationTag takes.
    if (loctNameNdv) loctNameNdv->SetMutableString(full);
  }
  // The move does not depend on the tag having been remembered. It takes the tag's whole
  // transform, orientation included.
  object->SetTransform(tag.GetTransform());
  return 1;
}

int IsNearObject(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* resolved = nullptr;
  SetsObject* first = FindObject(caller, PARAM_STR(0), resolved);
  if (!first) {
    XQFatalError(__FILE__, __LINE__, "Could not find object 1 in a_is_near_object (%s)",
                 resolved ? resolved : "");
    return 1;
  }
  std::int32_t result = 0;
  // The second object is looked up only while the first one's process runs. With the first stopped
  // the answer is 0, and an unknown second name goes unreported.
  if (first->GetOwnerProcess()->GetStatus() == RS_RUNNING) {
    SetsObject* second = FindObject(caller, PARAM_STR(1), resolved);
    if (!second) {
      XQFatalError(__FILE__, __LINE__, "Could not find object 2 in a_is_near_object (%s)",
                   resolved ? resolved : "");
      return 1;
    }
    // The distance is squared for the comparison: at distance 5 an object 4.9 away is near (24.01
    // < 25) and one exactly 5 away is not.
    const float distance = PARAM_FLOAT(2);
    result = second->GetOwnerProcess()->GetStatus() == RS_RUNNING &&
                     DistanceSquared(first->GetPosition(), second->GetPosition()) < distance * distance
                 ? 1
                 : 0;
  }
  // Reached only when the objects that were needed exist. The paths that report a fatal error
  // return without setting a result.
  XQSetFunctionResult(caller, result);
  return 1;
}

int IsInLogicVolume(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  // The set is compared first because volume names are looked up in the current set only. A script
  // may ask about a volume of another set and gets 0 instead of the "failed to find" report.
  if (!IsCurrentBaseSet(PARAM_STR(2))) {
    XQSetFunctionResult(caller, 0);
    return 1;
  }
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  // A name missing from the current set is a script error and is reported. It does not count as
  // "not inside".
  const std::int32_t volume = FindVolume(XQSetList::LogicVolumes, PARAM_STR(1));
  if (volume < 0) {
    XQFatalError(__FILE__, __LINE__, "a_is_in_logic_volume '%s' - failed to find logic volume '%s'",
                 ptrLOB->GetName(), PARAM_STR(1));
    return 1;
  }
  XQVector3 position(0.0f, 0.0f, 0.0f);
  ptrLOB->CopyPosition(position);
  XQSetFunctionResult(caller, Core()->IsInLogicVolume(volume, position) ? 1 : 0);
  return 1;
}

int IsNearLocationTag(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  // As in IsInLogicVolume, a tag of another set means "not near" and is not an error, so this test
  // must stay in front of the tag lookup.
  if (!IsCurrentBaseSet(PARAM_STR(2))) {
    XQSetFunctionResult(caller, 0);
    return 1;
  }
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  XQLocationTag tag;
  if (!FindTag(PARAM_STR(1), tag)) {
    XQFatalError(__FILE__, __LINE__, "a_is_near_location_tag( '%s', '%s' ) - failed to find locator",
                 ptrLOB->GetName(), PARAM_STR(1));
    return 1;
  }
  XQVector3 position(0.0f, 0.0f, 0.0f);
  ptrLOB->CopyPosition(position);
  // The distance is parameter 3 here, because parameter 2 holds the set name. The object tests
  // without a set name, IsNearObject and IsNearLiveObject, take it from parameter 2.
  const float distance = PARAM_FLOAT(3);
  XQSetFunctionResult(caller, DistanceSquared(position, tag.m_position) < distance * distance ? 1 : 0);
  return 1;
}

int GoToSectionChapterSet(XQLogicObject* caller, XQExprCell* params, std::int32_t mode) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  XQLogicForChaptersForSetsCore* core = Core();
  if (!core) return 1;
  // The target travels as forced function parameters in the order section, chapter, set, and all
  // three are pushed before the change is requested. The three script functions differ only in the
  // mode.
  core->PushForcedFunctionParameter(PARAM_STR(0));
  core->PushForcedFunctionParameter(PARAM_STR(1));
  core->PushForcedFunctionParameter(PARAM_STR(2));
  core->RequestChapterOrSetChange(mode);
  return 1;
}
// A table row takes a function with just the caller and the parameters, so each mode needs a small
// function of its own.
int GoToSectionChapterSet1(XQLogicObject* caller, XQExprCell* params) {
  return GoToSectionChapterSet(caller, params, 1);
}
int GoToSectionChapterSet2(XQLogicObject* caller, XQExprCell* params) {
  return GoToSectionChapterSet(caller, params, 2);
}
int GoToSectionChapterSet3(XQLogicObject* caller, XQExprCell* params) {
  return GoToSectionChapterSet(caller, params, 3);
}

// Sets or clears the active bit of a volume of the current set; a volume of
// another set is left alone.
int SetVolume(XQLogicObject* caller, XQExprCell* params, XQSetList list, bool active, const char* message) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  // Tested before the lookup, because the name would not be found in the current set's lists and
  // the call would end in the fatal report.
  if (!IsCurrentBaseSet(PARAM_STR(1))) return 1;
  const std::int32_t volume = FindVolume(list, PARAM_STR(0));
  if (volume < 0) {
    // `message` is itself the format, so each text passed in must contain exactly one "%s", for
    // the volume's name.
    XQFatalError(__FILE__, __LINE__, message, PARAM_STR(0));
    return 1;
  }
  Core()->SetVolumeActive(list, volume, active);
  return 1;
}
// The four functions from here on fix the list, the new state and the message; the work is done in
// SetVolume.
int ActivateCameraVolume(XQLogicObject* caller, XQExprCell* params) {
  return SetVolume(caller, params, XQSetList::CameraVolumes, true,
                   "a_activate_camera_volume - failed to find camera volume '%s'");
}
int DeactivateCameraVolume(XQLogicObject* caller, XQExprCell* params) {
  return SetVolume(caller, params, XQSetList::CameraVolumes, false,
                   "a_deactivate_camera_volume - failed to find camera volume '%s'");
}
int ActivateLogicVolume(XQLogicObject* caller, XQExprCell* params) {
  return SetVolume(caller, params, XQSetList::LogicVolumes, true,
                   "a_activate_logic_volume - failed to find logic volume '%s'");
}
int DeactivateLogicVolume(XQLogicObject* caller, XQExprCell* params) {
  return SetVolume(caller, params, XQSetList::LogicVolumes, false,
                   "a_deactivate_logic_volume - failed to find logic volume '%s'");
}

int IsNearLiveObject(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  SetsObject* first = RequireObject(caller, PARAM_STR(0));
  if (!first) return 1;
  // The difference from IsNearObject: an unknown second object simply gives 0 here, while the
  // first must still exist. A script can thus ask about an object that may not be there.
  SetsObject* second = FindObject(caller, PARAM_STR(1));
  const float distance = PARAM_FLOAT(2);
  // The order of the conditions matters: `second` is tested before it is used, and positions are
  // read only when both processes run.
  const bool near = first->GetOwnerProcess()->GetStatus() == RS_RUNNING && second &&
                    second->GetOwnerProcess()->GetStatus() == RS_RUNNING &&
                    DistanceSquared(first->GetPosition(), second->GetPosition()) < distance * distance;
  XQSetFunctionResult(caller, near ? 1 : 0);
  return 1;
}

// The reference object's transform, turned about its up axis by 180 degrees
// when `flipped`.
int AnimRelative(XQLogicObject* caller, XQExprCell* params, bool flipped) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  // The reference is parameter 3 and the object to animate parameter 0. The reference is looked up
  // first, so nothing is played without it.
  SetsObject* reference = RequireObject(caller, PARAM_STR(3));
  if (!reference) return 1;
  // This is a copy, because the flip below must not turn the reference object itself.
  XQMatrix4 transform = reference->GetGraphicsMatrix();
  if (flipped) {
    // Reversing two axes and keeping the up axis is a half turn, not a mirror image: at (0,0,1)
    // becomes (0,0,-1) and right (1,0,0) becomes (-1,0,0). The position stays, so only the side
    // from which the reference is approached changes.
    transform.at = XQVector3(-transform.at.x, -transform.at.y, -transform.at.z);
    transform.right = XQVector3(-transform.right.x, -transform.right.y, -transform.right.z);
  }
  PlayAnimationRelative(caller, flipped ? "a_flipped_anim_relative_to_object" : "a_anim_relative_to_object",
                        PARAM_STR(0), PARAM_STR(1), PARAM_INT(2), transform, PARAM_FLOAT(4));
  return 1;
}
int AnimRelativeToObject(XQLogicObject* caller, XQExprCell* params) {
  return AnimRelative(caller, params, false);
}
int FlippedAnimRelativeToObject(XQLogicObject* caller, XQExprCell* params) {
  return AnimRelative(caller, params, true);
}

int AnimRelativeToLocationTag(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(3);
  XQLocationTag tag;
  // The tag is looked up in the current set's data without a set name to compare, so a tag that is
  // not there is fatal and does not count as belonging to another set.
  if (!FindTag(PARAM_STR(3), tag)) {
    XQFatalError(__FILE__, __LINE__,
                 "a_anim_relative_to_location_tag() - failed to find location tag \"%s\".", PARAM_STR(3));
    return 1;
  }
  PlayAnimationRelative(caller, "a_anim_relative_to_location_tag", PARAM_STR(0), PARAM_STR(1), PARAM_INT(2),
                        tag.GetTransform(), PARAM_FLOAT(4));
  return 1;
}

XQRouter* RouterOf(SetsObject* object) {
  // Null covers both a graphic object that is missing or of another kind and one without a router;
  // callers report the two alike.
  auto* graphic = dynamic_cast<XQObjectForSets*>(object->GetGraphicsObject());
  return graphic ? graphic->m_router : nullptr;
}

int Move2D(XQLogicObject* caller, XQExprCell* params) {
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  XQLocationTag tag;
  if (!FindTag(PARAM_STR(1), tag)) {
    XQFatalError(__FILE__, __LINE__, "a_2d_move() - failed to find location tag with name: '%s'",
                 PARAM_STR(1) ? PARAM_STR(1) : "");
    return 1;
  }
  XQRouter* router = RouterOf(ptrLOB);
  if (!router) {
    XQFatalError(__FILE__, __LINE__, "a_2d_move() - object '%s' has no router.", ptrLOB->GetName());
    return 1;
  }
  // The target and the sync bit are set last. The failure paths above return before that, so a
  // script does not wait for a move that never began.
  router->SetTarget(tag.m_position, PARAM_FLOAT(2), PARAM_FLOAT(3));
  ptrLOB->GetSyncChannels().Set(kChannel3, 1);
  return 1;
}

int Rotate2D(XQLogicObject* caller, XQExprCell* params) {
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  XQRouter* router = RouterOf(ptrLOB);
  if (!router) {
    XQFatalError(__FILE__, __LINE__, "a_2d_rotate() - object '%s' has no router.", ptrLOB->GetName());
    return 1;
  }
  // The router takes the arguments in another order than the script gives them: parameter 2 comes
  // first, then parameter 1 as a yes/no value.
  router->RotateTo(PARAM_FLOAT(2), PARAM_INT(1) != 0, PARAM_FLOAT(3), PARAM_FLOAT(4), XQ_ROUTE_AXIS_1);
  // The same bit as in Move2D, so a script waits for a move and a rotation in the same way and
  // cannot tell them apart by the bit.
  ptrLOB->GetSyncChannels().Set(kChannel3, 1);
  return 1;
}

int IgnoredObjectFunction(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  // The name is resolved and the result dropped; the object is neither looked up nor changed.
  caller->ResolveObjectName(PARAM_STR(0), resolved);
  return 1;
}

// Fills two rows of the table, so that both ids can be called without effect.
int EmptyFunction(XQLogicObject*, XQExprCell*) {
  return 1;
}

int StopObjectAnimations(XQLogicObject* caller, XQExprCell* params) {
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  // The animation is stopped first and the bits are released afterwards, so a waiting script does
  // not go on while the object is still animated.
  if (XQObject* graphic = ptrLOB->GetGraphicsObject()) graphic->Deactivate();
  // The full mask covers the skeletal and the facial bit together. Without this step a script
  // waiting on channel 1 would depend on an animation that was cut short.
  if (ptrLOB->GetSyncChannels().Test(kChannel1, 0xFFFFFFFFu) != 0)
    ptrLOB->GetSyncChannels().Clear(kChannel1, 0xFFFFFFFFu, 0.0f);
  return 1;
}

int ClearPositionSet(XQLogicObject* caller, XQExprCell* params) {
  // A null name is a legal call here and means the whole range of game objects, unlike in most
  // functions of this block, where it stands for the caller. The text check therefore runs only
  // when there is a name.
  if (PARAM_STR(0)) {
    CHECK_PARAM_STR(0);
    if (SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0))) ptrLOB->ClearPositionSet();
    return 1;
  }
  XQLogicForChaptersForSetsCore* core = Core();
  if (!core) return 1;
  // The range starts as 0 to -1, which is empty, so the loop does nothing unless the core supplies
  // ids. Both ends are included.
  std::int32_t first = 0;
  std::int32_t last = -1;
  core->GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    auto* object = dynamic_cast<SetsObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)));
    // Ids without a sets-level object are skipped, and so are types without the position bit,
    // because ClearPositionSet asserts that bit. Once the mark is cleared, PositionAtLocationTag
    // may place the object at its own tag again.
    if (object && object->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) object->ClearPositionSet();
  }
  return 1;
}

// The object's state variable, which must exist as a single value of the
// type; else the fatal message (its own, or the assertions) and null.
XQNamedDataValue* ObjectVariable(XQLogicObject* caller, const char* function, const char* objectName,
                                 const char* resolved, std::int32_t value, const char* variable,
                                 std::int32_t type) {
  // Asked for without a type, so that a variable of the wrong type is still found and then
  // reported by the assertion below, not as missing.
  XQNamedDataValue* ndv = XQLogicObject::GetStateVars()->GetVariable(resolved, variable, XQ_NDT_NO_TYPE_SET);
  if (!ndv) {
    XQFatalError(__FILE__, __LINE__, "%s : %s( '%s'->'%s', %d ) - object doesn't have '%s' variable",
                 caller->GetName(), function, objectName ? objectName : "", resolved, value, variable);
    return nullptr;
  }
  // The assertions print their condition as text, so the names of these two locals are part of the
  // message.
  const std::int32_t numElements = ndv->GetNumElements();
  const std::int32_t dataType = ndv->GetType();
  // clang-format off
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
  XQ_ASSERT(dataType == type);
  // clang-format on
  return numElements == XQNDS_NOT_AN_ARRAY && dataType == type ? ndv : nullptr;
}

int SetObjectVisibility(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  caller->ResolveObjectName(PARAM_STR(0), resolved);
  // The variable is a boolean, so any number other than 0 is stored as 1: a script's 5 becomes 1.
  // The error message still shows the raw parameter.
  const std::int32_t visible = PARAM_INT(1) != 0 ? 1 : 0;
  XQNamedDataValue* ndv = ObjectVariable(caller, "a_set_object_visibility", PARAM_STR(0), resolved,
                                         PARAM_INT(1), "is_visible", XQ_NDT_BOOLEAN);
  if (!ndv) return 1;
  // The variable has been checked by now, so this write does not make a new one. It comes before
  // the graphic object is touched, and the setting is kept even when there is no graphic object to
  // show or hide.
  XQLogicObject::GetStateVars()->SetValue(resolved, "is_visible", XQ_NDT_BOOLEAN, &visible,
                                          XQNDS_NOT_AN_ARRAY, nullptr, true);
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  if (XQObject* graphic = ptrLOB->GetGraphicsObject()) graphic->SetModelVisible(visible != 0);
  return 1;
}

int SetObjectRenderingPriority(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  const char* resolved = nullptr;
  caller->ResolveObjectName(PARAM_STR(0), resolved);
  const std::int32_t priority = PARAM_INT(1);
  XQNamedDataValue* ndv = ObjectVariable(caller, "a_set_object_rendering_priority", PARAM_STR(0), resolved,
                                         priority, "render_priority", XQ_NDT_INTEGER);
  if (!ndv) return 1;
  XQLogicObject::GetStateVars()->SetValue(resolved, "render_priority", XQ_NDT_INTEGER, &priority,
                                          XQNDS_NOT_AN_ARRAY, nullptr, true);
  SetsObject* ptrLOB = RequireObject(caller, PARAM_STR(0));
  if (!ptrLOB) return 1;
  if (XQObject* graphic = ptrLOB->GetGraphicsObject()) {
    // UpdateObjectPriority is given only the graphic object, so the new priority has to be in the
    // field before the call. An object without a manager just keeps the value.
    graphic->m_renderingPriority = priority;
    if (XQObjectManager* manager = graphic->GetObjectManager()) manager->UpdateObjectPriority(graphic);
  }
  return 1;
}

int CameraShake(XQLogicObject*, XQExprCell* params) {
  if (XQCameraManagerForSets* cameras = Cameras())
    cameras->SetShake(PARAM_FLOAT(0), PARAM_FLOAT(1), PARAM_FLOAT(2), PARAM_FLOAT(3));
  return 1;
}

int SetPositionToObjectPosition(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved1 = nullptr;
  const char* resolved2 = nullptr;
  // Both names are resolved before either is tested, so whichever report is printed shows both of
  // them.
  SetsObject* first = FindObject(caller, PARAM_STR(0), resolved1);
  SetsObject* second = FindObject(caller, PARAM_STR(1), resolved2);
  // A null name stands for the caller and is legal, but "%s" needs a text, so an empty one takes
  // its place in the reports.
  const char* p0 = PARAM_STR(0) ? PARAM_STR(0) : "";
  const char* p1 = PARAM_STR(1) ? PARAM_STR(1) : "";
  if (!first) {
    XQFatalError(__FILE__, __LINE__,
                 "Unable to find first object a_set_position_to_object_position( '%s'->'%s', '%s'->'%s' )",
                 p0, resolved1 ? resolved1 : "", p1, resolved2 ? resolved2 : "");
    return 1;
  }
  if (!second) {
    XQFatalError(__FILE__, __LINE__,
                 "Unable to find second object a_set_position_to_object_position( '%s'->'%s', '%s'->'%s' )",
                 p0, resolved1 ? resolved1 : "", p1, resolved2 ? resolved2 : "");
    return 1;
  }
  // The second object's whole transform is taken over, its orientation as well as its position.
  // Nothing is remembered for the set, in contrast to SetPositionToLocationTag.
  first->SetTransform(second->GetGraphicsMatrix());
  return 1;
}

int CacheAnimation(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* resolved = nullptr;
  SetsObject* object = FindObject(caller, PARAM_STR(0), resolved);
  const char* found = object ? Core()->FindAnimationFileForTag(object, PARAM_STR(1)) : nullptr;
  if (!found) {
    XQFatalError(__FILE__, __LINE__, "%s : ( '%s', '%s', %d ): Failed to find such animation tag.",
                 caller->GetName(), PARAM_STR(0) ? PARAM_STR(0) : "", PARAM_STR(1), PARAM_INT(2));
    return 1;
  }
  const std::string file = found;
  XQPlatform* platform = XQPlatform::GetPlatform();
  // The skeletal and the facial file are handled independently, and one that does not exist is
  // passed over silently. If neither exists, the call caches nothing and does not ask for the
  // frame clamp.
  for (const char* extension : {".QPC", ".JOVLIP"}) {
    const std::string name = file + extension;
    if (!CanOpen(name)) continue;
    platform->SetClampNextFrame();
    platform->GetAnimationManager()->CacheAnimation(name.c_str(), PARAM_INT(2));
  }
  return 1;
}

int ReadyForNewChapterOrSet(XQLogicObject* caller, XQExprCell*) {
  // Null when the caller is not a chapter-level object; the ready flag is then left out, while the
  // position part below does not depend on it.
  auto* object = dynamic_cast<XQLogicForChaptersObject*>(caller);
  if (caller->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) {
    // A positioned caller declares its position valid before it raises the ready flag, so whoever
    // sees the flag finds the variable already set. Types without the position bit only raise the
    // flag.
    const std::int32_t valid = 1;
    XQLogicObject::GetStateVars()->SetValue(caller->GetName(), "is_position_valid", XQ_NDT_BOOLEAN, &valid,
                                            XQNDS_NOT_AN_ARRAY, nullptr, true);
  }
  if (object) object->SetReadyFlag(1);
  return 1;
}

int ClearCameraOverridesWithBlend(XQLogicObject*, XQExprCell* params) {
  // The script's number becomes the blend time back to the normal camera mode; the other steps are
  // those of ClearCameraOverrides.
  ResetCameraOverrides(PARAM_FLOAT(0));
  return 1;
}

int SetOverrideSpeechCamera(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  const char* resolved1 = nullptr;
  const char* resolved2 = nullptr;
  // Both speakers are looked up before the camera is touched, so a wrong name leaves the current
  // camera as it was.
  SetsObject* first = FindObject(caller, PARAM_STR(0), resolved1);
  if (!first) {
    XQFatalError(__FILE__, __LINE__, "a_set_override_speech_camera: unknown object 1, \"%s\".", resolved1);
    return 1;
  }
  SetsObject* second = FindObject(caller, PARAM_STR(1), resolved2);
  if (!second) {
    XQFatalError(__FILE__, __LINE__, "a_set_override_speech_camera: unknown object 2, \"%s\".", resolved2);
    return 1;
  }
  if (XQCameraManagerForSets* cameras = Cameras()) {
    // The old mode and target are dropped first and the speech camera is started last. The blend
    // time is the script's last parameter, 8, although it is used first; parameters 2 to 7 go to
    // the speech camera in order.
    cameras->SetNormalMode(PARAM_FLOAT(8));
    cameras->ClearTarget();
    cameras->StartSpeechCamera(first, second, PARAM_FLOAT(2), PARAM_FLOAT(3), PARAM_FLOAT(4), PARAM_FLOAT(5),
                               PARAM_FLOAT(6), PARAM_FLOAT(7));
  }
  return 1;
}

int SetSectorOverrideByCameraVolume(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // An earlier sector override is removed before the new one is set. If the new volume cannot be
  // found, the old sector is therefore not still forced.
  if (XQObjectManagerForSets* manager = ObjectManager()) manager->ClearSectorOverride();
  if (XQCameraManagerForSets* cameras = Cameras()) {
    cameras->SetNormalMode(PARAM_FLOAT(1));
    cameras->ClearTarget();
  }
  char full[XQ_STRLEN_LARGE];
  FormName(full, "CAMVOL_", PARAM_STR(0));
  if (XQLogicForChaptersForSetsCore* core = Core()) {
    // The sector stays forced, but the name is not remembered, so no saved
    // game brings it back.
    core->SetForcedVisibilityListByVolumeName(full);
    core->SetForcedVisibilityListByVolumeName(nullptr);
  }
  return 1;
}

int AnimWithBlend(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  // The same as Anim but with the script's blend time, which affects the skeletal half only.
  PlayAnimation(caller, PARAM_STR(0), PARAM_STR(1), PARAM_INT(2), PARAM_FLOAT(3));
  return 1;
}

int SetCameraOverride(XQLogicObject*, XQExprCell*) {
  // Stays in force until one of the two functions that clear the camera overrides sets it back to
  // 0.
  if (XQCameraManagerForSets* cameras = Cameras()) cameras->SetCameraOverride(1);
  return 1;
}

// The three functions differ only in the number in their text, which tells which id the script
// called.
int MissingFunction1(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogicforchaptersforsets_function1() called - scripts out-of-sync with engine?");
}
int MissingFunction2(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogicforchaptersforsets_function2() called - scripts out-of-sync with engine?");
}
int MissingFunction3(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogicforchaptersforsets_function3() called - scripts out-of-sync with engine?");
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

// Ids without a function report like an id that no level owns.
constexpr auto& kNone = XQLogicObject::NotImplementedScriptFunction;

// The place in this list is the id: 0x3025 is row 37 (0x25), AnimWithBlend. Inserting or removing
// a row would shift the ids after it away from what scripts call, so a gap is filled with kNone.
// The last id, 0x302A, is row 42, which makes the 43 rows of the declared size.
constexpr auto kFunctions =
    XQMakeScriptTable<SetsObject::ms_functionTableXQLogicForChaptersForSetsObjectSize>(
        Anim,                             // 0x3000 a_anim
        ForceVisibilityByCameraVolume,    // 0x3001 a_force_visibility_by_camera_volume
        ClearCameraOverrides,             // 0x3002 a_clear_camera_overrides
        PlayCameraAnimation,              // 0x3003 a_play_camera_animation
        SetActiveSet,                     // 0x3004 a_set_active_set
        SetPositionToLocationTag,         // 0x3005 a_set_position_to_location_tag
        IsNearObject,                     // 0x3006 a_is_near_object
        IsInLogicVolume,                  // 0x3007 a_is_in_logic_volume
        IsNearLocationTag,                // 0x3008 a_is_near_location_tag
        GoToSectionChapterSet1,           // 0x3009 a_go_to_section_chapter_set_1
        GoToSectionChapterSet2,           // 0x300A a_go_to_section_chapter_set_2
        GoToSectionChapterSet3,           // 0x300B a_go_to_section_chapter_set_3
        ActivateCameraVolume,             // 0x300C a_activate_camera_volume
        DeactivateCameraVolume,           // 0x300D a_deactivate_camera_volume
        ActivateLogicVolume,              // 0x300E a_activate_logic_volume
        DeactivateLogicVolume,            // 0x300F a_deactivate_logic_volume
        IsNearLiveObject,                 // 0x3010 a_is_near_live_object
        AnimRelativeToObject,             // 0x3011 a_anim_relative_to_object
        AnimRelativeToLocationTag,        // 0x3012 a_anim_relative_to_location_tag
        Move2D,                           // 0x3013 a_2d_move
        Rotate2D,                         // 0x3014 a_2d_rotate
        IgnoredObjectFunction,            // 0x3015 a_ignored_object_function1
        EmptyFunction,                    // 0x3016 a_empty_xqlogicforchaptersforsets_function1
        EmptyFunction,                    // 0x3017 a_empty_xqlogicforchaptersforsets_function2
        StopObjectAnimations,             // 0x3018 a_stop_object_animations
        ClearPositionSet,                 // 0x3019 a_clear_position_set
        kNone,                            // 0x301A
        kNone,                            // 0x301B
        SetObjectVisibility,              // 0x301C a_set_object_visibility
        SetObjectRenderingPriority,       // 0x301D a_set_object_rendering_priority
        CameraShake,                      // 0x301E a_camera_shake
        SetPositionToObjectPosition,      // 0x301F a_set_position_to_object_position
        CacheAnimation,                   // 0x3020 a_cache_animation
        ReadyForNewChapterOrSet,          // 0x3021 a_ready_for_new_chapter_or_set
        ClearCameraOverridesWithBlend,    // 0x3022 a_clear_camera_overrides_with_blend
        SetOverrideSpeechCamera,          // 0x3023 a_set_override_speech_camera
        SetSectorOverrideByCameraVolume,  // 0x3024 a_set_sector_override_by_camera_volume
        AnimWithBlend,                    // 0x3025 a_anim_with_blend
        SetCameraOverride,                // 0x3026 a_set_camera_override
        FlippedAnimRelativeToObject,      // 0x3027 a_flipped_anim_relative_to_object
        MissingFunction1,                 // 0x3028 a_missing_xqlogicforchaptersforsets_function1
        MissingFunction2,                 // 0x3029 a_missing_xqlogicforchaptersforsets_function2
        MissingFunction3                  // 0x302A a_missing_xqlogicforchaptersforsets_function3
    );

}  // namespace XQLogicForChaptersForSetsObjectScripts
}  // namespace

namespace {
// With x before z the angle is 0 along +z and grows towards +x: (0,0,1) gives 0, (1,0,0) gives 90
// and (-1,0,0) gives -90. The height is ignored, and a zero vector gives 0.
float Heading(const XQVector3& v) {
  return std::atan2(v.x, v.z) * (180.0f / std::numbers::pi_v<float>);
}
}  // namespace

float SetsObject::GetRelativeAnimationHeading(const XQVector3& toReference, const XQVector3& forward,
                                              float tolerance) {
  // An object straight in front of the reference looks against the forward vector, an angle of 180
  // degrees. The limit is the smallest angle still accepted: tolerance 30 gives 150, so an object
  // at 160 faces the reference and one at 90 does not.
  const float limit = 180.0f - tolerance;
  // Rounding can push the dot product of two unit vectors slightly beyond 1 or -1, where acos
  // gives NaN; the clamp prevents that. The angle is measured in space, whereas the headings below
  // ignore height.
  const float angle = std::acos(std::clamp(toReference.Dot(forward), -1.0f, 1.0f)) *
                      (360.0f / (2.0f * std::numbers::pi_v<float>));
  if (angle >= limit) return Heading(toReference);
  // With no tolerance the heading is exactly against the forward vector, whichever side the object
  // is on. The result is not wrapped: a forward heading of 90 gives 270.
  if (tolerance == 0.0f) return Heading(forward) + 180.0f;
  // The difference of the two headings is brought into the range above -180 up to 180, so that its
  // sign tells the side. Headings of 170 and -170 differ by 340, which becomes -20: the short way
  // round.
  float between = std::fmod(Heading(toReference) - Heading(forward), 360.0f);
  if (between > 180.0f) between -= 360.0f;
  if (between <= -180.0f) between += 360.0f;
  // Outside the tolerance the heading stops at the nearer edge of the allowed range. With forward
  // 0, tolerance 30 and a reference direction of 90 the result is 150, which is 30 short of facing
  // straight against the forward vector; from the other side it is -150. A difference of exactly 0
  // takes the negative edge.
  return between > 0.0f ? Heading(forward) + limit : Heading(forward) - limit;
}

// The class's table is a copy of the constant one above, whose functions are local to this source
// file and can be reached from elsewhere only through these rows.
const std::array<XQScriptFunction, SetsObject::ms_functionTableXQLogicForChaptersForSetsObjectSize>
    SetsObject::ms_functionTableXQLogicForChaptersForSetsObject =
        XQLogicForChaptersForSetsObjectScripts::kFunctions;
