#pragma once
// The renderer's manager: the per-frame driver and the frame buffers.

#include <atomic>
#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyNodePtrArray.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/core/Qy_TResourcePool.h"
#include "platform/GpuDevice.h"

class QySgCameraNode;
class QySgWindowBaseNode;
class QySgWindowNode;

/// The scene-open value: 1 between the device's BeginScene and EndScene
/// (interlocked).
void QySetSceneOpen(std::uint32_t open);
bool QyIsSceneOpen();

/// The per-frame figures of the engine's frame statistics that the overlay
/// reads: the run loop adds each frame's time, the renderer the polygons
/// drawn.
struct QyFrameStatistics {
  float frameTime = 0.0f;
  std::uint32_t polygonCount = 0;
};

/// One display mode of the adapter: its size and up to eight refresh rates
/// (0 = empty slot).
struct QyDisplayModeRecord {
  std::uint32_t m_uiWidth = 0;
  std::uint32_t m_uiHeight = 0;
  std::uint32_t m_uiBitsPerPixel = 32;
  std::uint32_t m_auiRefreshRates[8] = {};
};

/// One antialiasing mode: a multisample type (0 none, 2 to 16 samples) and
/// whether it is for windowed presentation.
struct QyAntiAliasModeRecord {
  std::uint32_t m_uiMultisampleType = 0;
  std::uint32_t m_uiWindowed = 0;
};

/// Priority of the window manager.
inline constexpr std::int32_t QY_WINDOW_MANAGER_PRIORITY = -970;

/// The update mask of the frame's scene walk: enabled and active for update.
inline constexpr std::uint32_t QY_FRAME_UPDATE_MASK = 0x101;

/// Drives one frame of the engine. The double-buffered frame state that
/// nodes read is `QyFrameState`'s; the frame-state accessors here forward to
/// it under the names the renderer has always used.
///
/// Until the renderer exists, a frame updates the managers, runs their
/// post-update and debug drawing, and presents nothing. Main thread only,
/// except the buffer indices, which are read with interlocked reads.
class QyWindowManagerBase : public QyManagerBase, public QyFrameDriver {
 public:
  /// Both node pools with the idle limit 6000.
  QyWindowManagerBase();
  /// Releases the nodes of both pools.
  ~QyWindowManagerBase() override;

  QY_DECLARE_MANAGER_CLASS(QyWindowManagerBase);
  /// Sets the frame driver's words to 0 with interlocked exchanges: the
  /// update and draw buffer indices and the separate-draw flag. The engine's
  /// bootstrap does so when it builds the windows' static objects.
  static void ResetFrameWords();

  /// Names the manager "QyWindowManager", gives it this class's identity and
  /// lists the window classes; returns 1.
  int Init() override;
  /// Makes the default window "QyDefaultWindow" (enabled) and the preview
  /// window "QyPreviewWindow" (disabled), both viewing "QyDefaultCamera".
  int PostInit() override;
  /// Empties the window list and lets the two windows go.
  void PreShutdown() override;
  /// Drops the frame state (`ResetFrameState`), then the manager shutdown.
  void Shutdown() override;

  /// One frame of the engine: the managers' update, the scene update walks,
  /// the matrix refresh, the managers' post-update, each window's recording,
  /// the overlay, the present job, then the queued jobs run (each window
  /// draws what it recorded in the previous frame) and the frame indices
  /// swap.
  void Frame() override;
  /// The present job: presents, then warms up one shader.
  void ProcessJob(std::uint32_t argument) override;
  /// Recycles both node pools, then the manager update.
  void Update() override;

  /// Idle limit of both node pools, in frames.
  static constexpr std::uint32_t POOL_IDLE_FRAMES = 6000;
  /// Window and camera nodes for render-to-texture passes, one frame at a
  /// time.
  Qy_TResourcePool<QySgWindowNode>& GetWindowPool() { return m_WindowPool; }
  Qy_TResourcePool<QySgCameraNode>& GetCameraPool() { return m_CameraPool; }

  /// Drops everything recorded: the primitive manager's batches, the queued
  /// jobs, every window's and overlay window's render lists, the light
  /// manager's frame state, the overlay's selection; the gamma ramp becomes
  /// the identity.
  void FlushRendering() override;

  // --- Windows -------------------------------------------------------------

  /// A new window node registered with the manager (the caller's reference).
  QyNodePtr NewWindowNode();
  /// RemoveSceneRoot on every window node of the manager.
  void RemoveSceneRootFromWindows(QySgNode* scene);
  /// The window of that name (case-insensitive) among the runtime nodes, or
  /// null.
  QySgWindowBaseNode* FindWindow(const char* name);
  /// For each window of the runtime list, in order: it becomes the current
  /// window, its camera the camera manager's active camera, and while it is
  /// active for update its `Update` fits that camera to it; then no camera
  /// is active.
  void UpdateWindowCameras();
  /// The update walk (`UpdateTree` with `mask`) of every scene of the
  /// scene-graph manager's runtime list, in order, but the preview scene.
  static void UpdateScenes(std::uint32_t mask);
  /// Appends a window to the windows the frame runs (counted).
  void AppendWindow(QySgWindowBaseNode* window);
  void RemoveWindow(QySgWindowBaseNode* window);
  const QyNodePtrArray& GetWindows() const { return m_aWindows; }
  QySgWindowBaseNode* GetDefaultWindow() const;
  QySgWindowBaseNode* GetPreviewWindow() const;
  /// The window being recorded / drawn (counted), or null.
  QySgWindowBaseNode* GetCurrentUpdateWindow() const;
  void SetCurrentUpdateWindow(QySgWindowBaseNode* window);
  QySgWindowBaseNode* GetCurrentDrawWindow() const;
  void SetCurrentDrawWindow(QySgWindowBaseNode* window);
  /// The bound render-target texture and the window's own target (counted).
  QyNodeBase* GetCurrentRenderTarget() const { return m_pCurrentTarget.Get(); }
  void SetCurrentRenderTarget(QyNodeBase* texture) { m_pCurrentTarget.Reset(texture); }
  QyNodeBase* GetOwnTarget() const { return m_pOwnTarget.Get(); }
  void SetOwnTarget(QyNodeBase* texture) { m_pOwnTarget.Reset(texture); }
  /// The depth-stencil surface for render targets (multisampling only).
  virtual platform::GpuHandle GetTargetDepthStencil() const { return 0; }
  /// Whether the device may be drawn (the base has none: false).
  virtual bool IsDrawable() const { return false; }

  // --- Frame state -------------------------------------------------------------

  /// The frame buffer (0 or 1) the update writes (interlocked read).
  static std::uint32_t GetUpdateBufferIndex() { return QyFrameState::GetUpdateBufferIndex(); }
  /// The frame buffer (0 or 1) the renderer draws from (interlocked read).
  static std::uint32_t GetDrawBufferIndex() { return QyFrameState::GetDrawBufferIndex(); }
  /// Sets both buffer indices (each taken modulo 2).
  static void SetBufferIndices(std::uint32_t update, std::uint32_t draw) {
    QyFrameState::SetBufferIndices(update, draw);
  }
  /// Non-zero while the renderer draws from the draw buffer apart from the
  /// update buffer.
  static std::uint32_t GetSeparateDraw() { return QyFrameState::GetSeparateDraw(); }
  static void SetSeparateDraw(std::uint32_t separate) { QyFrameState::SetSeparateDraw(separate); }

  /// The delta of the current frame in seconds.
  static float GetFrameDelta() { return QyFrameState::GetFrameDelta(); }
  static void SetFrameDelta(float delta) { QyFrameState::SetFrameDelta(delta); }

  /// A render queue (`QY_RENDER_QUEUE_MAIN` or `QY_RENDER_QUEUE_SECOND`;
  /// other values give the main queue). Each element holds a reference.
  static QyRefArray& GetRenderQueue(std::uint32_t which) { return QyFrameState::GetRenderQueue(which); }

  /// The shared render state.
  static QySharedRenderState& GetRenderState() { return QyFrameState::GetRenderState(); }

  /// The current camera: the override camera when one is set, else the
  /// default camera; null when neither is set.
  static QySgCameraNode* GetCurrentCamera();
  /// Sets (counted) or clears the override camera.
  static void SetOverrideCamera(QySgCameraNode* camera);
  /// Sets (counted) or clears the default camera.
  static void SetDefaultCamera(QySgCameraNode* camera);

  /// The renderer's scene-state object, or null.
  static QyNodeBase* GetSceneState() { return QyFrameState::GetSceneState(); }
  /// Sets (counted) or clears the scene-state object.
  static void SetSceneState(QyNodeBase* sceneState) { QyFrameState::SetSceneState(sceneState); }

  /// The window being drawn (counted), or null.
  QySgWindowNode* GetCurrentWindow() const;
  /// Makes `window` the current window (counted; the previous one released).
  void SetCurrentWindow(QySgWindowNode* window);

  /// One half (0 or 1; other values give half 0) of the double-buffered
  /// frame statistics, process-wide.
  static QyFrameStatistics& GetFrameStatistics(std::uint32_t half);
  /// The half that the frame driver has finished (0 or 1).
  static std::uint32_t GetFinishedStatisticsHalf();
  static void SetFinishedStatisticsHalf(std::uint32_t half);
  /// Zeroes both halves of the frame statistics.
  static void ClearFrameStatistics();

  /// The adapter's display modes (one per distinct size) and antialiasing
  /// modes, filled by the window manager's Init.
  QyArray<QyDisplayModeRecord>& GetDisplayModes() { return m_aDisplayModes; }
  const QyArray<QyDisplayModeRecord>& GetDisplayModes() const { return m_aDisplayModes; }
  QyArray<QyAntiAliasModeRecord>& GetAntiAliasModes() { return m_aAntiAliasModes; }
  const QyArray<QyAntiAliasModeRecord>& GetAntiAliasModes() const { return m_aAntiAliasModes; }

  /// The flags word of the renderer's default render state: render switches
  /// in bits 0, 1 and 2 (process-wide).
  static std::uint32_t GetDefaultRenderStateFlags();
  static void SetDefaultRenderStateFlags(std::uint32_t flags);

  /// Releases the render queues' nodes and clears the shared render state,
  /// the cameras and the scene-state object; frame delta 0. The buffer
  /// indices stay.
  static void ResetFrameState() { QyFrameState::Reset(); }

 private:
  QyNodePtr m_pCurrentWindow;
  QyNodePtr m_pUpdateWindow;
  QyNodePtr m_pDrawWindow;
  QyNodePtr m_pCurrentTarget;
  QyNodePtr m_pOwnTarget;
  QyNodePtr m_pDefaultWindow;
  QyNodePtr m_pPreviewWindow;
  QyNodePtrArray m_aWindows{16};
  QyArray<QyDisplayModeRecord> m_aDisplayModes{16};
  QyArray<QyAntiAliasModeRecord> m_aAntiAliasModes{16};
  Qy_TResourcePool<QySgWindowNode> m_WindowPool;
  Qy_TResourcePool<QySgCameraNode> m_CameraPool;
};
