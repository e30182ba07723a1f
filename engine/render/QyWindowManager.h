#pragma once
// The window manager: display mode, windowed and full-screen switching,
// device state and presenting.

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/QyWindowManagerBase.h"

/// The engine's one window manager.
///
/// Until the renderer exists there is no device: it is never usable, nothing
/// is presented, and a switch between windowed and full-screen mode is only
/// recorded as requested. The display mode is the display settings' size.
/// Main thread only, except the flags read with interlocked reads.
class QyWindowManager : public QyWindowManagerBase {
 public:
  /// One antialiasing mode the device offers: a multisample type and the
  /// presentation mode (windowed 1, full screen 0) it was found for. The
  /// display settings' antialiasing index points into the list of them.
  struct AntiAliasMode {
    std::uint32_t m_uiMultiSampleType = 0;
    std::uint32_t m_uiWindowed = 0;
  };

  QyWindowManager();
  ~QyWindowManager() override;

  /// The window manager; a fatal error when none exists.
  static QyWindowManager& Get();
  /// The window manager, or null.
  static QyWindowManager* Find() { return ms_pInstance; }

  /// Also takes the display mode and the windowed flag from the
  /// application's display settings.
  int Init() override;

  /// The window's size changed: in windowed mode the device is due for a
  /// reset at the next update (without a device there is nothing to reset).
  virtual void OnResize() {}
  /// The application became active (1) or inactive (0).
  virtual void SetActive(std::uint32_t active) { m_uiActive = active; }
  /// Requests full-screen mode (requested windowed flag 0).
  virtual void ToggleFullScreen();
  /// Requests windowed mode (requested windowed flag 1); returns whether the
  /// window is windowed now.
  virtual std::uint32_t RequestFullScreenToggle();
  /// True when the device state allows presenting the last frame.
  virtual bool IsDeviceReady();
  /// Presents the last rendered frame. While the present-skip counter is 1
  /// or more, presents nothing and lowers the counter by one.
  virtual void Present();
  /// Saves the back buffer as a picture file; without a device there is
  /// nothing to save.
  virtual void SaveScreenshot() {}
  /// The current windowed flag: non-zero while the window is in windowed mode.
  virtual std::uint32_t IsWindowed() { return m_uiWindowed; }

  /// The virtual screen in which the engine gives screen positions (the
  /// mouse cursor among them): 1000 x 1000 units whatever the window's size.
  float GetVirtualScreenWidth() const { return m_fVirtualScreenWidth; }
  float GetVirtualScreenHeight() const { return m_fVirtualScreenHeight; }

  void SetVirtualScreenSize(float width, float height) {
    m_fVirtualScreenWidth = width;
    m_fVirtualScreenHeight = height;
  }

  /// The back buffer's size in pixels: the display settings' size from
  /// `Init` on (1024 x 768 before, or when the settings give 0).
  std::uint32_t GetBackBufferWidth() const { return m_uiBackBufferWidth; }
  std::uint32_t GetBackBufferHeight() const { return m_uiBackBufferHeight; }
  void SetBackBufferSize(std::uint32_t width, std::uint32_t height) {
    m_uiBackBufferWidth = width;
    m_uiBackBufferHeight = height;
  }
  /// The size in pixels of the render target being drawn: the back
  /// buffer's while no other target is bound (none is, so far).
  std::uint32_t GetRenderTargetWidth() const { return m_uiBackBufferWidth; }
  std::uint32_t GetRenderTargetHeight() const { return m_uiBackBufferHeight; }

  std::uint32_t GetRequestedWindowed() const { return m_uiRequestedWindowed; }
  std::uint32_t GetActive() const { return m_uiActive; }
  /// Set once the device was created or reset successfully (interlocked read).
  std::uint32_t GetDeviceUsable() const { return m_uiDeviceUsable.load(std::memory_order_acquire); }
  /// Set while the device awaits a reset; blocks presenting (interlocked read).
  std::uint32_t GetResetPending() const { return m_uiResetPending.load(std::memory_order_acquire); }
  /// Size of the current display mode.
  std::uint32_t GetDisplayModeWidth() const { return m_uiModeWidth; }
  std::uint32_t GetDisplayModeHeight() const { return m_uiModeHeight; }
  void SetDisplayModeSize(std::uint32_t width, std::uint32_t height) {
    m_uiModeWidth = width;
    m_uiModeHeight = height;
  }

  /// The present-skip counter, process-wide and shared with the presenting
  /// code: the number of coming presents to skip. Stores `value` and returns
  /// the previous count (an atomic exchange).
  static std::uint32_t ExchangePresentSkip(std::uint32_t value) { return ms_uiPresentSkip.exchange(value); }
  /// The present-skip counter (an atomic read).
  static std::uint32_t GetPresentSkip() { return ms_uiPresentSkip.load(); }

  /// The antialiasing modes the device offers, in the order the display
  /// settings' index counts them (empty while there is no device).
  const std::vector<AntiAliasMode>& GetAntiAliasModes() const { return m_aAntiAliasModes; }
  void SetAntiAliasModes(std::vector<AntiAliasMode> modes) { m_aAntiAliasModes = std::move(modes); }

 protected:
  void SetWindowed(std::uint32_t windowed) { m_uiWindowed = windowed; }
  void SetDeviceUsable(std::uint32_t usable) { m_uiDeviceUsable.store(usable, std::memory_order_release); }
  void SetResetPending(std::uint32_t pending) { m_uiResetPending.store(pending, std::memory_order_release); }

 private:
  static QyWindowManager* ms_pInstance;
  static std::atomic<std::uint32_t> ms_uiPresentSkip;

  std::uint32_t m_uiWindowed = 1;
  std::uint32_t m_uiRequestedWindowed = 1;
  std::uint32_t m_uiActive = 0;
  std::atomic<std::uint32_t> m_uiDeviceUsable{0};
  std::atomic<std::uint32_t> m_uiResetPending{0};
  std::uint32_t m_uiModeWidth = 0;
  std::uint32_t m_uiModeHeight = 0;
  std::uint32_t m_uiBackBufferWidth = 1024;
  std::uint32_t m_uiBackBufferHeight = 768;
  float m_fVirtualScreenWidth = 1000.0f;
  float m_fVirtualScreenHeight = 1000.0f;
  std::vector<AntiAliasMode> m_aAntiAliasModes;
};
