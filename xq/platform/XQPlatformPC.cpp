/*
 * Starts the PC platform's services from the command line and takes them down again. Init reads
 * the path roots and the language before it creates any service, so a bad language stops the start
 * with only the command line and the roots in place. The destructor therefore has to cope with a
 * platform that was only partly brought up. FrameStep is the gate that decides whether a frame
 * runs at all.
 */
#include "xq/platform/XQPlatformPC.h"

#include "engine/core/QyApp.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/audio/XQAudioManagerQy.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/platform/XQTimerPC.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQFilePC.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

XQPlatformPC::~XQPlatformPC() {
  m_timer.reset();
  m_loader.reset();
  m_controllerManager.reset();
  m_renderer.reset();
  m_commandLine.reset();
  // The audio system holds only a raw pointer to the manager, so it must let go before the manager
  // is destroyed.
  if (m_audioSystem) m_audioSystem->SetAudioManager(nullptr);
  m_audioManager.reset();
  // The roots registered by Init go with the platform that set them.
  XQFile::ClearPathPrefixes();
}

int XQPlatformPC::FrameStep() {
  // A pending single step lets exactly one frame through even when the run flag is off, and is
  // used up by it.
  if (m_singleStep) {
    m_singleStep = false;
  } else if (!m_run) {
    return 0;
  }
  XQPlatform::FrameStep();
  return 1;
}

XQFile* XQPlatformPC::CreateFile() {
  return new XQFilePC();
}

void XQPlatformPC::Init(platform::Platform* instance, const char* commandLine, std::int32_t /*unused*/) {
  m_instance = instance;

  m_commandLine = std::make_unique<XQCommandLine>(this, commandLine);
  XQ_ASSERT(m_commandLine);

  // The roots are kept whole: a long root must not be cut into another folder.
  const char* dataRoot = m_commandLine->GetSwitchValue("-dataroot");
  if (!dataRoot) dataRoot = ".";
  XQFile::SetDefaultPathPrefix(dataRoot);
  m_dataRoot = dataRoot;
  const char* logicRoot = m_commandLine->GetSwitchValue("-logicroot");
  m_logicRoot = logicRoot ? logicRoot : m_dataRoot;
  XQFile::AddPathPrefix("data", m_dataRoot.c_str());
  XQFile::AddPathPrefix("logic", m_logicRoot.c_str());

  if (m_commandLine->HasSwitch("-language")) {
    const char* language = m_commandLine->GetSwitchValue("-language");
    std::int32_t index = 0;
    while (XQ_LANGUAGE_NAMES[index] && !XQStringsEqualNoCase(language, XQ_LANGUAGE_NAMES[index])) ++index;
    if (XQ_LANGUAGE_NAMES[index]) {
      SetLanguage(index);
    } else {
      XQFatalError(__FILE__, __LINE__, "-language: unknown language \"%s\".", language ? language : "");
    }
  }

  m_mainWindow = QyApp::Get().GetWindow();

  CreateRenderer();
  m_controllerManager = std::make_unique<XQControllerManagerDI>();
  m_timer = std::make_unique<XQTimerPC>();
  m_audioManager = std::make_unique<XQAudioManagerQy>();
  GetAudioSystem()->SetAudioManager(m_audioManager.get());
  // GetSpeakerConfig needs the command line, which exists by now.
  if (m_commandLine->HasSwitch("-speakers")) m_audioManager->SetSpeakerConfiguration(GetSpeakerConfig());
  m_loader = std::make_unique<XQLoaderQy>();
}

void XQPlatformPC::CreateRenderer() {
  m_renderer = std::make_unique<XQRendererQy>();
  XQ_ASSERT(m_renderer);
}

void XQPlatformPC::SetWindowTitle(const char16_t* title) {
  if (!m_mainWindow) return;
  m_mainWindow->Send(platform::WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(title));
}
