/*
 * Runs a sets-level logic module without disk files: the core turns each data file request into a
 * key of the in-memory table, and the object manager takes set images from a map. Both record what
 * is asked of them and then pass most of it on to the real classes. A chapter or set change is
 * carried out here step by step, from the names pushed as forced parameters.
 */
#include "tests/support/SetsLogic.h"

#include <memory>

#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

// Section "paris", file "object_list" and extension ".txt" give "paris/object_list.txt"; without
// section data the folder is "global", and a null extension adds nothing.
std::string FileKey(const char* section, const char* fileName, bool isSectionData, const char* extension) {
  return std::string(isSectionData ? section : "global") + "/" + fileName + (extension ? extension : "");
}

}  // namespace

// A URL missing from the map still sets the data, as an empty image.
void RecordingObjectManagerForSets::LoadSet(const char* fullURL, const char* baseURL) {
  calls.push_back(std::string("LoadSet ") + fullURL + " " + baseURL);
  const auto found = sets.find(fullURL);
  SetSetData(found == sets.end() ? std::vector<std::uint8_t>{} : found->second);
}

void RecordingObjectManagerForSets::UnloadSet() {
  calls.push_back("UnloadSet");
  XQObjectManagerForSets::UnloadSet();
}

XQFile* MemorySetsCore::GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) {
  return Serve(FileKey(GetSectionName(), fileName, isSectionData, extension));
}

XQFile* MemorySetsCore::GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                                   const char* extension) {
  return Serve("translated/" + FileKey(GetSectionName(), fileName, isSectionData, extension));
}

namespace {

// A positioned object of one of the game's kinds.
class GameKindSetsObject : public XQLogicForChaptersForSetsObject {
 public:
  using XQLogicForChaptersForSetsObject::XQLogicForChaptersForSetsObject;
  // The base builds its positioned part from the plain positioned type; the type asked for is
  // stored afterwards, so the object reports its own kind.
  void CreateTypedObject(std::int32_t type) override {
    XQLogicForChaptersForSetsObject::CreateTypedObject(XQ_LFCFS_TYPE_WITH_POSITION);
    m_type = type;
  }
};

}  // namespace

XQLogicObject* MemorySetsCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                    const char* name) {
  // Only a type with both the position bit and some bit of the mask gets the special object; the
  // rest go to the core's own creation.
  if ((type & XQ_LFCFS_TYPE_BIT_WITH_POSITION) == 0 || (type & XQ_LFCFS_TYPE_MASK_NOT_REMEMBERED) == 0)
    return XQLogicForChaptersForSetsCore::CreateNewLogicObject(ptrOwnerProcess, type, name);
  auto object = std::make_unique<GameKindSetsObject>(ptrOwnerProcess, name);
  object->CreateTypedObject(type);
  return object.release();
}

void MemorySetsCore::ChangeChapterOrSet(std::int32_t mode) {
  changes.push_back(mode);
  // With fewer than three parameters the mode is recorded and nothing is popped or loaded.
  if (GetNumForcedParameters() < 3) return;
  const std::string set = PopForcedFunctionParameter();
  const std::string chapter = PopForcedFunctionParameter();
  const std::string section = PopForcedFunctionParameter();
  // The comparisons come before the loads below, which replace the current section, chapter and
  // set names they are made against.
  const bool newSection = section != GetSectionName();
  const bool newChapterOrSet = newSection || chapter != GetChapterName() || set != GetSetName();
  if (set != GetSetName()) ClearSetState();
  LoadSection(section.c_str());
  StartChapter(chapter.c_str(), mode);
  EnterSet(newSection ? nullptr : set.c_str());
  ChangeSet(set.c_str());
  LoadModelsAndPositionObjects(set.c_str());
  if (newChapterOrSet) XQLogicForChaptersForSetsObject::FireNewChapterOrSet();
  RestartObjectsInSet();
  if (GetLogicModule()->IsRestoring()) {
    ApplyLogicVolumeFlags();
    ApplyCameraVolumeFlags();
    if (const char* forced = GetForcedVisibilityVolumeName()) {
      // Copied first, so the name passed stays valid even if the call changes the text the pointer
      // leads to.
      const std::string name = forced;
      SetForcedVisibilityListByVolumeName(name.c_str());
    }
    // Cleared only after the saved volume flags and forced visibility are applied, so the next
    // change counts as an ordinary one.
    GetLogicModule()->SetRestoring(false);
  }
  UpdateAnimationCache();
}

SetsTestPlatform::SetsTestPlatform() {
  m_loader = std::make_unique<XQLoaderQy>();
}

MemorySetsLogic::MemorySetsLogic() : XQLogicForChaptersForSets(&m_manager) {
  // The core must exist before Init runs; the destructor deletes it.
  m_ptrCore = new MemorySetsCore(this);
  Init();
}

XQNamedDataStore* MemorySetsLogic::OpenSaveHeader() {
  // Opening another header destroys the previous store, so pointers returned earlier are no longer
  // valid.
  m_ptrSaveRestoreHeader = std::make_unique<XQNamedDataStore>();
  return m_ptrSaveRestoreHeader.get();
}
