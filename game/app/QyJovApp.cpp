#include "game/app/QyJovApp.h"

#include <algorithm>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/common/QyDebugLine.h"
#include "engine/common/QyStringArray.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "game/app/QySgJovMain.h"
#include "game/app/ZORAppSettings.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndGfx.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/shared/Utf16.h"
#include "xq/common/XQBakedMsgs.h"

namespace {

constexpr const char* kTitle = "Calvorn - Thessary";
constexpr const char* kAppName = "CalvornThessary";
constexpr const char* kClipboardNotice =
    "The error message has been copied to the clipboard. Please paste it in to the bug report.";
constexpr const char* kClipboardCaption = "Bug report";

// File-access options: a failed disk open is not retried with the name as
// passed (bit 0); loose files may be opened (bit 1).
constexpr std::uint32_t kFixedDataRoot = 0x1;
constexpr std::uint32_t kLooseFiles = 0x2;

// The pack table, in the order the packs are opened; -1 for the required
// ones.
struct PackRow {
  const char* name;
  std::int32_t language;
};
constexpr PackRow kPacks[] = {
    {".\\jov.pak", -1},   {".\\audio.pak", -1},  {".\\english.pak", 0}, {".\\french.pak", 1},
    {".\\german.pak", 2}, {".\\italian.pak", 4}, {".\\spanish.pak", 3},
};

// The game's scene root, from GameInit to GameShutdown.
QyNodePtr g_sceneRoot;

// The camera manager's flag that the engine's run sets outside viewer mode.
constexpr std::uint32_t kCameraRunFlag = 2;

std::string Baked(std::int32_t id, std::int32_t language) {
  return platform::Utf16::ToUtf8(XQBakedMsgs(id, language));
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::uint8_t JOVQyAppMessageCallback::OnCloseRequest() {
  // The game application answers once it exists; the window may close
  // before.
  ZORApplication* application = ZORApplication::Find();
  if (!application) return 1;
  return application->OnCloseRequest() ? 1 : 0;
}

QyJovApp* QyJovApp::ms_pJovApp = nullptr;

QyJovApp::QyJovApp() {
  if (!ms_pJovApp) ms_pJovApp = this;
  SetEscapeQuits(0);
  SetPauseWhenInactive(0);
  // Construction steps 3-4: the display record with the game's defaults
  // until the stored settings are applied.
  QyDisplaySettings& settings = *GetDisplaySettings();
  settings = QyDisplaySettings{1024, 768, 32, 32, 0, 60, 0, 0, 0};
  SetScreenshotFolder(ScreenshotFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")).GetText());
  SetName(kTitle);
  // Base path 1 is a value of the data: it is taken from the main pack once
  // that is open.
  GetBasePath(1) = "";
  SetMessageCallback(&m_callback);
}

QyJovApp::~QyJovApp() {
  g_sceneRoot.DetachAndRelease();
  if (GetMessageCallback() == &m_callback) SetMessageCallback(nullptr);
  if (ms_pJovApp == this) ms_pJovApp = nullptr;
}

QyString QyJovApp::ScreenshotFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return QyString((std::string(xdgDataHome) + "/calvorn").c_str());
  if (home && home[0] == '/') return QyString((std::string(home) + "/.local/share/calvorn").c_str());
  return QyString("");
}

void QyJovApp::ApplyStoredSettings() {
  QyDisplaySettings settings{1024, 768, 32, 32, 0, 60, 0, 0, 0};
  std::int32_t detail = 0;
  if (ReadVideoSettings(&settings, &detail)) {
    const auto bad = [](std::uint32_t value) { return value == 0 || value == 0xFFFFFFFFu; };
    if (bad(settings.m_uiWidth) || bad(settings.m_uiHeight) || bad(settings.m_uiColourBits)) {
      settings.m_uiWidth = 1024;
      settings.m_uiHeight = 768;
      settings.m_uiColourBits = 32;
    }
    if (settings.m_uiRefreshRate == 0) settings.m_uiRefreshRate = 60;
    WriteVideoSettings(&settings, detail);
    m_bFirstRun = false;
  } else {
    settings.m_uiWidth = 1024;
    settings.m_uiHeight = 768;
    settings.m_uiColourBits = 32;
    detail = -1;
    WriteVideoSettings(&settings, detail);
    m_bFirstRun = true;
  }
  m_iDetailLevel = detail;
  *GetDisplaySettings() = settings;
}

platform::IconImage QyJovApp::MakeIcon() {
  // A night-blue disc with an amber ring: the game's own picture.
  constexpr std::uint32_t kSize = 32;
  platform::IconImage icon{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, 0)};
  for (std::uint32_t y = 0; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) {
      const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(kSize);
      const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(kSize);
      const int distance = dx * dx + dy * dy;  // in half pixels, squared
      std::uint32_t pixel = 0;
      if (distance <= 30 * 30) pixel = 0xFF102040u;
      if (distance > 22 * 22 && distance <= 27 * 27) pixel = 0xFFE0A030u;
      icon.argb[y * kSize + x] = pixel;
    }
  }
  return icon;
}

int QyJovApp::CreateAppWindow() {
  QyStringArray tokens;
  SplitCommandLine(GetCommandLine().GetText(), tokens);
  if (QyAudioManager* audio = QyAudioManager::Find()) {
    const char* line = GetCommandLine().GetText();
    audio->SetSingleThreaded(std::strstr(line, "-compat=on") ? 1 : 0);
    // With every kind of sound off no audio device is opened.
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(tokens.GetCount()));
    for (int i = 0; i < tokens.GetCount(); ++i) texts.emplace_back(tokens[i].GetText());
    audio->SetOpensAudioDevice(!ZORAppSettings::IsEverySoundOff(texts));
  }
  // The debug output reaches the terminal only when asked for.
  platform::Platform* instance = GetInstance() ? GetInstance() : platform::CurrentPlatformOrNull();
  if (instance) {
    // The first "-logToConsole" decides, as for the settings.
    for (int i = 0; i < tokens.GetCount(); ++i) {
      const int toConsole = ZORAppSettings::LogToConsoleToken(tokens[i].GetText());
      if (toConsole < 0) continue;
      if (toConsole == 1) instance->debugOutput().SetToConsole(true);
      break;
    }
  }
  return QyApp::CreateAppWindow();
}

QyString QyJovApp::GetAppName() {
  return QyString(kAppName);
}

void QyJovApp::ShowBox(std::int32_t textId, std::int32_t language, bool error) {
  platform::Platform* instance = GetInstance() ? GetInstance() : platform::CurrentPlatformOrNull();
  if (!instance) return;
  instance->messageBoxes().Show(GetWindow(), Baked(textId, language), Baked(kMsgTitle, language),
                                error ? platform::MessageBoxIcon::Error : platform::MessageBoxIcon::Warning);
}

bool QyJovApp::ReadsCommandLineToken(const char* token) const {
  return ZORAppSettings::IsReadToken(token);
}

void QyJovApp::OnAlreadyRunning() {
  ShowBox(kMsgAlreadyRunning, ReadLanguageSetting(), false);
}

int QyJovApp::OnManagerInitFailed(QyManagerBase* manager) {
  const bool device = manager && (manager == QyWindowManager::Find() || manager == QyAudioManager::Find());
  if (!device) return 0;
  ShowBox(kMsgDeviceError, ReadLanguageSetting(), true);
  // The notice only follows a copy that worked.
  if (QyCopyToClipboard(GetErrorText())) {
    platform::Platform* instance = GetInstance() ? GetInstance() : platform::CurrentPlatformOrNull();
    if (instance) {
      instance->messageBoxes().Show(GetWindow(), kClipboardNotice, kClipboardCaption,
                                    platform::MessageBoxIcon::Error);
    }
  }
  return 0;
}

std::int32_t QyJovApp::PickFirstRunAntiAlias(std::uint32_t windowed) {
  const QyWindowManager* windows = QyWindowManager::Find();
  if (!windows) return -1;
  const auto& modes = windows->GetAntiAliasModes();
  for (std::uint32_t i = 0; i < modes.GetCount(); ++i) {
    if (modes[i].m_uiMultisampleType == 2 && modes[i].m_uiWindowed != windowed)
      return static_cast<std::int32_t>(i);
  }
  return -1;
}

QyString QyJovApp::BasePathOfPack(const QyPackFile& pack) {
  if (pack.GetEntryCount() == 0) return QyString("");
  const QyPackFile::Entry& entry = pack.GetEntry(0);
  const std::string_view name(entry.name, entry.length);
  constexpr std::string_view kData = "\\data\\";
  for (std::size_t i = 0; i + kData.size() <= name.size(); ++i) {
    std::size_t k = 0;
    while (k < kData.size() && LowerAscii(name[i + k]) == kData[k]) ++k;
    if (k == kData.size()) return QyString(std::string(name.substr(0, i)).c_str());
  }
  return QyString("");
}

std::int32_t QyJovApp::OpenPacks() {
  QyFileManager* files = QyFileManager::Find();
  QyPackFileManager* packs = QyPackFileManager::Find();
  if (!files || !packs) return kMsgRequiredFile;
  int languagePacks = 0;
  m_installedLanguage = -1;
  for (const PackRow& row : kPacks) {
    QyFile* file = files->OpenFile(row.name, false);
    QyPackFile* pack = file ? packs->AddPack(QyString(row.name), file) : nullptr;
    if (file && !pack) delete file;  // a refused pack stays with us
    if (!pack) {
      if (row.language < 0) {
        std::error_code error;
        const std::string folder = std::filesystem::current_path(error).string();
        std::string name = row.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        QyDebugLine((std::string("The game's file ") + name + " could not be read in the folder " + folder +
                     "; CALVORN_DATA names the folder of the game's files\n")
                        .c_str());
        return kMsgRequiredFile;
      }
      continue;
    }
    if (row.language < 0) {
      if (&row == &kPacks[0]) GetBasePath(1) = BasePathOfPack(*pack);
    } else {
      ++languagePacks;
      m_installedLanguage = row.language;
    }
  }
  if (languagePacks == 5) {
    m_installedLanguage = -1;
  } else if (languagePacks != 1) {
    QyDebugLine("The game needs one language pack or all five");
    return kMsgRequiredFile;
  }
  return 0;
}

int QyJovApp::GameInit() {
  const std::int32_t language = ReadLanguageSetting();
  // 1. The window's title, and its picture.
  if (platform::Window* window = GetWindow()) {
    window->Send(platform::WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(XQBakedMsgs(kMsgTitle, language)));
    window->SetIcon(MakeIcon());
  }
  // 2. First run: an antialiasing mode of the other presentation mode; it
  // takes effect at the device's next reset and is not stored here.
  QyDisplaySettings& settings = *GetDisplaySettings();
  if (m_bFirstRun) {
    const std::int32_t pick = PickFirstRunAntiAlias(settings.m_uiWindowed);
    if (pick >= 0) settings.m_uiAntiAlias = static_cast<std::uint32_t>(pick);
  }
  // 3. The overlay starts without debug mode.
  if (QyROSManager* overlay = QyROSManager::Find()) overlay->SetDebugMode(false);
  // 4. Virtual memory.
  if (!CheckVirtualMemory()) {
    ShowBox(kMsgVirtualMemory, language, false);
    return 0;
  }
  // 5-7. The packs, with loose files allowed only while they open.
  SetFileAccessOptions(GetFileAccessOptions() | kFixedDataRoot | kLooseFiles);
  // The data root: every name is looked up in the packs from its "Data"
  // folder on, whatever comes before it ("./data/..." or "data/...").
  GetBasePath(2) = "Data";
  const std::int32_t failure = OpenPacks();
  SetFileAccessOptions(GetFileAccessOptions() & ~kLooseFiles);
  if (failure != 0) {
    ShowBox(failure, kLanguageEnglish, false);
    return 0;
  }
  // 8. The default window clears to transparent black.
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    const QyNodePtr window = windows->FindSgByName("QyDefaultWindow");
    if (auto* node = dynamic_cast<QySgWindowBaseNode*>(window.Get())) node->SetClearColour(0);
  }
  // 9. The game's scene root, which brings the game up.
  g_sceneRoot.Reset(new QySgJovMain);
  auto* root = static_cast<QySgJovMain*>(g_sceneRoot.Get());
  // 10. The ambient output stays on only over a working connection.
  if (ZORApplication* application = ZORApplication::Find()) {
    ZORFrontEndGfx* gfx = application->GetFrontEndManager()->GetGfx();
    if (gfx) gfx->InitAmbx(dynamic_cast<const QySgAmBxLiteNode*>(root->GetAmbientNode()));
  }
  // 11. First under the default scene.
  if (auto* scene = dynamic_cast<QySgNode*>(FindNodeByName("QyDefaultScene").Get()))
    scene->AddChildFirst(root);
  // 12. The camera manager runs as outside viewer mode.
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    cameras->SetCameraFlags(cameras->GetCameraFlags() | kCameraRunFlag);
  }
  return 1;
}

int QyJovApp::GameShutdown() {
  g_sceneRoot.DetachAndRelease();
  return 1;
}

QyNodeBase* QyJovApp::GetSceneRoot() {
  return g_sceneRoot.Get();
}
