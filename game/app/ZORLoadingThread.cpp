#include "game/app/ZORLoadingThread.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "engine/core/QyApp.h"
#include "engine/render/QyMaterialManagerBase.h"
#include "engine/render/QyWindowManager.h"
#include "game/app/ZORLocalStringManager.h"
#include "gui/GString.h"
#include "platform/GpuDevice.h"
#include "platform/Platform.h"

namespace {

// The fade moves this much a second.
constexpr float kFadeSpeed = 2.0f;
// Seconds a character takes to appear.
constexpr float kCharacterStep = 0.5f;
// The veil's alpha when fully shown.
constexpr float kVeilAlpha = 128.0f;

platform::GpuDevice* Device() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  return current ? &current->gpu() : nullptr;
}

}  // namespace

ZORLoadingThread::~ZORLoadingThread() {
  Stop();
}

void ZORLoadingThread::ScreenSize(std::uint32_t& width, std::uint32_t& height) {
  const QyWindowManager* windows = QyWindowManager::Find();
  width = windows ? windows->GetBackBufferWidth() : 0;
  height = windows ? windows->GetBackBufferHeight() : 0;
}

void ZORLoadingThread::RebuildLayout() {
  ScreenSize(m_layoutWidth, m_layoutHeight);
  Gui::GString<char16_t> text;
  ZORLocalStringManager* strings = ZORLocalStringManager::Find();
  if (!strings || !strings->Translate("S_LOADING", text)) text.Assign(u"");
  m_characterCount = static_cast<std::uint32_t>(text.Length());
  if (m_charactersShown > m_characterCount) m_charactersShown = 0;
  m_bHasLayout = true;
  ++m_layoutCount;
}

void ZORLoadingThread::RebuildLayoutIfResized() {
  std::uint32_t width = 0, height = 0;
  ScreenSize(width, height);
  if (!m_bHasLayout || width != m_layoutWidth || height != m_layoutHeight) RebuildLayout();
}

void ZORLoadingThread::SetActive(bool active) {
  if (active) {
    if (m_bRunning) return;  // the thread owns the object until Stop
    RebuildLayoutIfResized();
    if (m_state == STATE_FADING_OUT) {
      m_state = STATE_SHOWN;
    } else if (m_state == STATE_HIDDEN) {
      m_state = STATE_SHOWN;
      m_fade = 0.0f;
      m_titleFactor = 1.0f;
      m_charactersShown = 0;
    }
    return;
  }
  Stop();
  if (m_state == STATE_SHOWN) m_state = STATE_FADING_OUT;
}

void ZORLoadingThread::Start() {
  if (m_state == STATE_HIDDEN || m_thread.joinable()) return;
  platform::GpuDevice* device = Device();
  // The device is set up before the thread can draw with it.
  if (device) {
    const auto lock = device->Guard();
    PrepareDevice(*device);
  }
  m_stopWord.store(0);
  m_threadFrames.store(0);
  m_bRunning = true;
  try {
    m_thread = std::thread(&ZORLoadingThread::ThreadProc, this);
  } catch (const std::system_error&) {
    m_bRunning = false;
    if (device) {
      const auto lock = device->Guard();
      RestoreDevice(*device);
    }
  }
}

void ZORLoadingThread::Stop() {
  if (!m_bRunning) return;
  m_stopWord.store(1);
  if (m_thread.joinable()) m_thread.join();
  m_bRunning = false;
  if (platform::GpuDevice* device = Device()) {
    const auto lock = device->Guard();
    RestoreDevice(*device);
  }
  // The thread set states behind the window manager's back.
  if (QyWindowManager* windows = QyWindowManager::Find()) windows->RestoreDefaultStates();
}

void ZORLoadingThread::PrepareDevice(platform::GpuDevice& device) {
  // The render-state word last sent keeps alpha blending in bit 3 and alpha
  // testing in bit 4; without a material manager nothing was sent (both off).
  const QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  const std::uint32_t word = materials ? materials->GetCachedStateWord() : 0;
  m_savedAlphaBlend = (word >> 3) & 1u;
  m_savedAlphaTest = (word >> 4) & 1u;
  device.SetRenderState(platform::GPU_RS_ALPHABLENDENABLE, 1);
  device.SetRenderState(platform::GPU_RS_ALPHATESTENABLE, 1);
}

void ZORLoadingThread::RestoreDevice(platform::GpuDevice& device) {
  device.SetRenderState(platform::GPU_RS_ALPHABLENDENABLE, m_savedAlphaBlend);
  device.SetRenderState(platform::GPU_RS_ALPHATESTENABLE, m_savedAlphaTest);
}

std::int32_t ZORLoadingThread::CharacterAlpha(std::uint32_t index, std::uint32_t count, std::uint32_t shown,
                                              float phase, std::int32_t m) {
  if (shown == count) return static_cast<std::int32_t>(std::floor(128.0f * 2.0f * (0.5f - phase)));
  if (shown > 0 && index == shown - 1) {
    return static_cast<std::int32_t>(std::floor(static_cast<float>(m) * (1.0f - 2.0f * (0.5f - phase))));
  }
  return index < shown ? m : 0;
}

std::int32_t ZORLoadingThread::VeilAlpha(float fade) {
  return static_cast<std::int32_t>(std::floor(kVeilAlpha * fade));
}

void ZORLoadingThread::AdvanceText(float seconds) {
  m_phase += seconds;
  while (m_phase > kCharacterStep) {
    if (++m_charactersShown > m_characterCount) m_charactersShown = 0;
    m_phase -= kCharacterStep;
  }
}

void ZORLoadingThread::Render(bool shown, float frameTime) {
  m_bDrawnShown = shown;
  m_frameTime = frameTime;
  if (m_state == STATE_HIDDEN || m_bRunning) return;
  RebuildLayoutIfResized();
  if (m_state == STATE_SHOWN) {
    m_fade = std::fmin(1.0f, m_fade + kFadeSpeed * frameTime);
  } else {
    m_fade -= kFadeSpeed * frameTime;
    if (m_fade <= 0.0f) {
      m_fade = 0.0f;
      m_state = STATE_HIDDEN;
    }
  }
  AdvanceText(frameTime);
}

void ZORLoadingThread::ThreadProc() {
  using Clock = std::chrono::steady_clock;
  bool haveReading = false;
  Clock::time_point last;
  while (m_stopWord.load() == 0) {
    if (QyApp::GetMinimised() == 0) {
      const Clock::time_point now = Clock::now();
      const float step = haveReading ? std::chrono::duration<float>(now - last).count() : 0.0f;
      last = now;
      haveReading = true;
      if (platform::GpuDevice* device = Device()) DrawThreadFrame(*device, step);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kThreadFrameMilliseconds));
  }
  m_stopWord.store(2);
}

void ZORLoadingThread::DrawThreadFrame(platform::GpuDevice& device, float step) {
  m_fade = std::fmin(1.0f, m_fade + kFadeSpeed * step);
  {
    // The main thread keeps making textures while it loads: one frame at a
    // time under the device's lock.
    const auto lock = device.Guard();
    if (device.IsCreated()) {
      device.BeginScene();
      const auto veil = static_cast<std::uint32_t>(VeilAlpha(m_fade)) << 24;
      device.Clear(platform::GPU_CLEAR_TARGET | platform::GPU_CLEAR_ZBUFFER | platform::GPU_CLEAR_STENCIL,
                   veil, 1.0f, 0);
      device.EndScene();
      device.Present();
    }
  }
  ++m_threadFrames;
  AdvanceText(step);
}
