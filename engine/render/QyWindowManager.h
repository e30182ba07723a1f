#pragma once
// The window manager: the drawing device, display modes, windowed and
// full-screen switching, resets, presenting and screenshots.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyDisplaySettings.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/input/QyVirtualScreen.h"
#include "engine/render/QyWindowManagerBase.h"
#include "platform/GpuDevice.h"
#include "platform/Rect.h"

/// Hears about every device reset (the game's graphics options implement it).
class ResetDeviceCallback {
 public:
  virtual ~ResetDeviceCallback() = default;
  /// After a successful reset.
  virtual void OnDeviceReset() = 0;
  /// After a failed reset (each attempt).
  virtual void OnDeviceResetFailed() = 0;
};

/// The engine's one window manager: owns the platform's drawing device (the
/// current platform's `gpu()`), lists the display and antialiasing modes,
/// creates the device on the application's window, resets it into the
/// requested mode, survives lost devices, presents and saves screenshots.
///
/// Flags read from other threads (device-ready, present-blocked, the
/// present-skip counter) are atomics. Main thread, except those.
class QyWindowManager : public QyWindowManagerBase, public QyFrameWindows, public QyVirtualScreen {
 public:
  QyWindowManager();
  ~QyWindowManager() override;

  /// The window manager; a fatal error when none exists.
  static QyWindowManager& Get();
  /// The window manager, or null.
  static QyWindowManager* Find() { return ms_pInstance; }

  // --- The frame's windows as the nodes below the renderer reach them ---------

  QyRecordingWindow* GetRecordingWindow() const override;
  QySgCameraNode* GetDrawnWindowVisibilityCamera() const override;
  void SetDrawnWindowBloomMark(std::uint32_t mark) override;
  bool IsWindowClass(const QyClassDesc* desc) const override;
  void RemoveSceneRootFromAllWindows(QySgNode* scene) override;
  bool AddSceneRootToWindow(const char* name, QySgNode* scene) override;
  QyNodeBase* GetOwnRenderTarget() const override { return GetOwnTarget(); }
  void SetOwnRenderTarget(QyNodeBase* texture) override { SetOwnTarget(texture); }
  void BindRenderTarget(QyNodeBase* texture, std::uint32_t face, bool own) override;
  void SetViewportConstant() override;

  /// The base's Init, the mode lists, the window shown, the device created;
  /// 0 when there is no device or it cannot be created. The first Update
  /// then resets the device into the requested mode.
  int Init() override;
  /// Carries out a pending switch or reset (before the base's update).
  void Update() override;
  /// The editor icon "Icons/QyWindowNode.bmp", the entry "Add Window"
  /// (window nodes, tag QWIN) and the attributes `DefaultTargetWidth`,
  /// `DefaultTargetHeight`, `m_bDisableFrameBuffering`, `m_bForceVSyncOn`
  /// and `m_fGammaCorrection`.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Unbinds streams, indices and textures and releases the device.
  void Shutdown() override;

  /// The window's size changed: in windowed mode the device is reset at the
  /// next update.
  virtual void OnResize();
  /// The application became active (1) or inactive (0).
  virtual void SetActive(std::uint32_t active) { m_uiActive = active; }
  /// Requests full-screen mode: when the requested size is no listed mode
  /// the nearest mode replaces it; when no mode qualifies nothing changes.
  /// Returns the current windowed flag.
  virtual std::uint32_t PrepareFullScreen();
  /// Requests windowed mode; returns the current windowed flag.
  virtual std::uint32_t RequestWindowed();
  /// True when the device state allows presenting the last frame.
  bool IsDeviceReady() override;
  /// Presents the back buffer (see the present-skip counter).
  virtual void Present();
  /// Saves the back buffer as a 32-bit TGA file under the screenshot folder.
  virtual void SaveScreenshot();
  /// The current windowed flag: non-zero while the window is in windowed mode.
  virtual std::uint32_t IsWindowed() { return m_uiWindowed; }

  /// Clears the whole target (low three flag bits), depth 1.0, stencil 0.
  void Clear(std::uint32_t flags, std::uint32_t colour);
  /// The adapter's current display mode as a display-settings record.
  void GetDisplayMode(QyDisplaySettings& settings);
  /// True while the swap effect copies (a paint message then presents again).
  bool IsCopySwapEffect() const { return m_Parameters.swapEffect == platform::GpuSwapEffect::Copy; }
  /// Takes new display settings (ignored when a size is 0); the switch
  /// happens at the next update.
  void ApplyDisplaySettings(const QyDisplaySettings& settings);
  /// Default device states; with `clearAndPresent` the target is cleared and
  /// presented twice.
  void SetDefaultStates(bool clearAndPresent);
  void RestoreDefaultStates() { SetDefaultStates(false); }
  /// Releases the default-pool resources, resets the device with the
  /// requested parameters and re-creates them; false on failure.
  bool ResetDevice();

  void SetResetCallback(ResetDeviceCallback* callback) { m_pResetCallback = callback; }

  /// Device-ready: windows may be drawn.
  bool IsDrawable() const override { return GetDeviceUsable() != 0; }
  platform::GpuHandle GetTargetDepthStencil() const override { return m_hTargetDepth; }

  /// The device, or null before Init.
  platform::GpuDevice* GetDevice() const { return m_pDevice; }
  const platform::GpuCaps& GetCaps() const { return m_Caps; }
  const platform::GpuPresentParameters& GetPresentParameters() const { return m_Parameters; }

  /// The virtual screen (1000 x 1000 units) in which the renderer gives
  /// viewports and screen positions.
  float GetVirtualScreenWidth() const override { return m_fVirtualScreenWidth; }
  float GetVirtualScreenHeight() const override { return m_fVirtualScreenHeight; }
  void SetVirtualScreenSize(float width, float height) {
    m_fVirtualScreenWidth = width;
    m_fVirtualScreenHeight = height;
  }

  /// The back buffer's size in pixels (`DefaultTargetWidth`/`Height`).
  std::uint32_t GetBackBufferWidth() const { return m_uiBackBufferWidth; }
  std::uint32_t GetBackBufferHeight() const { return m_uiBackBufferHeight; }
  void SetBackBufferSize(std::uint32_t width, std::uint32_t height) {
    m_uiBackBufferWidth = width;
    m_uiBackBufferHeight = height;
  }
  /// The size in pixels of the bound render target (the back buffer's while
  /// no texture is bound).
  std::uint32_t GetRenderTargetWidth() const {
    return m_uiTargetWidth ? m_uiTargetWidth : m_uiBackBufferWidth;
  }
  std::uint32_t GetRenderTargetHeight() const {
    return m_uiTargetHeight ? m_uiTargetHeight : m_uiBackBufferHeight;
  }
  void SetRenderTargetSize(std::uint32_t width, std::uint32_t height) {
    m_uiTargetWidth = width;
    m_uiTargetHeight = height;
  }

  std::uint32_t GetRequestedWindowed() const { return m_uiRequestedWindowed; }
  std::uint32_t GetActive() const { return m_uiActive; }
  std::uint32_t GetResetRequested() const { return m_uiResetRequested; }
  /// Device-ready: 1 while windows may be drawn (interlocked read).
  std::uint32_t GetDeviceUsable() const { return m_uiDeviceUsable.load(std::memory_order_acquire); }
  /// Present-blocked: 1 until the first successful reset and while the
  /// loading screen's thread draws; blocks presenting (interlocked read).
  std::uint32_t GetResetPending() const { return m_uiResetPending.load(std::memory_order_acquire); }
  void SetPresentBlocked(std::uint32_t blocked) {
    m_uiResetPending.store(blocked, std::memory_order_release);
  }
  /// Size of the current display mode.
  std::uint32_t GetDisplayModeWidth() const { return m_uiModeWidth; }
  std::uint32_t GetDisplayModeHeight() const { return m_uiModeHeight; }
  void SetDisplayModeSize(std::uint32_t width, std::uint32_t height) {
    m_uiModeWidth = width;
    m_uiModeHeight = height;
  }

  /// The gamma correction (`m_fGammaCorrection`, 1.2); limited to [0.3, 2.0]
  /// at each reset.
  float GetGammaCorrection() const { return m_fGammaCorrection; }
  void SetGammaCorrection(float gamma) { m_fGammaCorrection = gamma; }
  std::uint32_t GetDisableFrameBuffering() const { return m_bDisableFrameBuffering; }
  void SetDisableFrameBuffering(std::uint32_t value) { m_bDisableFrameBuffering = value; }
  std::uint32_t GetForceVSyncOn() const { return m_bForceVSyncOn; }
  void SetForceVSyncOn(std::uint32_t value) { m_bForceVSyncOn = value; }

  /// The present-skip counter, process-wide: the number of coming presents
  /// to skip. Stores `value` and returns the previous count (atomic).
  static std::uint32_t ExchangePresentSkip(std::uint32_t value) { return ms_uiPresentSkip.exchange(value); }
  static std::uint32_t GetPresentSkip() { return ms_uiPresentSkip.load(); }

  /// The nearest listed mode to `width` x `height` (at least 640 wide, then
  /// at least 480 high); false when none qualifies.
  bool FindNearestMode(std::uint32_t width, std::uint32_t height, std::uint32_t& foundWidth,
                       std::uint32_t& foundHeight) const;
  /// True when `width` x `height` is a listed display mode.
  bool IsListedMode(std::uint32_t width, std::uint32_t height) const;

  /// The screenshot file name for a moment and a user:
  /// "YYYY_Mon_DD/user [HH_MM_S].tga".
  static std::string ScreenshotName(int year, int month, int day, int hour, int minute, int second,
                                    const std::string& user);
  /// The 18-byte TGA header of a 32-bit top-left picture.
  static void WriteTgaHeader(std::uint8_t header[18], std::uint32_t width, std::uint32_t height);
  /// The folder screenshots go to; "" uses the data home's "Screenshots".
  void SetScreenshotFolder(std::string folder) { m_sScreenshotFolder = std::move(folder); }
  /// The path of the last screenshot written (empty when none).
  const std::string& GetLastScreenshot() const { return m_sLastScreenshot; }

 protected:
  void SetWindowed(std::uint32_t windowed) { m_uiWindowed = windowed; }
  void SetDeviceUsable(std::uint32_t usable) { m_uiDeviceUsable.store(usable, std::memory_order_release); }
  void SetResetPending(std::uint32_t pending) { m_uiResetPending.store(pending, std::memory_order_release); }

 private:
  bool CreateDevice();
  void BuildModeLists();
  void FillPresentParameters(bool forReset);
  void ApplyGamma();
  /// Places the window's client area in the settings' size, centred on the
  /// screen.
  void PlaceWindowCentred();
  /// Places the render window so that its client area is `client` (screen
  /// coordinates).
  void PlaceClientArea(const platform::Rect& client);
  /// Places the render window (frame included, screen coordinates).
  void PlaceWindow(const platform::Rect& windowRect);
  std::uint32_t AntiAliasIndex();

  static QyWindowManager* ms_pInstance;
  static std::atomic<std::uint32_t> ms_uiPresentSkip;

  platform::GpuDevice* m_pDevice = nullptr;
  platform::GpuCaps m_Caps;
  platform::GpuPresentParameters m_Parameters;
  platform::GpuHandle m_hFence = 0;
  platform::GpuHandle m_hTargetDepth = 0;
  ResetDeviceCallback* m_pResetCallback = nullptr;

  std::uint32_t m_uiWindowed = 1;
  std::uint32_t m_uiRequestedWindowed = 1;
  std::uint32_t m_uiActive = 0;
  std::uint32_t m_uiResetRequested = 0;
  std::uint32_t m_uiResetDoneOnce = 0;
  std::uint32_t m_uiPlacementAction = 0;
  platform::Rect m_SavedPlacement;
  std::atomic<std::uint32_t> m_uiDeviceUsable{0};
  std::atomic<std::uint32_t> m_uiResetPending{1};
  std::uint32_t m_uiModeWidth = 0;
  std::uint32_t m_uiModeHeight = 0;
  std::uint32_t m_uiBackBufferWidth = 1024;
  std::uint32_t m_uiBackBufferHeight = 768;
  std::uint32_t m_uiTargetWidth = 0;
  std::uint32_t m_uiTargetHeight = 0;
  float m_fVirtualScreenWidth = 1000.0f;
  float m_fVirtualScreenHeight = 1000.0f;
  std::uint32_t m_bDisableFrameBuffering = 1;
  std::uint32_t m_bForceVSyncOn = 0;
  float m_fGammaCorrection = 1.2f;
  std::string m_sScreenshotFolder;
  std::string m_sLastScreenshot;
};
