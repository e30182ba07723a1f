#include "game/logic/ZORLogicCore.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/app/ZORApplication.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/platform/XQLanguages.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQPlainName.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQStrLen.h"

namespace {

constexpr const char* kDataFolder = "data";
constexpr const char* kGlobalFolder = "global";
constexpr const char* kLogicFolder = "logic";

// The opened file, or null when it cannot be opened.
XQFile* OpenFile(const std::string& path) {
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  if (!file) return nullptr;
  file->SetPathAndName(path.c_str());
  if (!file->Open(1)) return nullptr;
  return file.release();
}

constexpr const char* kLocatorPrefix = "LOCT_";

}  // namespace

ZORLogicCore::ZORLogicCore(XQLogic* ptrLogicModule) : XQLogicForChaptersForSetsCore(ptrLogicModule) {
  if (const ZORApplication* app = ZORApplication::Find()) {
    m_alwaysForceDefaultModel = app->GetSettings().m_alwaysForcePlayerModel != 0 ? 1 : 0;
  }
}

std::string ZORLogicCore::ConstructURLObjectData(const char* objectName, std::int32_t fromSection) {
  const char* section = fromSection != 0 ? GetSectionName() : kGlobalFolder;
  // Both names may come from data: only plain names become part of the path.
  if (!objectName || !XQIsPlainName(section) || !XQIsPlainName(objectName)) return {};
  return std::string(kDataFolder) + "/" + section + "/graphics/objects/" + objectName + "/" + objectName +
         ".qpc";
}

void ZORLogicCore::MakeSyncGroup(const char* const* objectNames, std::int32_t count) {
  XQStateVariables* vars = GetStateVariables();
  std::int32_t largest = 0;
  bool found = false;
  for (std::uint32_t i = 0; i < GetNumGameProcesses(); ++i) {
    XQLogicObject* lob = GetLogicObjectById(GetNumCompulsoryProcesses() + i);
    std::int32_t group = 0;
    if (lob && vars->TryGetInteger(group, lob->GetName(), "seq_sync_grp_id") && (!found || group > largest)) {
      largest = group;
      found = true;
    }
  }
  const std::int32_t group = largest + 1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!objectNames[i]) continue;
    vars->SetValue(objectNames[i], "seq_sync_grp_id", XQ_NDT_INTEGER, &group, XQNDS_NOT_AN_ARRAY, nullptr,
                   true);
  }
}

ZORLogicObjectActorPlayer* ZORLogicCore::GetPlayerActor() {
  if (m_playerProcessId < 0) return nullptr;
  XQLogicObject* lob = GetLogicObjectById(static_cast<std::uint32_t>(m_playerProcessId));
  return lob ? dynamic_cast<ZORLogicObjectActorPlayer*>(lob->GetTypedObject()) : nullptr;
}

void ZORLogicCore::SetSafeLocator(const char* safeLocatorName, bool movePartner) {
  const char* name = safeLocatorName ? safeLocatorName : "";
  if (!(std::strlen(name) + std::strlen(kLocatorPrefix) < XQ_STRLEN_LARGE)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "( strlen( safeLocatorName ) + strlen( XQ_SET_PREFIX_LOCATOR ) < XQ_STRLEN_LARGE )");
    return;
  }
  if (name[0] == '\0') {
    m_safeLocatorName.clear();
    m_safeLocatorMovesPartner = false;
    return;
  }
  m_safeLocatorName = std::string(kLocatorPrefix) + name;
  m_safeLocatorMovesPartner = movePartner;
}

void ZORLogicCore::ResetMusicAndSpeech() {
  // The music and speech cue systems come with the game's audio; until then
  // no cue plays.
}

std::string ZORLogicCore::LogicDataPath(const char* fileName, bool isSectionData,
                                        const char* extension) const {
  XQ_ASSERT(fileName);
  if (!fileName) return {};
  if (!extension) extension = "";
  const char* section = isSectionData ? GetSectionName() : kGlobalFolder;
  // Both names may come from data: only plain names become part of the path.
  if (!XQIsPlainName(section) || !XQIsPlainName(fileName)) return {};
  char path[XQ_STRLEN_XLARGE];
  const int formatted = std::snprintf(path, sizeof path, "%s/%s/%s/%s%s", kDataFolder, section, kLogicFolder,
                                      fileName, extension);
  const std::size_t numBytesFormatted =
      formatted < 0 ? XQ_STRLEN_XLARGE : static_cast<std::size_t>(formatted);
  XQ_ASSERT(numBytesFormatted < XQ_STRLEN_XLARGE);
  if (numBytesFormatted >= XQ_STRLEN_XLARGE) return {};
  return path;
}

std::string ZORLogicCore::LogicDataTranslatedPath(const char* fileName, bool isSectionData,
                                                  const char* extension) const {
  XQ_ASSERT(fileName);
  if (!fileName) return {};
  if (!extension) extension = "";
  const char* sectionName = isSectionData ? GetSectionName() : kGlobalFolder;
  XQ_ASSERT(sectionName[0]);
  const char** folders = XQPlatform::GetPlatform()->GetLanguageFolders();
  const std::int32_t language = XQPlatform::GetPlatform()->GetLanguage();
  const char* languageFolder = folders && folders[language] ? folders[language] : "";
  // Both names may come from data: only plain names become part of the path.
  if (!XQIsPlainName(sectionName) || !XQIsPlainName(fileName)) return {};
  char path[XQ_STRLEN_XLARGE];
  const int formatted = std::snprintf(path, sizeof path, "%s/%s/%s/%s/%s%s", kDataFolder, sectionName,
                                      kLogicFolder, languageFolder, fileName, extension);
  const std::size_t numBytesFormatted =
      formatted < 0 ? XQ_STRLEN_XLARGE : static_cast<std::size_t>(formatted);
  XQ_ASSERT(numBytesFormatted < XQ_STRLEN_XLARGE);
  if (numBytesFormatted >= XQ_STRLEN_XLARGE) return {};
  return path;
}

XQFile* ZORLogicCore::GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) {
  const std::string path = LogicDataPath(fileName, isSectionData, extension);
  if (path.empty()) return nullptr;
  XQFile* file = OpenFile(path);
  if (!file) XQFatalError(__FILE__, __LINE__, "GetLogicDataFile: file \"%s\" not found.\n", path.c_str());
  return file;
}

XQFile* ZORLogicCore::GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                                 const char* extension) {
  const std::string path = LogicDataTranslatedPath(fileName, isSectionData, extension);
  if (path.empty()) return nullptr;
  XQFile* file = OpenFile(path);
  if (!file)
    XQFatalError(__FILE__, __LINE__, "GetLogicDataTranslatedFile: file \"%s\" not found.\n", path.c_str());
  return file;
}

std::string ZORLogicCore::SectionTextPath(const char* sectionName, const char* fileName) {
  const char* section = sectionName ? sectionName : kGlobalFolder;
  if (!XQIsPlainName(section)) return {};
  const std::int32_t language = XQPlatform::GetPlatform()->GetLanguage();
  const char* languageName =
      language >= 0 && language < XQ_NUM_LANGUAGES ? XQ_LANGUAGE_NAMES[language] : XQ_LANGUAGE_NAMES[0];
  char path[XQ_STRLEN_XLARGE];
  const int formatted = std::snprintf(path, sizeof path, "%s/%s/%s/%s/%s", kDataFolder, section, kLogicFolder,
                                      languageName, fileName);
  if (formatted < 0 || static_cast<std::size_t>(formatted) >= sizeof path) return {};
  return path;
}

XQFile* ZORLogicCore::LoadSectionText(const char* sectionName) {
  const std::string path = SectionTextPath(sectionName, "text.txt");
  if (path.empty()) return nullptr;
  std::unique_ptr<XQFile> probe(XQPlatform::GetPlatform()->CreateFile());
  if (!probe) return nullptr;
  probe->SetPathAndName(path.c_str());
  if (probe->Exists()) return probe->Open(1) ? probe.release() : nullptr;
  return OpenFile(SectionTextPath(sectionName, "sections_text.txt"));
}

XQLogicObject* ZORLogicCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                  const char* name) {
  auto ptrNewLogicObject = std::make_unique<ZORLogicObject>(ptrOwnerProcess, name);
  ptrNewLogicObject->CreateTypedObject(type);
  return ptrNewLogicObject.release();
}

ZORLogicObject* ZORLogicCore::GetZORLogicObjectByID(std::uint32_t id) {
  return dynamic_cast<ZORLogicObject*>(GetLogicObjectById(id));
}

void ZORLogicCore::WriteSaveChunk(XQSaveGame& save) {
  XQSaveGameChunkWriter chunk(GetSaveId(), 0);
  unsigned char* record = chunk.GetDataBuffer().Assign(nullptr, XQSceneManager::kRecordSize);
  std::memset(record, 0, XQSceneManager::kRecordSize);
  SaveSceneEntries(record, chunk);
  save.AddChunk(chunk);
}

std::int32_t ZORLogicCore::ReadSaveChunk(const XQSaveGameChunkHeader& chunk) {
  if (chunk.GetDataSize() != XQSceneManager::kRecordSize) return 2;
  return LoadSceneEntries(chunk.GetData(), chunk.GetDataSize(), chunk) ? 0 : 2;
}

bool ZORLogicCore::RestoreMusic(const unsigned char* record, std::uint32_t size) {
  if (!record || size != XQAudioMusicSystem::kMusicStateSize) return false;
  m_restoredMusic.assign(record, record + size);
  return true;
}
