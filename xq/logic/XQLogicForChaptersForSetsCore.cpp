/*
 * Moves the game between sets and answers lookups in the loaded set's data. ChangeSet loads the
 * set image and marks models as pending, EnterSet takes models and active marks away from logic
 * objects, and LoadModelsAndPositionObjects equips the listed objects and ends the pending state;
 * RestartObjectsInSet relies on the active marks this leaves. Lookups return indexes or pointers
 * that have meaning just for the set they came from. A volume's active state is bit 0 of its flags
 * in the image: SaveSet writes it out, RestoreSet reads it into member arrays, and the Apply
 * methods copy those into the image once a set is loaded.
 */
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/util/XQAllocationContext.h"

#include <cstring>
#include <numbers>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQPlainName.h"
#include "xq/util/XQStrLen.h"

namespace {

// A set name fit to become part of a path: given, not empty, shorter than
// 256 characters, plain. Anything else is reported; false.
bool CheckSetName(const char* setName) {
  XQ_ASSERT(setName);
  // The test repeats the assertion so that null is still refused if execution goes on after it;
  // the same pattern recurs in the methods below.
  if (!setName) return false;
  // clang-format off
  XQ_ASSERT(strlen( setName ) > 0);
  // clang-format on
  if (!setName[0]) return false;
  if (std::strlen(setName) >= XQ_STRLEN_LARGE || !XQIsPlainName(setName)) {
    // The report prints at most 63 characters, since the refused name can have any length.
    XQFatalError(__FILE__, __LINE__, "Invalid set name '%.63s'", setName);
    return false;
  }
  return true;
}

void ClampNextFrame() {
  if (XQPlatform* platform = XQPlatform::GetPlatform()) platform->SetClampNextFrame();
}

std::string NotSupplied(const char* operation) {
  XQFatalError(
      __FILE__, __LINE__,
      "XQLogicForChaptersForSetsCore::%s() currently cannot be called - derived class must implement this",
      operation);
  // If the fatal report returns, the caller goes on with an empty path.
  return {};
}

// For a single value GetNumElements gives this marker instead of a count, so test it before using
// the result as a loop bound.
bool IsSingleValue(const XQNamedDataValue* value) {
  return value->GetNumElements() == XQNDS_NOT_AN_ARRAY;
}

}  // namespace

XQObjectManagerForSets* XQLogicForChaptersForSetsCore::ObjectManager() const {
  // The cast gives null for a null module as well as for one of another kind, so callers need just
  // one test.
  auto* module = dynamic_cast<XQLogicForChaptersForSets*>(GetLogicModule());
  return module ? module->GetObjectManager() : nullptr;
}

void XQLogicForChaptersForSetsCore::Reset() {
  // Objects give up their models while the set is still loaded; ClearSetState unloads it
  // afterwards.
  EnterSet(nullptr);
  ClearSetState();
  XQLogicForChaptersCore::Reset();
}

bool XQLogicForChaptersForSetsCore::IsReady() const {
  const XQObjectManagerForSets* manager = ObjectManager();
  return XQLogicForChaptersCore::IsReady() && manager && manager->HasSetData();
}

void XQLogicForChaptersForSetsCore::ChangeSet(const char* setName) {
  // The name is checked before anything is copied or built from it.
  if (!CheckSetName(setName)) return;
  // A repeated request does nothing, so volume flags and pending state stay as they are.
  // ClearSetState empties the kept name, which lets the same set be loaded again.
  if (m_setName == setName) return;
  std::string baseName = setName;
  // "harbour__night" gives the base name "harbour", and "a__b__c" gives "a". Without "__" the base
  // name equals the set name.
  if (const std::size_t cut = baseName.find("__"); cut != std::string::npos) baseName.resize(cut);
  // Stays 1 until LoadModelsAndPositionObjects reaches its end.
  m_modelsPending = 1;
  m_setName = setName;
  m_baseSetName = baseName;
  ClampNextFrame();
  if (XQPlatform* platform = XQPlatform::GetPlatform()) {
    if (XQLoaderQy* loader = platform->GetLoader()) {
      // Both directories use the full name, not the base name, and are set before LoadSet runs.
      // The path strings are temporaries that die at the end of each statement, so the text is
      // gone once the call returns.
      loader->SetModelDirectory(ConstructPathToModelData(setName).c_str());
      loader->SetTextureDirectory(ConstructPathToModelTextureData(setName).c_str());
    }
  }
  const std::string baseURL = ConstructURLSetData(baseName.c_str());
  const std::string fullURL = ConstructURLSetData(setName);
  XQObjectManagerForSets* manager = ObjectManager();
  XQ_ASSERT(manager);
  if (!manager) return;
  manager->LoadSet(fullURL.c_str(), baseURL.c_str());
  // Checked once here; every later read of the set relies on it.
  if (const char* why = manager->AcceptSetData()) {
    XQFatalError(__FILE__, __LINE__, "ChangeSet: set '%s' has malformed set data (%s)", setName, why);
  }
}

void XQLogicForChaptersForSetsCore::ClearSetState() {
  m_setName.clear();
  m_baseSetName.clear();
  if (XQObjectManagerForSets* manager = ObjectManager()) {
    // The override is a camera volume index into the set's data, so it is dropped before UnloadSet
    // takes that data away.
    manager->ClearSectorOverride();
  }
  if (XQCameraManagerForSets* cameras = XQApplicationForChaptersForSets::FindCameraManager()) {
    cameras->SetNormalMode(0.0f);
  }
  if (XQObjectManagerForSets* manager = ObjectManager()) manager->UnloadSet();
}

// Lookups that come through here assert when no set is loaded. Methods that test HasSetData
// themselves, such as SetVolumeActive, quietly do nothing or return null instead. The image stays
// with the object manager, so do not keep the pointer across a set change.
const XQSetImage* XQLogicForChaptersForSetsCore::GetCurrentSet() const {
  const XQObjectManagerForSets* manager = ObjectManager();
  const XQSetImage* ptrSet = manager && manager->HasSetData() ? &manager->GetSetImage() : nullptr;
  XQ_ASSERT(ptrSet);
  return ptrSet;
}

bool XQLogicForChaptersForSetsCore::FindLocationTag(const char* name, XQLocationTag& out) const {
  XQ_ASSERT(name);
  if (!name) return false;
  const std::size_t n = std::strlen(name);
  XQ_ASSERT(n < XQ_STRLEN_LARGE - 1);
  // A name that does not fit finds nothing.
  if (n >= XQ_STRLEN_LARGE - 1) return false;
  const XQSetImage* set = GetCurrentSet();
  if (!set) return false;
  // For "door*" n is 5, the last character is the star, and the search is for "door". The test of
  // n keeps an empty name from reading before its start.
  const bool turned = n > 0 && name[n - 1] == '*';
  const std::string_view wanted(name, turned ? n - 1 : n);
  const std::uint32_t count = set->Count(XQSetList::LocationTags);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (set->Name(XQSetList::LocationTags, i) != wanted) continue;
    // The first tag of that name wins. On every path that returns false, "out" is left untouched.
    out.Set(*set, i);
    // The sum is not wrapped here: a pan of 3.0 becomes about 6.14.
    if (turned) out.m_pan += std::numbers::pi_v<float>;
    return true;
  }
  return false;
}

// Hashes are computed from the tag names on each call, which costs a string copy per tag. A
// trailing "*" has no special meaning here, unlike in FindLocationTag.
std::int32_t XQLogicForChaptersForSetsCore::FindLocationTagByHash(std::uint32_t hash) const {
  const XQSetImage* set = GetCurrentSet();
  if (!set) return -1;
  const std::uint32_t count = set->Count(XQSetList::LocationTags);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string name(set->Name(XQSetList::LocationTags, i));
    // Unnamed tags are skipped so that the hash of an empty text cannot match them. If two names
    // share a hash, the lower index is returned.
    if (!name.empty() && XQHashStr::Hash(name.c_str()) == hash) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t XQLogicForChaptersForSetsCore::FindVolume(XQSetList list, const char* name) const {
  XQ_ASSERT(name);
  if (!name) return -1;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // clang-format on
  if (!name[0]) return -1;
  const XQSetImage* set = GetCurrentSet();
  if (!set) return -1;
  const std::uint32_t hash = XQHashStr::Hash(name);
  const std::uint32_t count = set->Count(list);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Compares the hashes stored in the image and never the text, so two names with the same hash
    // both lead to the first such volume.
    if (set->Hash(list, i) == hash) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t XQLogicForChaptersForSetsCore::FindLogicVolume(const char* name) const {
  return FindVolume(XQSetList::LogicVolumes, name);
}

std::int32_t XQLogicForChaptersForSetsCore::FindCameraVolume(const char* name) const {
  return FindVolume(XQSetList::CameraVolumes, name);
}

std::int32_t XQLogicForChaptersForSetsCore::FindPath(const char* name) const {
  XQ_ASSERT(name);
  if (!name) return -1;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // clang-format on
  const XQSetImage* set = GetCurrentSet();
  if (!set) return -1;
  const std::uint32_t count = set->Count(XQSetList::Paths);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Compares the whole text, so hash collisions play no part; of duplicate names the first wins.
    if (set->Name(XQSetList::Paths, i) == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

const XQCameraAnimationData* XQLogicForChaptersForSetsCore::FindCameraAnimationByName(const char* name) {
  XQ_ASSERT(name);
  if (!name) return nullptr;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // clang-format on
  const XQObjectManagerForSets* manager = ObjectManager();
  if (!manager || !manager->HasSetData()) return nullptr;
  const XQSetImage& set = manager->GetSetImage();
  const std::uint32_t count = set.Count(XQSetList::CameraAnimations);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The pointer refers to this set's animation. GetCameraAnimationName takes such a pointer and
    // finds its way back to the index and name.
    if (set.Name(XQSetList::CameraAnimations, i) == name) return set.CameraAnimation(i);
  }
  return nullptr;
}

const char* XQLogicForChaptersForSetsCore::GetCameraAnimationName(const XQCameraAnimationData* animData) {
  XQ_ASSERT(animData);
  const XQObjectManagerForSets* manager = ObjectManager();
  if (!animData || !manager || !manager->HasSetData()) return nullptr;
  const XQSetImage& set = manager->GetSetImage();
  const std::int32_t i = set.CameraAnimationIndex(animData);
  // Names end inside the image (checked at load), so the view is a C text.
  return i < 0 ? nullptr : set.Name(XQSetList::CameraAnimations, static_cast<std::uint32_t>(i)).data();
}

bool XQLogicForChaptersForSetsCore::IsInLogicVolume(std::int32_t volume, const XQVector3& point) const {
  const XQSetImage* set = GetCurrentSet();
  // The -1 of a failed FindLogicVolume can be passed in and gives false. The sign is tested before
  // the cast, which would turn -1 into 4294967295.
  if (!set || volume < 0 || static_cast<std::uint32_t>(volume) >= set->Count(XQSetList::LogicVolumes))
    return false;
  const auto i = static_cast<std::uint32_t>(volume);
  // Bit 0 is the active flag; it is tested first, so the planes of an inactive volume are not
  // looked at.
  return (set->Flags(XQSetList::LogicVolumes, i) & 1u) != 0 && set->VolumePlanes(i).ContainsPoint(point);
}

void XQLogicForChaptersForSetsCore::SetVolumeActive(XQSetList list, std::int32_t volume, bool active) {
  XQObjectManagerForSets* manager = ObjectManager();
  if (!manager || !manager->HasSetData() || volume < 0) return;
  XQSetImage& set = manager->GetSetImage();
  const auto i = static_cast<std::uint32_t>(volume);
  if (i >= set.Count(list)) return;
  // The mask keeps bits 1 to 15 and replaces bit 0: 0x0006 made active becomes 0x0007, and 0x0007
  // made inactive becomes 0x0006.
  set.SetFlags(list, i, (set.Flags(list, i) & 0xFFFEu) | (active ? 1u : 0u));
}

void XQLogicForChaptersForSetsCore::SetForcedVisibilityListByVolumeName(const char* volumeName) {
  if (!volumeName) {
    m_cameraOverride.clear();
    return;
  }
  // clang-format off
  XQ_ASSERT(strlen( volumeName ) < XQ_STRLEN_LARGE);
  // clang-format on
  if (std::strlen(volumeName) >= XQ_STRLEN_LARGE) return;
  // An empty name goes straight to the report below, without setting off FindVolume's own
  // assertion.
  const std::int32_t volume = volumeName[0] ? FindCameraVolume(volumeName) : -1;
  if (volume < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "SetForcedVisibilityListByVolumeName() failed to find camera volume '%s'", volumeName);
    return;
  }
  if (XQObjectManagerForSets* manager = ObjectManager()) manager->SetSectorOverride(volume);
  // Stored only after the volume was found, so a failed call leaves the former name in place. The
  // name is kept, not the index, because it is what SaveSet writes.
  m_cameraOverride = volumeName;
}

const char* XQLogicForChaptersForSetsCore::GetForcedVisibilityVolumeName() const {
  return m_cameraOverride.empty() ? nullptr : m_cameraOverride.c_str();
}

// "flags" must have room for kMaxVolumes entries. Volumes beyond the number saved become inactive,
// because RestoreVolumeFlags fills the rest with 0: saved flags 1, 0, 1 applied to four volumes
// switch the fourth off.
void XQLogicForChaptersForSetsCore::ApplyVolumeFlags(XQSetList list, const std::uint8_t* flags) {
  XQObjectManagerForSets* manager = ObjectManager();
  if (!manager || !manager->HasSetData()) return;
  XQSetImage& set = manager->GetSetImage();
  // The image holds at most 256 volumes of a kind, as many as are saved.
  const std::uint32_t count = set.Count(list);
  for (std::uint32_t i = 0; i < count && i < XQSetImage::kMaxVolumes; ++i) {
    set.SetFlags(list, i, (set.Flags(list, i) & 0xFFFEu) | (flags[i] & 1u));
  }
}

void XQLogicForChaptersForSetsCore::ApplyLogicVolumeFlags() {
  ApplyVolumeFlags(XQSetList::LogicVolumes, m_logicVolumesIsActive);
}

void XQLogicForChaptersForSetsCore::ApplyCameraVolumeFlags() {
  ApplyVolumeFlags(XQSetList::CameraVolumes, m_cameraVolumesIsActive);
}

void XQLogicForChaptersForSetsCore::SaveVolumeFlags(XQSetList list, const char* key) {
  const XQObjectManagerForSets* manager = ObjectManager();
  if (!manager || !manager->HasSetData()) return;
  const XQSetImage& set = manager->GetSetImage();
  const std::uint32_t count = set.Count(list);
  // No key is written for a set without volumes; RestoreVolumeFlags takes the missing key as all
  // flags 0.
  if (count == 0) return;
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  // The count announced here must match the number of elements added before EndArrayValue. The
  // values come from the live image, not from the member arrays filled by a restore.
  header->NewArrayValue("header", key, XQ_NDT_BOOLEAN, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int32_t active = static_cast<std::int32_t>(set.Flags(list, i) & 1u);
    header->NewArrayElement(XQ_NDT_BOOLEAN, i, &active);
  }
  header->EndArrayValue();
}

void XQLogicForChaptersForSetsCore::SaveSet() {
  SaveChapterName();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  header->NewSingleValue("header", "set_name", XQ_NDT_STRING, m_setName.c_str());
  // Written even when there is no override, as an empty text, because RestoreSet asserts that the
  // key exists.
  header->NewSingleValue("header", "camera_override", XQ_NDT_STRING, m_cameraOverride.c_str());
  SaveVolumeFlags(XQSetList::LogicVolumes, "logic_volumes_is_active");
  SaveVolumeFlags(XQSetList::CameraVolumes, "camera_volumes_is_active");
}

void XQLogicForChaptersForSetsCore::RestoreVolumeFlags(const char* key, std::uint8_t* flags,
                                                       std::uint32_t most, const char* assertion) {
  XQNamedDataValue* ptrRecord =
      GetLogicModule()->GetSaveRestoreHeader()->GetVar("header", key, XQ_NDT_NO_TYPE_SET);
  if (!ptrRecord) {
    // A missing key clears the flags, whereas a record that is too long leaves them as they were.
    std::memset(flags, 0, most);
    return;
  }
  // A single value counts as one flag, since its element count is only the marker. With room for
  // 256 flags, a record of 300 is reported and none of it is copied.
  const std::int32_t count = IsSingleValue(ptrRecord) ? 1 : ptrRecord->GetNumElements();
  if (count < 0 || static_cast<std::uint32_t>(count) > most) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
    return;
  }
  // Clears entries past the record's count, so no flag of an earlier restore survives.
  std::memset(flags, 0, most);
  for (std::int32_t i = 0; i < count; ++i) {
    // A single value is read with the marker as its index, an array with the position.
    flags[i] = ptrRecord->GetBoolean(IsSingleValue(ptrRecord) ? XQNDS_NOT_AN_ARRAY : i) ? 1 : 0;
  }
}

void XQLogicForChaptersForSetsCore::RestoreSet() {
  RestoreChapterName();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  XQNamedDataValue* ptrRecord = header->GetVar("header", "set_name", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  // Type and shape are tested before GetString; a record that fails either counts as no text, and
  // the restore stops.
  const char* recordString =
      ptrRecord->GetType() == XQ_NDT_STRING && IsSingleValue(ptrRecord) ? ptrRecord->GetString() : nullptr;
  XQ_ASSERT(recordString);
  if (!recordString || !CheckSetName(recordString)) return;
  // The set is not loaded here and m_setName does not change; the name is only queued as a
  // parameter. It stays queued even if one of the later checks ends the restore early.
  PushForcedFunctionParameter(recordString);

  ptrRecord = header->GetVar("header", "camera_override", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  recordString =
      ptrRecord->GetType() == XQ_NDT_STRING && IsSingleValue(ptrRecord) ? ptrRecord->GetString() : nullptr;
  XQ_ASSERT(recordString);
  if (!recordString) return;
  // clang-format off
  XQ_ASSERT(strlen( recordString ) < XQ_STRLEN_LARGE);
  // clang-format on
  if (std::strlen(recordString) >= XQ_STRLEN_LARGE) return;
  // Only the name is kept. Turning it into a volume index needs the set's data, which
  // FindCameraVolume reads from the loaded set.
  m_cameraOverride = recordString;

  RestoreVolumeFlags("logic_volumes_is_active", m_logicVolumesIsActive, MAX_LOGIC_VOLUMES_SAVED,
                     "ptrRecord->GetNumElements() <= MAX_LOGIC_VOLUMES_SAVED");
  RestoreVolumeFlags("camera_volumes_is_active", m_cameraVolumesIsActive, MAX_CAMERA_VOLUMES_SAVED,
                     "ptrRecord->GetNumElements() <= MAX_CAMERA_VOLUMES_SAVED");
}

std::int32_t XQLogicForChaptersForSetsCore::FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject) {
  std::int32_t first = 0;
  // Ids run from first to last inclusive. Starting with 0 and -1 makes the loop empty should the
  // range not be filled in; the other object loops use the same start.
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    auto* object =
        dynamic_cast<XQLogicForChaptersForSetsObject*>(GetLogicObjectById(static_cast<std::uint32_t>(id)));
    if (object && object->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION) &&
        object->GetGraphicsObject() == graphicObject)
      return id;
  }
  return -1;
}

// ChangeSet calls this and the next two for each new set, so a core that changes sets has to
// override at least these three.
std::string XQLogicForChaptersForSetsCore::ConstructPathToModelData(const char*) {
  return NotSupplied("ConstructPathToModelData");
}
std::string XQLogicForChaptersForSetsCore::ConstructPathToModelTextureData(const char*) {
  return NotSupplied("ConstructPathToModelTextureData");
}
std::string XQLogicForChaptersForSetsCore::ConstructURLSetData(const char*) {
  return NotSupplied("ConstructURLSetData");
}
std::string XQLogicForChaptersForSetsCore::ConstructPathToObjectTextureData(const char*, std::int32_t) {
  return NotSupplied("ConstructPathToObjectTextureData");
}
std::string XQLogicForChaptersForSetsCore::ConstructURLObjectData(const char*, std::int32_t) {
  return NotSupplied("ConstructURLObjectData");
}
std::string XQLogicForChaptersForSetsCore::ConstructURLCollisionObjectData(const char*, std::int32_t) {
  return NotSupplied("ConstructURLCollisionObjectData");
}

// --- Entering a set ----------------------------------------------------------------------------

namespace {

constexpr const char* kLoadModels = "XQLogicForChaptersForSetsCore::LoadModelsAndPositionObjects";

// The set's activation list, or null after the fatal report.
const XQNamedDataValue* ActivationList(XQStateVariables* vars, const char* setName) {
  // The set name is itself the variable's name inside the "set_activation" scope, so a misspelled
  // set name shows up here.
  const XQNamedDataValue* list = vars->GetVariable("set_activation", setName, XQ_NDT_NO_TYPE_SET);
  if (!list || list->GetType() != XQ_NDT_STRING) {
    XQFatalError(__FILE__, __LINE__,
                 "Unable to find variable '%s.%s' positioning models in new Set (Set named correctly?)",
                 "set_activation", setName);
    return nullptr;
  }
  return list;
}

// The one entity definition of the set named "...QY_ENTITY_<object>" (the
// first occurrence of that text ends the name), with exactly one instance.
// Every other case is fatal; null.
QyNodeBase* FindSetEntity(const char* objectName) {
  char wanted[XQ_STRLEN_LARGE];
  // The result is the length the whole text needs, even if it was cut, so the comparison with the
  // buffer size below detects truncation.
  const int length = std::snprintf(wanted, sizeof wanted, "QY_ENTITY_%s", objectName);
  QyDefNode* found = nullptr;
  int matches = 0;
  QyEntityManager* entities = QyEntityManager::Find();
  // A name that does not fit finds nothing.
  if (entities && length > 0 && static_cast<std::size_t>(length) < sizeof wanted) {
    for (QyDefNode* def = entities->GetFirstDefNode(); def; def = def->GetNextNode()) {
      const char* name = def->GetName() ? def->GetName() : "NoName";
      const char* at = std::strstr(name, wanted);
      // For object "crate", "hall_QY_ENTITY_crate" matches but "QY_ENTITY_crate2" does not. Since
      // only the first occurrence is looked at, "QY_ENTITY_crate_QY_ENTITY_crate" does not match
      // either.
      if (!at || at[length] != '\0') continue;
      // The search goes on after a match, because a second one has to be noticed and reported.
      ++matches;
      found = def;
    }
  }
  if (matches > 1) {
    XQFatalError(__FILE__, __LINE__, "%s: found more than 1 potential defentity for \"%s\".\n", kLoadModels,
                 objectName);
    return nullptr;
  }
  if (!found) {
    XQFatalError(__FILE__, __LINE__, "%s: didn't find an defentity \"%s\" for object \"%s\".\n", kLoadModels,
                 wanted, objectName);
    return nullptr;
  }
  // The instance is taken only from a definition of the entity class; a node of another class can
  // carry a matching name.
  if (!QyClassDesc::IsKindOf(found->GetClassDesc(), QyDefEntityNode::StaticClassDesc())) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "def->DerivesFrom( QyDefEntityNode::m_QY_RTTI )");
    return nullptr;
  }
  const auto& instances = found->GetInstances();
  if (instances.GetCount() == 0) {
    XQFatalError(__FILE__, __LINE__, "%s: there are no instances of defentity \"%s\".\n", kLoadModels,
                 found->GetName() ? found->GetName() : "NoName");
    return nullptr;
  }
  if (instances.GetCount() > 1) {
    XQFatalError(__FILE__, __LINE__, "%s: defentity \"%s\" has more than one instance.\n", kLoadModels,
                 found->GetName() ? found->GetName() : "NoName");
    return nullptr;
  }
  return instances[0];
}

}  // namespace

void XQLogicForChaptersForSetsCore::EnterSet(const char* setName) {
  ClampNextFrame();
  const bool leaving = !setName || !setName[0];
  const XQNamedDataValue* list = nullptr;
  if (!leaving) {
    // Fetched before any object is touched, so a set without a list leaves models and active marks
    // as they were.
    list = ActivationList(GetStateVariables(), setName);
    if (!list) return;
  }
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    auto* ptrGameLOB =
        dynamic_cast<XQLogicForChaptersForSetsObject*>(GetLogicObjectById(static_cast<std::uint32_t>(id)));
    XQ_ASSERT(ptrGameLOB);
    if (!ptrGameLOB) continue;
    if (ptrGameLOB->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) {
      if (leaving) {
        ptrGameLOB->ReleaseModel();
      } else {
        // Only a listed object with a model of its own keeps it, and LoadModelsAndPositionObjects
        // then need not load it again. A model that is part of a set is released even for a listed
        // object, because the entity has to be looked up anew in the next set.
        if (!ptrGameLOB->IsInSetActivationList(list) || ptrGameLOB->IsModelInSet())
          ptrGameLOB->ReleaseModel();
        if (XQObject* object = ptrGameLOB->GetGraphicsObject()) object->Deactivate();
      }
    }
    // Applies to objects without a position too; LoadModelsAndPositionObjects marks the listed
    // ones active again.
    ptrGameLOB->SetActiveInSet(false);
  }
  if (leaving) {
    // Runs after the loop, when the positioned objects have released their models.
    if (XQObjectManagerForSets* manager = ObjectManager()) manager->Flush();
  }
}

// Expects the set to be loaded, since models that belong to the set are looked up among its
// entities. An early return leaves the models pending.
void XQLogicForChaptersForSetsCore::LoadModelsAndPositionObjects(const char* setName) {
  XQ_ASSERT(setName);
  if (!setName) return;
  // clang-format off
  XQ_ASSERT(strlen( setName ) > 0);
  // clang-format on
  if (!setName[0]) return;
  ClampNextFrame();
  XQStateVariables* vars = GetStateVariables();
  const XQNamedDataValue* list = ActivationList(vars, setName);
  if (!list) return;
  const bool restoring = GetLogicModule()->IsRestoring();
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    auto* ptrGameLOB =
        dynamic_cast<XQLogicForChaptersForSetsObject*>(GetLogicObjectById(static_cast<std::uint32_t>(id)));
    XQ_ASSERT(ptrGameLOB);
    if (!ptrGameLOB) continue;
    if (!ptrGameLOB->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) {
      // Without a position there is no model to load or place, so being listed is enough.
      if (ptrGameLOB->IsInSetActivationList(list)) ptrGameLOB->SetActiveInSet(true);
      continue;
    }
    // Comes before the list test, so positioned objects that are not in this set get their saved
    // position back too.
    if (restoring) ptrGameLOB->RestorePositionFromVariables();
    if (!ptrGameLOB->IsInSetActivationList(list)) continue;
    if (!ptrGameLOB->GetModel()) {
      if (ptrGameLOB->IsModelInSet()) {
        QyNodeBase* instance = FindSetEntity(ptrGameLOB->GetName());
        // After a failed lookup the object stays inactive in the set while the loop goes on with
        // the others.
        if (!instance) continue;
        auto* model = new XQModelQy();
        model->SetEntity(QyNodePtr(instance));
        // The user data is created once the entity is in place, and links the instance to its
        // logic object.
        model->CreateInstanceUserData(ptrGameLOB);
        XQObject* gfxObj = ptrGameLOB->GetGraphicsObject();
        // clang-format off
        XQ_ASSERT(!gfxObj->GetModel());
        // clang-format on
        ptrGameLOB->SetModel(model);
        XQMatrix4 transform;
        ptrGameLOB->GetLocationTagTransform(GetSectionName(), GetChapterName(), setName, transform);
        // Only the position of the tag's transform is passed on. A graphics object of another
        // class gets no override.
        if (auto* forSets = dynamic_cast<XQObjectForSets*>(gfxObj))
          forSets->SetPositionOverride(transform.pos);
      } else if (const XQNamedDataValue* name =
                     vars->GetVariable(ptrGameLOB->GetName(), "loading_name_model", XQ_NDT_NO_TYPE_SET)) {
        const std::int32_t numElements = name->GetNumElements();
        const std::int32_t dataType = name->GetType();
        // clang-format off
        XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
        XQ_ASSERT(dataType == XQ_NDT_STRING);
        // clang-format on
        if (numElements != XQNDS_NOT_AN_ARRAY || dataType != XQ_NDT_STRING) continue;
        const XQLogicObjectBase* typed = ptrGameLOB->GetTypedObject();
        // The typed object can demand the default model, which then replaces the name in the
        // variables; the animations still come from the object's own variable.
        const char* modelName = typed && typed->GetForceDefaultModel() ? "hollishot" : name->GetString();
        if (modelName && modelName[0]) {
          const char* animations = vars->GetString(ptrGameLOB->GetName(), "loading_name_animations");
          ptrGameLOB->LoadModel(modelName, animations ? animations : "");
          if (XQObject* object = ptrGameLOB->GetGraphicsObject()) object->Deactivate();
        }
        // Also runs when the model name is empty, so an object can be placed without a model.
        ptrGameLOB->PositionAtLocationTag(GetSectionName(), GetChapterName(), setName);
      }
      // An object without "loading_name_model" keeps what it has.
    }
    // Objects that already had a model come straight here, as do those without a model name.
    ptrGameLOB->SetActiveInSet(true);
  }
  // Reached even if single objects were skipped above, so this does not prove that each listed
  // object has its model.
  m_modelsPending = 0;
}

void XQLogicForChaptersForSetsCore::RestartObjectsInSet() {
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    auto* object =
        dynamic_cast<XQLogicForChaptersForSetsObject*>(GetLogicObjectById(static_cast<std::uint32_t>(id)));
    if (!object) continue;
    XQProcess* ptrProcess = object->GetOwnerProcess();
    if (object->IsActiveInSet()) {
      const std::int32_t status = ptrProcess->GetStatus();
      // Any other status is reported, yet the restart below still follows if the report returns.
      if (status != RS_RUNNING && status != RS_RUNNABLE) {
        XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                     "( ptrProcess->GetStatus() == XQProcess::RS_RUNNING ) || ( ptrProcess->GetStatus() == "
                     "XQProcess::RS_RUNNABLE )");
      }
      // The process is set running and reset before Restart is called; keep this order.
      ptrProcess->SetStatus(RS_RUNNING);
      ptrProcess->ResetForRestart();
      ptrProcess->Restart();
    } else if (ptrProcess->GetStatus() == RS_RUNNING) {
      // Only a running process is changed; one of an inactive object with any other status keeps
      // it.
      ptrProcess->SetStatus(RS_RUNNABLE);
    }
  }
}

void XQLogicForChaptersForSetsCore::LoadScopeIfMissing(const char* scope, const char* fileName) {
  XQStateVariables* vars = GetStateVariables();
  if (vars->ScopeExists(scope)) return;
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, fileName, false, false);
  // No scope is opened if the file gave no data, so a later call tries again.
  if (!store) return;
  vars->OpenScope(scope, scope);
  // The store lands in the scope opened just before. release() ends the local ownership, so the
  // store is not deleted when this method returns.
  vars->AddDataStore(store.release());
  vars->CloseScope();
}

void XQLogicForChaptersForSetsCore::LoadMusicDefinitions() {
  LoadScopeIfMissing("music", "music_definitions");
}

void XQLogicForChaptersForSetsCore::LoadSfxList() {
  LoadScopeIfMissing("sfx_list", "sfx_list");
}

void XQLogicForChaptersForSetsCore::LoadSection(const char* sectionName) {
  // The count must be taken before the two loads below: they add variables, and a first load would
  // no longer be recognised.
  SetFirstLoad(GetStateVariables()->GetTotalNumVariables() == 0);
  LoadMusicDefinitions();
  LoadSfxList();
  XQLogicForChaptersCore::LoadSection(sectionName);
}

XQLogicObject* XQLogicForChaptersForSetsCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess,
                                                                   std::int32_t type, const char* name) {
  // The context covers just the creation of the logic object; its typed part is created after
  // Leave.
  XQAllocationContext::Get().Enter(0);
  auto ptrNewLogicObject = std::make_unique<XQLogicForChaptersForSetsObject>(ptrOwnerProcess, name);
  XQAllocationContext::Get().Leave();
  XQ_ASSERT(ptrNewLogicObject);
  ptrNewLogicObject->CreateTypedObject(type);
  // Until here the local pointer would free the object if creating the typed part threw; now the
  // caller has to take it over.
  return ptrNewLogicObject.release();
}
