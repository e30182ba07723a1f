#include "tests/support/SetsLogic.h"

#include <memory>

#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

std::string FileKey(const char* section, const char* fileName, bool isSectionData, const char* extension) {
  return std::string(isSectionData ? section : "global") + "/" + fileName + (extension ? extension : "");
}

}  // namespace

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

SetsTestPlatform::SetsTestPlatform() {
  m_loader = std::make_unique<XQLoaderQy>();
}

MemorySetsLogic::MemorySetsLogic() : XQLogicForChaptersForSets(&m_manager) {
  m_ptrCore = new MemorySetsCore(this);
  Init();
}

XQNamedDataStore* MemorySetsLogic::OpenSaveHeader() {
  m_ptrSaveRestoreHeader = std::make_unique<XQNamedDataStore>();
  return m_ptrSaveRestoreHeader.get();
}
