#include "game/app/ZORApplication.h"

#include "game/app/JOVGuiFile.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"

ZORApplication* ZORApplication::ms_pApplication = nullptr;

ZORApplication::ZORApplication(XQPlatform* platform) : XQApplicationForChaptersForSets(platform) {
  ms_pApplication = this;
  ReadCommandLine();
}

ZORApplication::~ZORApplication() {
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
