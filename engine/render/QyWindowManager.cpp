/*
 * Picks a display mode, creates the graphics device, resets it when the window or the settings
 * change, presents frames and saves screenshots. Requests such as OnResize, ApplyDisplaySettings
 * or a lost device in Present only set fields; Update compares them with the mode in force, then
 * places the window, sizes the back buffer and calls ResetDevice. Init creates the device windowed
 * and leaves a reset pending, so a following Update brings in the configured mode and
 * anti-aliasing. The display settings live in the app and are rewritten here when their size
 * cannot be used. The device belongs to the platform and is only borrowed.
 */
#include "engine/render/QyWindowManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/common/QyFatal.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/core/QyThreadManagerBase.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/render/QySgWindowNode.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/posix/ProcessInfo.h"

QyWindowManager* QyWindowManager::ms_pInstance = nullptr;
std::atomic<std::uint32_t> QyWindowManager::ms_uiPresentSkip{0};

namespace {

// Highest multisample type that BuildModeLists probes, inclusive; probing starts at 2.
constexpr std::uint32_t kMultisampleTypes = 16;

platform::Window* MainWindow() {
  QyApp* app = QyApp::Find();
  return app ? app->GetWindow() : nullptr;
}

// Placing and presenting use the app's separate render window when it has one and the main window
// otherwise; null without an app.
platform::Window* RenderWindow() {
  QyApp* app = QyApp::Find();
  if (!app) return nullptr;
  return app->GetRenderWindow() ? app->GetRenderWindow() : app->GetWindow();
}

QyDisplaySettings* Settings() {
  QyApp* app = QyApp::Find();
  return app ? app->GetDisplaySettings() : nullptr;
}

// Without a platform a fixed size is answered, so the fitting and centring code still has a screen
// to work with.
platform::Size ScreenSize() {
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) return current->windows().ScreenSize();
  return platform::Size{1920, 1080};
}

}  // namespace

// Publishes this object under its own pointer and under the interfaces through which other code
// finds the windows, the virtual screen and the frame driver. Only one may be alive at a time,
// which the assertion checks.
QyWindowManager::QyWindowManager() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
  QyFrameWindows::SetFound(this);
  QyVirtualScreen::SetFound(this);
  QyFrameState::SetFrameDriver(this);
}

// The frame driver and the device are withdrawn only if they are still the ones set from here, so
// a replacement installed by other code stays in place.
QyWindowManager::~QyWindowManager() {
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QyFrameWindows::SetFound(nullptr);
    QyVirtualScreen::SetFound(nullptr);
  }
  if (QyFrameState::GetFrameDriver() == this) QyFrameState::SetFrameDriver(nullptr);
  if (QyDeviceState::Get().GetDevice() == m_pDevice) QyDeviceState::Get().SetDevice(nullptr);
}

// For callers that cannot go on without a window manager: a missing one is reported as fatal
// instead of being answered as null.
QyWindowManager& QyWindowManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyWindowManager::Get: there is no window manager");
  return *ms_pInstance;
}

// --- Modes ----------------------------------------------------------------------

void QyWindowManager::BuildModeLists() {
  QyArray<QyDisplayModeRecord>& modes = GetDisplayModes();
  QyArray<QyAntiAliasModeRecord>& antiAlias = GetAntiAliasModes();
  modes.Clear();
  antiAlias.Clear();
  // Entries of the same size are folded into one record, whatever their rate: 1024x768 at 60 and
  // at 75 becomes a single record holding both rates.
  for (const platform::GpuDisplayMode& mode : m_pDevice->AdapterModes(platform::GpuFormat::X8R8G8B8)) {
    QyDisplayModeRecord* record = nullptr;
    for (QyDisplayModeRecord& each : modes) {
      if (each.m_uiWidth == mode.width && each.m_uiHeight == mode.height) record = &each;
    }
    if (!record) {
      QyDisplayModeRecord fresh;
      fresh.m_uiWidth = mode.width;
      fresh.m_uiHeight = mode.height;
      // The pointer is taken from the array after adding, not from `fresh`, because the rates
      // below must land in the stored record.
      record = &modes[modes.Add(fresh)];
    }
    // Rates without duplicates into the first free slot; a ninth is dropped.
    for (std::uint32_t& slot : record->m_auiRefreshRates) {
      if (slot == mode.refreshRate) break;
      if (slot == 0) {
        slot = mode.refreshRate;
        break;
      }
    }
  }
  // The entries without multisampling go in first, full screen and then windowed, so index 0, the
  // one AntiAliasIndex falls back to, always means no anti-aliasing.
  antiAlias.Add(QyAntiAliasModeRecord{0, 0});
  antiAlias.Add(QyAntiAliasModeRecord{0, 1});
  // Supported types are listed for full screen and then for windowed, so a type that works in both
  // appears twice. The settings store an index into this list, so changing the order changes what
  // a stored index selects.
  for (std::uint32_t windowed = 0; windowed <= 1; ++windowed) {
    for (std::uint32_t type = 2; type <= kMultisampleTypes; ++type) {
      if (m_pDevice->CheckMultisample(type, platform::GpuFormat::A8R8G8B8, windowed != 0)) {
        antiAlias.Add(QyAntiAliasModeRecord{type, windowed});
      }
    }
  }
}

// Both dimensions must match exactly; refresh rates play no part.
bool QyWindowManager::IsListedMode(std::uint32_t width, std::uint32_t height) const {
  for (const QyDisplayModeRecord& mode : GetDisplayModes()) {
    if (mode.m_uiWidth == width && mode.m_uiHeight == height) return true;
  }
  return false;
}

// With 800x600, 1024x768 and 1280x1024 listed, a request for 1100x700 takes width 1024 (76 away,
// against 180 for 1280) and then height 768. Width decides first and height is compared only
// within it. On false the output arguments are left untouched.
bool QyWindowManager::FindNearestMode(std::uint32_t width, std::uint32_t height, std::uint32_t& foundWidth,
                                      std::uint32_t& foundHeight) const {
  // The nearest width among modes at least 640 wide (the first on a tie),
  // then the nearest height of that width among those at least 480 high.
  const QyDisplayModeRecord* best = nullptr;
  std::uint64_t bestDifference = 0;
  for (const QyDisplayModeRecord& mode : GetDisplayModes()) {
    if (mode.m_uiWidth < 640) continue;
    // The values are unsigned, so the smaller is taken from the larger; a plain subtraction would
    // wrap to a huge distance for modes on one side.
    const std::uint64_t difference = mode.m_uiWidth > width ? mode.m_uiWidth - width : width - mode.m_uiWidth;
    if (!best || difference < bestDifference) {
      best = &mode;
      bestDifference = difference;
    }
  }
  if (!best) return false;
  const std::uint32_t bestWidth = best->m_uiWidth;
  // Starts the height pass without a winner. The old width distance in `bestDifference` does no
  // harm, since a null `best` accepts the first match and overwrites it.
  best = nullptr;
  for (const QyDisplayModeRecord& mode : GetDisplayModes()) {
    if (mode.m_uiWidth != bestWidth || mode.m_uiHeight < 480) continue;
    const std::uint64_t difference =
        mode.m_uiHeight > height ? mode.m_uiHeight - height : height - mode.m_uiHeight;
    if (!best || difference < bestDifference) {
      best = &mode;
      bestDifference = difference;
    }
  }
  if (!best) return false;
  foundWidth = best->m_uiWidth;
  foundHeight = best->m_uiHeight;
  return true;
}

// Corrects the stored setting as well as the answer: with five modes listed, an index of 9 becomes
// 0 for good. An empty list also gives 0, so callers check IsEmpty before they index with the
// result.
std::uint32_t QyWindowManager::AntiAliasIndex() {
  QyDisplaySettings* settings = Settings();
  if (!settings) return 0;
  if (settings->m_uiAntiAlias >= GetAntiAliasModes().GetCount()) settings->m_uiAntiAlias = 0;
  return settings->m_uiAntiAlias;
}

// --- Creation -------------------------------------------------------------------

void QyWindowManager::FillPresentParameters(bool forReset) {
  QyDisplaySettings* settings = Settings();
  // Either source is enough, so the forced flag wins over a setting that is off. Both are read
  // again at each fill, so a change takes effect with the next reset.
  const bool vsync = (settings && settings->m_uiVSync != 0) || m_bForceVSyncOn != 0;
  m_Parameters.backBufferWidth = m_uiBackBufferWidth;
  m_Parameters.backBufferHeight = m_uiBackBufferHeight;
  m_Parameters.vsync = vsync;
  m_Parameters.window = RenderWindow();
  m_Parameters.autoDepthStencil = true;
  m_Parameters.depthStencilFormat = platform::GpuFormat::D24S8;
  m_Parameters.backBufferCount = 1;
  m_Parameters.refreshRate = 0;
  // Creation uses plain windowed parameters without multisampling. The back buffer format is
  // chosen only here and carries over into resets, while `windowed` is set by Update before it
  // calls ResetDevice.
  if (!forReset) {
    m_Parameters.backBufferFormat = settings && settings->m_uiColourBits != 32
                                        ? platform::GpuFormat::X1R5G5B5
                                        : platform::GpuFormat::A8R8G8B8;
    m_Parameters.multisampleType = 0;
    m_Parameters.swapEffect = platform::GpuSwapEffect::Copy;
    m_Parameters.windowed = true;
    m_Parameters.flags =
        platform::GPU_PRESENTFLAG_LOCKABLE_BACKBUFFER | platform::GPU_PRESENTFLAG_DISCARD_DEPTHSTENCIL;
    return;
  }
  const std::uint32_t index = AntiAliasIndex();
  const std::uint32_t type =
      GetAntiAliasModes().IsEmpty() ? 0 : GetAntiAliasModes()[index].m_uiMultisampleType;
  m_Parameters.multisampleType = type;
  // Multisampling gives up the lockable flag and, below, the Copy effect. Windowed with type 0
  // keeps both, windowed with type 4 has neither, and full screen with type 0 stays lockable but
  // uses Discard.
  m_Parameters.flags = type != 0 ? platform::GPU_PRESENTFLAG_DISCARD_DEPTHSTENCIL
                                 : platform::GPU_PRESENTFLAG_LOCKABLE_BACKBUFFER |
                                       platform::GPU_PRESENTFLAG_DISCARD_DEPTHSTENCIL;
  m_Parameters.swapEffect =
      m_Parameters.windowed && type == 0 ? platform::GpuSwapEffect::Copy : platform::GpuSwapEffect::Discard;
}

// Settles on a usable size, writes it back into the app's settings, then tries hardware, mixed and
// software vertex processing in turn until one creates the device. The device is published in
// QyDeviceState only once its capabilities have been read, since ApplyGamma depends on them.
bool QyWindowManager::CreateDevice() {
  QyDisplaySettings fallback;
  QyDisplaySettings* settings = Settings();
  if (!settings) settings = &fallback;
  const std::uint32_t width = settings->m_uiWidth;
  const std::uint32_t height = settings->m_uiHeight;
  const platform::Size screen = ScreenSize();
  if (settings->m_uiWindowed != 0) {
    // Negative sizes are tested before the casts, which would turn -1 into 4294967295 and pass for
    // a huge screen. If either dimension is too big, both are replaced: a 2560x1000 window on a
    // 1920x1080 screen becomes 1920x1080.
    if (screen.width < 0 || screen.height < 0 || static_cast<std::uint32_t>(screen.width) < width ||
        static_cast<std::uint32_t>(screen.height) < height) {
      settings->m_uiWidth = static_cast<std::uint32_t>(std::max(screen.width, 1));
      settings->m_uiHeight = static_cast<std::uint32_t>(std::max(screen.height, 1));
    }
  } else {
    std::uint32_t foundWidth = 0;
    std::uint32_t foundHeight = 0;
    if (!FindNearestMode(width, height, foundWidth, foundHeight)) {
      // No listed mode will do, so the settings switch to windowed and keep the size asked for.
      settings->m_uiWindowed = 1;
    } else {
      settings->m_uiWidth = foundWidth;
      settings->m_uiHeight = foundHeight;
    }
  }
  // The window's client area takes the new size, centred on the screen,
  // before the device is made on it: the back buffer, the GUI and the
  // mouse's mapping all take the window's size from here on.
  if (settings->m_uiWidth != width || settings->m_uiHeight != height) PlaceWindowCentred();
  SetBackBufferSize(settings->m_uiWidth, settings->m_uiHeight);
  FillPresentParameters(false);
  // The device starts out windowed whatever the settings say; Init turns the configured mode into
  // a request afterwards.
  m_uiWindowed = 1;
  m_uiRequestedWindowed = 1;

  static constexpr platform::GpuVertexProcessing kAttempts[] = {platform::GpuVertexProcessing::Hardware,
                                                                platform::GpuVertexProcessing::Mixed,
                                                                platform::GpuVertexProcessing::Software};
  bool created = false;
  for (platform::GpuVertexProcessing processing : kAttempts) {
    if (m_pDevice->Create(processing, m_Parameters) == platform::GpuResult::Ok) {
      created = true;
      break;
    }
  }
  if (!created) return false;
  if (m_pDevice->GetCaps(m_Caps) != platform::GpuResult::Ok) return false;
  QyDeviceState::Get().SetDevice(m_pDevice);
  QyDeviceState::Get().ForgetBindings();
  return true;
}

// The mode lists are built before CreateDevice because its full-screen size search reads them. Any
// step that fails answers 0, and so does running without a platform.
int QyWindowManager::Init() {
  if (QyWindowManagerBase::Init() == 0) return 0;
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return 0;
  m_pDevice = &current->gpu();
  BuildModeLists();
  QyDisplaySettings* settings = Settings();
  if (platform::Window* window = MainWindow()) {
    if (!settings || settings->m_uiShowWindowOff == 0) window->Show(platform::ShowCommand::Show);
    window->Update();
  }
  if (!CreateDevice()) return 0;
  const platform::GpuDisplayMode mode = m_pDevice->CurrentDisplayMode();
  SetDisplayModeSize(mode.width, mode.height);
  // Full screen is only requested here; Update sees that it differs from `m_uiWindowed` and makes
  // the switch. The reset is asked for even when staying windowed, because creation left
  // anti-aliasing out.
  m_uiRequestedWindowed = settings ? settings->m_uiWindowed : 1;
  m_uiResetRequested = 1;
  SetDeviceUsable(1);
  // With a reset pending, IsDeviceReady answers false and Present returns early until Update has
  // reset the device.
  SetResetPending(1);
  return 1;
}

// Streams, indices and textures are unbound and the fence and depth surface released before
// Destroy, while the device that made them still exists. The handles are then zeroed, so a second
// call finds nothing old to release.
void QyWindowManager::Shutdown() {
  if (m_pDevice && m_pDevice->IsCreated()) {
    for (std::uint32_t stream = 0; stream < QyDeviceState::STREAMS; ++stream) {
      m_pDevice->SetStreamSource(stream, 0, 0, 0);
    }
    m_pDevice->SetIndices(0);
    for (std::uint32_t stage = 0; stage < 8; ++stage) m_pDevice->SetTexture(stage, 0);
    if (m_hFence) m_pDevice->ReleaseFence(m_hFence);
    if (m_hTargetDepth) m_pDevice->ReleaseDepthStencil(m_hTargetDepth);
    m_pDevice->Destroy();
  }
  m_hFence = 0;
  m_hTargetDepth = 0;
  if (QyDeviceState::Get().GetDevice() == m_pDevice) QyDeviceState::Get().SetDevice(nullptr);
  SetDeviceUsable(0);
  QyWindowManagerBase::Shutdown();
}

// --- Requests -------------------------------------------------------------------

void QyWindowManager::OnResize() {
  // In full screen the back buffer follows the display settings and not the window, so a resize
  // there asks for nothing.
  if (m_uiWindowed != 0) m_uiResetRequested = 1;
}

// Requests full screen, first swapping an unlisted size in the settings for the nearest listed
// mode. Without settings or a suitable mode the request stays as it was. The answer is the mode in
// force, not the requested one: 1 means still windowed until Update makes the switch.
std::uint32_t QyWindowManager::PrepareFullScreen() {
  QyDisplaySettings* settings = Settings();
  if (!settings) return m_uiWindowed;
  if (IsListedMode(settings->m_uiWidth, settings->m_uiHeight)) {
    m_uiRequestedWindowed = 0;
    return m_uiWindowed;
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (FindNearestMode(settings->m_uiWidth, settings->m_uiHeight, width, height)) {
    settings->m_uiWidth = width;
    settings->m_uiHeight = height;
    m_uiRequestedWindowed = 0;
  }
  return m_uiWindowed;
}

// Like PrepareFullScreen, answers the mode still in force; the switch happens in Update.
std::uint32_t QyWindowManager::RequestWindowed() {
  m_uiRequestedWindowed = 1;
  return m_uiWindowed;
}

// Settings with a zero width or height are refused before anything is stored. Otherwise a reset is
// always requested, since a change of anti-aliasing or vsync alone also needs one to take effect.
void QyWindowManager::ApplyDisplaySettings(const QyDisplaySettings& settings) {
  if (settings.m_uiWidth == 0 || settings.m_uiHeight == 0) return;
  if (QyDisplaySettings* own = Settings()) *own = settings;
  m_uiRequestedWindowed = settings.m_uiWindowed;
  m_uiResetRequested = 1;
  // 2 has Update centre the window at the new size; 1 would put it back where it was before full
  // screen.
  if (settings.m_uiWindowed != 0) m_uiPlacementAction = 2;
}

// A requested mode switch is enough to make this false, even before Update has begun to act on it.
bool QyWindowManager::IsDeviceReady() {
  return GetDeviceUsable() != 0 && GetResetPending() == 0 && m_uiRequestedWindowed == m_uiWindowed;
}

// Describes the mode the display is in, not the user's choices. The refresh rate goes into
// `m_uiSecondBits`, while `m_uiRefreshRate` is left at 0. Before Init has found a device, the
// remembered mode size is used with a rate of 0.
void QyWindowManager::GetDisplayMode(QyDisplaySettings& settings) {
  settings = QyDisplaySettings{};
  const platform::GpuDisplayMode mode = m_pDevice
                                            ? m_pDevice->CurrentDisplayMode()
                                            : platform::GpuDisplayMode{m_uiModeWidth, m_uiModeHeight, 0};
  settings.m_uiWidth = mode.width;
  settings.m_uiHeight = mode.height;
  settings.m_uiColourBits = 32;
  settings.m_uiSecondBits = mode.refreshRate;
  settings.m_uiVSync = 0;
  settings.m_uiRefreshRate = 0;
  settings.m_uiWindowed = 0;
  settings.m_uiShowWindowOff = 0;
  settings.m_uiAntiAlias = 0;
}

// --- Reset ----------------------------------------------------------------------

void QyWindowManager::ApplyGamma() {
  // NaN slips through both clamps because every ordered comparison with it is false. The negated
  // test after them catches it, before the conversion to an integer below, which is undefined for
  // NaN.
  if (m_fGammaCorrection < 0.3f) m_fGammaCorrection = 0.3f;
  if (m_fGammaCorrection > 2.0f) m_fGammaCorrection = 2.0f;
  if (!(m_fGammaCorrection >= 0.3f)) m_fGammaCorrection = 0.3f;  // NaN
  platform::GpuGammaRamp ramp;
  for (std::uint32_t i = 0; i < 256; ++i) {
    // The correction is a linear slope, not an exponent. At 1.0 the last entry is 255 * 255 =
    // 65025. At 2.0 entry 128 gives 65280, while entry 129 would give 65790 and is held at 65535
    // so that it does not wrap in 16 bits.
    const float value = m_fGammaCorrection * static_cast<float>(i) * 255.0f;
    const std::uint32_t entry = value > 65535.0f ? 65535u : static_cast<std::uint32_t>(value);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(entry);
  }
  m_pDevice->SetGammaRamp(ramp, m_Caps.canCalibrateGamma);
}

// Releases what depends on the device's current state, resets it, then rebuilds in the order
// states, streams, textures, fence. When the reset fails, the released resources stay released;
// Update leaves its request standing and tries again, and a later success recreates them.
bool QyWindowManager::ResetDevice() {
  if (!m_pDevice) return false;
  // Held until the function returns, so another thread that takes the guard cannot get in between
  // release and rebuild.
  auto guard = m_pDevice->Guard();
  if (m_hFence) m_pDevice->ReleaseFence(m_hFence);
  // Zeroed before the reset can fail, so neither Present nor Shutdown meets a handle that has
  // already been released.
  m_hFence = 0;
  if (QyTextureManager* textures = QyTextureManager::Find()) textures->UnbindAll();
  QySgWindowNode::SetRenderTarget(nullptr, 0, false);
  // Everything is unbound first, so that the releases below do not free something still set on the
  // device.
  for (std::uint32_t stage = 0; stage < 8; ++stage) m_pDevice->SetTexture(stage, 0);

  if (QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find()) post->ReleaseTargets();
  if (QyTextureManager* textures = QyTextureManager::Find()) textures->ReleaseDefaultPool();
  QyRenderStreamRegistry::Get().ReleaseAll();
  if (m_hTargetDepth) m_pDevice->ReleaseDepthStencil(m_hTargetDepth);
  m_hTargetDepth = 0;

  FillPresentParameters(true);
  if (m_pDevice->Reset(m_Parameters) != platform::GpuResult::Ok) {
    if (m_pResetCallback) m_pResetCallback->OnDeviceResetFailed();
    return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Runs before the resources are recreated and reads the back buffer size for its viewport, so
  // SetBackBufferSize has to come before ResetDevice, as it does in Update.
  SetDefaultStates(true);
  QyDeviceState::Get().SetColourSurface(0);
  // Exists only while the back buffer is multisampled; a handle of 0 means there is none.
  if (m_Parameters.multisampleType != 0) m_hTargetDepth = m_pDevice->CreateDepthStencil(1024, 1024);

  QyRenderStreamRegistry::Get().RecreateAll();
  if (QyTextureManager* textures = QyTextureManager::Find()) textures->RecreateDefaultPool();
  m_hFence = m_pDevice->CreateFence();

  if (m_pResetCallback) m_pResetCallback->OnDeviceReset();
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) materials->InvalidateShaders();
  // Sets the ramp again after each successful reset, which also brings in a changed
  // `m_fGammaCorrection`.
  ApplyGamma();
  return true;
}

// Centres the client area, not the framed window: 800x600 on a 1920x1080 screen gives x = 960 -
// 400 = 560 and y = 540 - 300 = 240. A size larger than the screen gives a negative origin.
void QyWindowManager::PlaceWindowCentred() {
  QyDisplaySettings* settings = Settings();
  if (!settings) return;
  const platform::Size screen = ScreenSize();
  const std::int32_t width = static_cast<std::int32_t>(settings->m_uiWidth);
  const std::int32_t height = static_cast<std::int32_t>(settings->m_uiHeight);
  const std::int32_t x = screen.width / 2 - width / 2;
  const std::int32_t y = screen.height / 2 - height / 2;
  PlaceClientArea(platform::Rect{x, y, x + width, y + height});
}

// Adds the frame that the window's current style calls for around the client rectangle.
// PlaceWindow takes the outer rectangle, which is why a placement saved from WindowRect goes
// straight to that method.
void QyWindowManager::PlaceClientArea(const platform::Rect& client) {
  platform::Window* window = RenderWindow();
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!window || !current) return;
  PlaceWindow(current->windows().AdjustWindowRect(client, window->Style(), false));
}

void QyWindowManager::PlaceWindow(const platform::Rect& windowRect) {
  // Through the window system, which tells the window's procedure
  // (WM_SIZE, WM_MOVE) and keeps the size and place the mouse is mapped
  // by; an on-screen window the device makes afresh takes them over.
  if (platform::Window* window = RenderWindow()) window->Place(windowRect);
}

// The menu and the attribute list may each be null, independently of one another. The attributes
// are given the addresses of the members, so those members have to stay where they are while the
// list is in use.
void QyWindowManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyWindowManagerBase::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_WINDOW_ICON, QY_WINDOW_ICON);
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add Window", true, 1, 1, QyMakeTag("QWIN"), 0});
  if (!attributes) return;
  attributes->AddValue("DefaultTargetWidth", QY_DATATYPE_U32, &m_uiBackBufferWidth);
  attributes->AddValue("DefaultTargetHeight", QY_DATATYPE_U32, &m_uiBackBufferHeight);
  attributes->AddValue("m_bDisableFrameBuffering", QY_DATATYPE_U32, &m_bDisableFrameBuffering);
  attributes->AddValue("m_bForceVSyncOn", QY_DATATYPE_U32, &m_bForceVSyncOn);
  attributes->AddValue("m_fGammaCorrection", QY_DATATYPE_F32, &m_fGammaCorrection);
}

// Carries out mode switches and resets. The new mode is recorded only after the reset has worked;
// on failure the device stays unusable and the request stands, so the next Update repeats the
// pass. The base class's Update runs in every case.
void QyWindowManager::Update() {
  if (m_pDevice && m_pDevice->IsCreated()) {
    // A lost device becomes a reset request, so it takes the same path as a request from the user.
    if (m_pDevice->TestCooperativeLevel() != platform::GpuResult::Ok) m_uiResetRequested = 1;
    // An app in the background waits with its reset, except for the first one, which goes ahead
    // regardless.
    const bool mayReset = m_uiActive != 0 || m_uiResetDoneOnce == 0;
    if (mayReset && (m_uiRequestedWindowed != m_uiWindowed || m_uiResetRequested != 0)) {
      m_uiResetDoneOnce = 1;
      FlushRendering();
      platform::Window* window = MainWindow();
      const bool toFullScreen = m_uiWindowed != 0 && m_uiRequestedWindowed == 0;
      if (toFullScreen && window) {
        // Saved before the window is stretched over the screen; action 1 restores it on the way
        // back to windowed.
        m_SavedPlacement = window->WindowRect();
        m_uiPlacementAction = 1;
      }
      SetDeviceUsable(0);
      // Draw jobs run on the main thread at the end of each frame, so no
      // job is running here.

      QyDisplaySettings fallback;
      QyDisplaySettings* settings = Settings();
      if (!settings) settings = &fallback;
      bool minimised = false;
      if (m_uiRequestedWindowed != 0) {
        // A window that stays windowed is placed before it is measured below, so the back buffer
        // gets the new size. When leaving full screen, placing waits until the reset is done and
        // the style restored.
        if (m_uiWindowed != 0) {
          if (m_uiPlacementAction == 1) {
            PlaceWindow(m_SavedPlacement);
          } else if (m_uiPlacementAction == 2) {
            PlaceWindowCentred();
          }
          m_uiPlacementAction = 0;
        }
        const platform::Rect client = window ? window->ClientRect() : platform::Rect{};
        const bool hasWindow = window != nullptr;
        // Window systems that keep a minimised window's client size say so
        // through IsMinimised.
        if (hasWindow && (window->IsMinimised() || client.Width() <= 0 || client.Height() <= 0)) {
          // There is no client area to size a back buffer by, so the reset is left out this time.
          minimised = true;
        } else if (m_uiWindowed != 0 && hasWindow) {
          // Following the client area keeps the back buffer matched to a window the user has
          // resized. When leaving full screen the window still covers the screen at this point, so
          // the branch below uses the settings' size instead.
          SetBackBufferSize(static_cast<std::uint32_t>(client.Width()),
                            static_cast<std::uint32_t>(client.Height()));
        } else {
          SetBackBufferSize(settings->m_uiWidth, settings->m_uiHeight);
        }
        m_Parameters.windowed = true;
      } else {
        // Full screen: the client area covers the mode from the screen's
        // top-left corner, the back buffer's size.
        PlaceClientArea(platform::Rect{0, 0, static_cast<std::int32_t>(settings->m_uiWidth),
                                       static_cast<std::int32_t>(settings->m_uiHeight)});
        SetBackBufferSize(settings->m_uiWidth, settings->m_uiHeight);
        m_Parameters.windowed = false;
      }

      bool stop = false;
      if (!minimised) {
        if (!ResetDevice()) {
          stop = true;
        } else if (m_pDevice->TestCooperativeLevel() != platform::GpuResult::Ok) {
          // The device can be lost again right after a reset that worked. Asking anew and stopping
          // keeps the mode from being recorded as reached.
          m_uiResetRequested = 1;
          stop = true;
        }
      }
      if (!stop) {
        if (m_uiRequestedWindowed != 0) {
          if (m_uiWindowed == 0) {
            // The style is changed before placing, because centring works out the frame from the
            // style the window has at that moment.
            m_pDevice->SetWindowFullScreenStyle(false);
            if (m_uiPlacementAction == 1) {
              PlaceWindow(m_SavedPlacement);
            } else if (m_uiPlacementAction == 2) {
              PlaceWindowCentred();
            }
            m_uiPlacementAction = 0;
          }
        } else {
          if (m_uiWindowed != 0) m_pDevice->SetWindowFullScreenStyle(true);
          if (platform::Platform* current = platform::CurrentPlatformOrNull()) {
            // Done after each full-screen reset and not only at the switch, so the clip follows a
            // change of mode size.
            const platform::Rect clip{0, 0, static_cast<std::int32_t>(settings->m_uiWidth),
                                      static_cast<std::int32_t>(settings->m_uiHeight)};
            current->cursor().ClipCursor(&clip);
          }
        }
        // Updated only now, because the branches above compare the old mode with the requested one
        // to tell a switch from a reset in place.
        m_uiWindowed = m_uiRequestedWindowed;
        if (window) {
          window->Invalidate(false);
          window->Update();
        }
        // Without a reset the device stays unusable, and a standing request is kept for a later
        // Update.
        if (!minimised) {
          SetDeviceUsable(1);
          SetResetPending(0);
          m_uiResetRequested = 0;
        }
      }
    }
  }
  QyWindowManagerBase::Update();
}

// --- Drawing --------------------------------------------------------------------

void QyWindowManager::Clear(std::uint32_t flags, std::uint32_t colour) {
  if (!m_pDevice) return;
  // Only the low three flag bits are passed on, so 0x1F becomes 7. Depth is cleared to 1.0 and
  // stencil to 0.
  m_pDevice->Clear(flags & 7u, colour, 1.0f, 0);
}

// Puts the device into a known state, as after a reset. Much of it is set on the device directly
// and not through QyDeviceState, which is why that object's records are dropped or reset along the
// way.
void QyWindowManager::SetDefaultStates(bool clearAndPresent) {
  if (!m_pDevice) return;
  QyDeviceState& state = QyDeviceState::Get();
  state.ZeroConstants(96, 8);
  state.ForgetBindings();
  m_pDevice->SetTextureStageState(0, platform::GPU_TSS_COLOROP, 5);  // modulate 2x
  m_pDevice->SetTextureStageState(0, platform::GPU_TSS_COLORARG1, 2);
  m_pDevice->SetTextureStageState(0, platform::GPU_TSS_COLORARG2, 0);
  m_pDevice->SetTextureStageState(0, platform::GPU_TSS_ALPHAOP, 5);
  m_pDevice->SetTextureStageState(0, platform::GPU_TSS_ALPHAARG1, 2);
  m_pDevice->SetTextureStageState(0, platform::GPU_TSS_ALPHAARG2, 0);
  for (std::uint32_t stage = 0; stage < 8; ++stage) {
    m_pDevice->SetSamplerState(stage, platform::GPU_SAMP_MINFILTER, 2);
    m_pDevice->SetSamplerState(stage, platform::GPU_SAMP_MAGFILTER, 2);
    m_pDevice->SetSamplerState(stage, platform::GPU_SAMP_MIPFILTER, 0);
    m_pDevice->SetSamplerState(stage, platform::GPU_SAMP_MAXANISOTROPY, 1);
    m_pDevice->SetSamplerState(stage, platform::GPU_SAMP_ADDRESSU, 1);
    m_pDevice->SetSamplerState(stage, platform::GPU_SAMP_ADDRESSV, 1);
  }
  // The loop above bypassed QyDeviceState, so its sampler words are reset to go with what was just
  // set.
  state.ResetSamplerWords();
  m_pDevice->SetRenderState(platform::GPU_RS_COLORWRITEENABLE, 7);
  const std::uint32_t index = AntiAliasIndex();
  const std::uint32_t type =
      GetAntiAliasModes().IsEmpty() ? 0 : GetAntiAliasModes()[index].m_uiMultisampleType;
  m_pDevice->SetRenderState(platform::GPU_RS_ANTIALIASEDLINEENABLE, type != 0 ? 1 : 0);
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) materials->SetDefaultRenderStates();
  m_pDevice->SetTexture(0, 0);
  state.SetViewport(platform::GpuViewport{0, 0, m_uiBackBufferWidth, m_uiBackBufferHeight, 0.0f, 1.0f});
  if (QyTextureManager* textures = QyTextureManager::Find()) textures->UnbindAll();
  // Two frames of opaque black go out, replacing whatever the buffers held after the reset.
  if (clearAndPresent) {
    for (int i = 0; i < 2; ++i) {
      m_pDevice->Clear(platform::GPU_CLEAR_TARGET | platform::GPU_CLEAR_ZBUFFER | platform::GPU_CLEAR_STENCIL,
                       0xFF000000u, 0.0f, 0);
      m_pDevice->Present();
    }
  }
}

// Sends the frame to the screen unless something holds it back. The order of the checks counts: an
// inactive app returns before the fence wait and leaves the skip count alone, while a call with no
// device or with a scene still open has already used up a skip.
void QyWindowManager::Present() {
  if (GetResetPending() == 1 || m_uiRequestedWindowed != m_uiWindowed) return;
  if (platform::Window* window = RenderWindow()) {
    if (!window->IsVisible()) window->Show(platform::ShowCommand::Show);
  }
  QyApp* app = QyApp::Find();
  if (app && app->IsActive() == 0) return;
  const bool device = m_pDevice && m_pDevice->IsCreated();
  // Declared outside the condition so that the lock, once taken, lasts through the fence wait and
  // the Present call.
  platform::GpuDeviceGuard guard;
  if (device) guard = m_pDevice->Guard();
  if (device && m_bDisableFrameBuffering == 1 && m_hFence) {
    // Wait until the device has finished the frame, so the driver holds no
    // frames back; completion or a lost device ends the wait.
    m_pDevice->IssueFence(m_hFence);
    while (m_pDevice->PollFence(m_hFence) == platform::GpuResult::StillDrawing) std::this_thread::yield();
  }
  std::uint32_t skip = ms_uiPresentSkip.load();
  // Takes one off the count without losing a change made by another thread: a failed exchange
  // reloads `skip` and the loop tries again. On success `skip` keeps the value from before the
  // subtraction, which the test below relies on. With a count of 2, two calls return there and the
  // third may present.
  while (skip >= 1 && !ms_uiPresentSkip.compare_exchange_weak(skip, skip - 1)) {
  }
  if (skip >= 1 || !device) return;
  if (QyIsSceneOpen()) return;
  // The loss is only noted here; Update does the reset.
  if (m_pDevice->Present() == platform::GpuResult::DeviceLost) m_uiResetRequested = 1;
}

// --- Screenshots ----------------------------------------------------------------

std::string QyWindowManager::ScreenshotName(int year, int month, int day, int hour, int minute, int second,
                                            const std::string& user) {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Months count from 1, and a value outside 1 to 12 gives "Jan" instead of reading beyond the
  // table.
  const char* monthName = month >= 1 && month <= 12 ? kMonths[month - 1] : "Jan";
  char name[512];
  // The slash puts each day's pictures in a folder of their own. Seconds get no leading zero, so
  // 14:07:09 reads 14_07_9. A name longer than 511 characters is cut off.
  std::snprintf(name, sizeof(name), "%04d_%s_%02d/%s [%02d_%02d_%d].tga", year, monthName, day, user.c_str(),
                hour, minute, second);
  return name;
}

// Fills an uncompressed true-colour TGA header; the caller provides all 18 bytes. Sizes are stored
// low byte first, so width 1024 becomes 0x00, 0x04, and they must fit in 16 bits. 32 is the bits
// per texel, and 0x20 marks the rows as running from top to bottom.
void QyWindowManager::WriteTgaHeader(std::uint8_t header[18], std::uint32_t width, std::uint32_t height) {
  for (int i = 0; i < 18; ++i) header[i] = 0;
  header[2] = 2;
  header[12] = static_cast<std::uint8_t>(width & 0xFF);
  header[13] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
  header[14] = static_cast<std::uint8_t>(height & 0xFF);
  header[15] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
  header[16] = 32;
  header[17] = 0x20;
}

// Reads the back buffer and writes it as a TGA file. Failures return without a message, and
// `m_sLastScreenshot` then keeps the path of the previous picture.
void QyWindowManager::SaveScreenshot() {
  if (!m_pDevice || !m_pDevice->IsCreated()) return;
  platform::GpuPicture picture;
  {
    // The guard covers only the read, so the device is not held during the slower file work.
    auto guard = m_pDevice->Guard();
    if (m_pDevice->ReadBackBuffer(picture) != platform::GpuResult::Ok) return;
  }
  // Both formats hold four bytes per texel in blue, green, red, alpha order, the order a 32-bit
  // TGA uses, so the bytes are written as they are.
  if (picture.format != platform::GpuFormat::A8R8G8B8 && picture.format != platform::GpuFormat::X8R8G8B8)
    return;
  // The data has to match the size put in the header: 800x600 needs exactly 1920000 bytes.
  if (picture.bgra.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) return;

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Copied at once because localtime answers a pointer to shared storage. If it fails, the zeroed
  // fields lead to a name that starts with 1900_Jan_00.
  if (const std::tm* converted = std::localtime(&now)) local = *converted;
  std::string user = platform::ProcessInfo::UserName();
  const std::string name = ScreenshotName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                          local.tm_hour, local.tm_min, local.tm_sec, user);
  std::filesystem::path folder;
  // A configured folder is used exactly as given; the subfolders further down are added only to
  // the default location.
  if (!m_sScreenshotFolder.empty()) {
    folder = m_sScreenshotFolder;
  } else {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The variable counts only when it holds an absolute path; a relative one is passed over in
    // favour of HOME.
    if (dataHome && dataHome[0] == '/') {
      folder = dataHome;
    } else if (home && home[0] != '\0') {
      folder = std::filesystem::path(home) / ".local" / "share";
    } else {
      return;
    }
    folder = folder / "calvorn" / "Screenshots";
  }
  const std::filesystem::path path = folder / name;
  std::ofstream file(path, std::ios::binary);
  if (!file) {
    std::error_code error;
    // Folders are made only after a first open has failed. An error here is not looked at, because
    // the second open fails as well if the folder is still missing.
    std::filesystem::create_directories(path.parent_path(), error);
    file.open(path, std::ios::binary);
    if (!file) return;
  }
  std::uint8_t header[18];
  WriteTgaHeader(header, picture.width, picture.height);
  file.write(reinterpret_cast<const char*>(header), sizeof(header));
  file.write(reinterpret_cast<const char*>(picture.bgra.data()),
             static_cast<std::streamsize>(picture.bgra.size()));
  // Checked after both writes, so a stream that reported an error does not change the remembered
  // path.
  if (file) m_sLastScreenshot = path.string();
}

// --- The frame's windows as the nodes below the renderer reach them --------------------

QyRecordingWindow* QyWindowManager::GetRecordingWindow() const {
  return GetCurrentUpdateWindow();
}

// Null when no window is being drawn, or when that window has no such camera.
QySgCameraNode* QyWindowManager::GetDrawnWindowVisibilityCamera() const {
  QySgWindowNode* window = GetCurrentWindow();
  return window ? window->GetVisibilityCamera() : nullptr;
}

void QyWindowManager::SetDrawnWindowBloomMark(std::uint32_t mark) {
  if (QySgWindowNode* window = GetCurrentWindow()) window->SetBloomMark(mark);
}

// Also true for classes derived from the window node.
bool QyWindowManager::IsWindowClass(const QyClassDesc* desc) const {
  return QyClassDesc::IsKindOf(desc, QySgWindowNode::StaticClassDesc());
}

void QyWindowManager::RemoveSceneRootFromAllWindows(QySgNode* scene) {
  RemoveSceneRootFromWindows(scene);
}

// False means that no window has this name, and the scene has then been attached to nothing.
bool QyWindowManager::AddSceneRootToWindow(const char* name, QySgNode* scene) {
  QySgWindowBaseNode* window = FindWindow(name);
  if (!window) return false;
  window->AddSceneRoot(scene);
  return true;
}

// The render target is set through a static method of the window node, so this needs no current
// window.
void QyWindowManager::BindRenderTarget(QyNodeBase* texture, std::uint32_t face, bool own) {
  QySgWindowNode::SetRenderTarget(texture, face, own);
}

void QyWindowManager::SetViewportConstant() {
  QySgWindowNode::SetViewportConstant();
}
