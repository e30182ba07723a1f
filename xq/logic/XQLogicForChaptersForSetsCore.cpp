#include "xq/logic/XQLogicForChaptersForSetsCore.h"

#include <cstring>
#include <numbers>

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/objectmanager/XQLoaderQy.h"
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
  if (!setName) return false;
  // clang-format off
  XQ_ASSERT(strlen( setName ) > 0);
  // clang-format on
  if (!setName[0]) return false;
  if (std::strlen(setName) >= XQ_STRLEN_LARGE || !XQIsPlainName(setName)) {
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
  return {};
}

bool IsSingleValue(const XQNamedDataValue* value) {
  return value->GetNumElements() == XQNDS_NOT_AN_ARRAY;
}

}  // namespace

XQObjectManagerForSets* XQLogicForChaptersForSetsCore::ObjectManager() const {
  auto* module = dynamic_cast<XQLogicForChaptersForSets*>(GetLogicModule());
  return module ? module->GetObjectManager() : nullptr;
}

void XQLogicForChaptersForSetsCore::Reset() {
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
  if (m_setName == setName) return;
  std::string baseName = setName;
  if (const std::size_t cut = baseName.find("__"); cut != std::string::npos) baseName.resize(cut);
  m_modelsPending = 1;
  m_setName = setName;
  m_baseSetName = baseName;
  ClampNextFrame();
  if (XQPlatform* platform = XQPlatform::GetPlatform()) {
    if (XQLoaderQy* loader = platform->GetLoader()) {
      loader->SetModelPath(ConstructPathToModelData(setName));
      loader->SetTexturePath(ConstructPathToModelTextureData(setName));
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
    manager->ClearSectorOverride();
    manager->UnloadSet();
  }
}

const XQSetImage* XQLogicForChaptersForSetsCore::GetCurrentSet() const {
  const XQObjectManagerForSets* manager = ObjectManager();
  const XQSetImage* ptrSet = manager && manager->HasSetData() ? &manager->GetSetImage() : nullptr;
  XQ_ASSERT(ptrSet);
  return ptrSet;
}

bool XQLogicForChaptersForSetsCore::FindLocationTag(const char* name, XQSetLocationTag& out) const {
  XQ_ASSERT(name);
  if (!name) return false;
  const std::size_t n = std::strlen(name);
  XQ_ASSERT(n < XQ_STRLEN_LARGE - 1);
  // A name that does not fit finds nothing.
  if (n >= XQ_STRLEN_LARGE - 1) return false;
  const XQSetImage* set = GetCurrentSet();
  if (!set) return false;
  const bool turned = n > 0 && name[n - 1] == '*';
  const std::string_view wanted(name, turned ? n - 1 : n);
  const std::uint32_t count = set->Count(XQSetList::LocationTags);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (set->Name(XQSetList::LocationTags, i) != wanted) continue;
    for (std::uint32_t k = 0; k < 3; ++k) out.position[k] = set->TagValue(i, k);
    out.pan = set->TagValue(i, 3);
    out.tilt = set->TagValue(i, 4);
    out.roll = set->TagValue(i, 5);
    if (turned) out.pan += std::numbers::pi_v<float>;
    return true;
  }
  return false;
}

std::int32_t XQLogicForChaptersForSetsCore::FindLocationTagByHash(std::uint32_t hash) const {
  const XQSetImage* set = GetCurrentSet();
  if (!set) return -1;
  const std::uint32_t count = set->Count(XQSetList::LocationTags);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string name(set->Name(XQSetList::LocationTags, i));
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
  return nullptr;
}

const char* XQLogicForChaptersForSetsCore::GetCameraAnimationName(const XQCameraAnimationData* animData) {
  XQ_ASSERT(animData);
  return nullptr;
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
  const std::int32_t volume = volumeName[0] ? FindCameraVolume(volumeName) : -1;
  if (volume < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "SetForcedVisibilityListByVolumeName() failed to find camera volume '%s'", volumeName);
    return;
  }
  if (XQObjectManagerForSets* manager = ObjectManager()) manager->SetSectorOverride(volume);
  m_cameraOverride = volumeName;
}

const char* XQLogicForChaptersForSetsCore::GetForcedVisibilityVolumeName() const {
  return m_cameraOverride.empty() ? nullptr : m_cameraOverride.c_str();
}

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
  if (count == 0) return;
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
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
  header->NewSingleValue("header", "camera_override", XQ_NDT_STRING, m_cameraOverride.c_str());
  SaveVolumeFlags(XQSetList::LogicVolumes, "logic_volumes_is_active");
  SaveVolumeFlags(XQSetList::CameraVolumes, "camera_volumes_is_active");
}

void XQLogicForChaptersForSetsCore::RestoreVolumeFlags(const char* key, std::uint8_t* flags,
                                                       std::uint32_t most, const char* assertion) {
  XQNamedDataValue* ptrRecord =
      GetLogicModule()->GetSaveRestoreHeader()->GetVar("header", key, XQ_NDT_NO_TYPE_SET);
  if (!ptrRecord) {
    std::memset(flags, 0, most);
    return;
  }
  const std::int32_t count = IsSingleValue(ptrRecord) ? 1 : ptrRecord->GetNumElements();
  if (count < 0 || static_cast<std::uint32_t>(count) > most) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
    return;
  }
  std::memset(flags, 0, most);
  for (std::int32_t i = 0; i < count; ++i) {
    flags[i] = ptrRecord->GetBoolean(IsSingleValue(ptrRecord) ? XQNDS_NOT_AN_ARRAY : i) ? 1 : 0;
  }
}

void XQLogicForChaptersForSetsCore::RestoreSet() {
  RestoreChapterName();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  XQNamedDataValue* ptrRecord = header->GetVar("header", "set_name", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  const char* recordString =
      ptrRecord->GetType() == XQ_NDT_STRING && IsSingleValue(ptrRecord) ? ptrRecord->GetString() : nullptr;
  XQ_ASSERT(recordString);
  if (!recordString || !CheckSetName(recordString)) return;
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
  m_cameraOverride = recordString;

  RestoreVolumeFlags("logic_volumes_is_active", m_logicVolumesIsActive, MAX_LOGIC_VOLUMES_SAVED,
                     "ptrRecord->GetNumElements() <= MAX_LOGIC_VOLUMES_SAVED");
  RestoreVolumeFlags("camera_volumes_is_active", m_cameraVolumesIsActive, MAX_CAMERA_VOLUMES_SAVED,
                     "ptrRecord->GetNumElements() <= MAX_CAMERA_VOLUMES_SAVED");
}

std::int32_t XQLogicForChaptersForSetsCore::FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject) {
  std::int32_t first = 0;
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
