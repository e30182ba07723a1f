#include "game/app/ZORApplication.h"

#include "game/app/JOVGuiFile.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQUnicodeTextArray.h"

ZORApplication* ZORApplication::ms_pApplication = nullptr;
std::unique_ptr<XQNamedDataStore> ZORApplication::ms_ptrTextGlobalIndex;
std::unique_ptr<XQUnicodeTextArray> ZORApplication::ms_ptrTextArray;

ZORApplication::ZORApplication(XQPlatform* platform) : XQApplicationForChaptersForSets(platform) {
  ms_pApplication = this;
  ReadCommandLine();
}

ZORApplication::~ZORApplication() {
  ReleaseGlobalTexts();
  if (ms_pApplication == this) ms_pApplication = nullptr;
}

ZORApplication& ZORApplication::Get() {
  XQ_ASSERT(ms_pApplication);
  return *ms_pApplication;
}

void ZORApplication::ReadCommandLine() {
  XQPlatform* platform = GetPlatform();
  XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr;
  if (commandLine) {
    m_settings.ReadCommandLine(*commandLine);
  } else {
    m_settings = ZORAppSettings();
  }
}

int ZORApplication::GetSwitchValue(const char* switchName) {
  XQPlatform* platform = GetPlatform();
  XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr;
  XQ_ASSERT(commandLine);
  return commandLine ? ZORAppSettings::GetSwitchValue(*commandLine, switchName) : 0;
}

void ZORApplication::Start() {
  XQPlatform* platform = GetPlatform();
  if (XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr) {
    ZORAppSettings::CheckLogSwitches(*commandLine);
  }
}

Gui::GuiFileBase* ZORApplication::CreateGuiFile(const char* fileName) {
  return new JOVGuiFile(fileName);
}

void ZORApplication::LoadGlobalTranslatableText(ZORLogicCore* core) {
  XQ_ASSERT(core);
  if (!core) return;
  if (!ms_ptrTextArray) ms_ptrTextArray = std::make_unique<XQUnicodeTextArray>();
  ms_ptrTextArray->Clear();
  std::unique_ptr<XQFile> ptrTextFile(core->LoadSectionText(nullptr));
  XQ_ASSERT(ptrTextFile);
  if (!ptrTextFile) return;
  bool loaded = false;
  {
    XQStreamFile stream(ptrTextFile.get());
    loaded = ms_ptrTextArray->Load(stream);
  }
  if (!loaded) {
    XQFatalError(__FILE__, __LINE__, "Failed to load global translatable text file '%s'",
                 ptrTextFile->GetPathAndName());
  }
  ptrTextFile->Close();
  if (ms_ptrTextGlobalIndex) return;
  std::unique_ptr<XQFile> indexFile(core->GetLogicDataFile("gui_text_lookup", false, ".txt"));
  if (!indexFile) return;
  auto index = std::make_unique<XQNamedDataStore>();
  {
    XQStreamFile stream(indexFile.get());
    index->TextRead(stream);
  }
  indexFile->Close();
  ms_ptrTextGlobalIndex = std::move(index);
  XQ_ASSERT(ms_ptrTextGlobalIndex);
}

const char16_t* ZORApplication::GetTranslatedText(const char* key) {
  if (!key || !key[0] || !ms_ptrTextGlobalIndex || !ms_ptrTextArray) return nullptr;
  const XQNamedDataValue* entry = ms_ptrTextGlobalIndex->GetVar("gui_text", key, XQ_NDT_INTEGER);
  if (!entry || entry->GetType() != XQ_NDT_INTEGER) return nullptr;
  const std::int32_t textIndex = entry->GetInteger();
  XQ_ASSERT(textIndex >= 0);
  if (textIndex < 0) return nullptr;
  if (const char16_t* text = ms_ptrTextArray->Find(textIndex)) return text;
  return ms_ptrTextArray->GetMissingText(textIndex);
}

void ZORApplication::ReleaseGlobalTexts() {
  ms_ptrTextGlobalIndex.reset();
  ms_ptrTextArray.reset();
}
