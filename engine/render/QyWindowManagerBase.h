#pragma once
// The renderer's manager: the per-frame driver and the frame buffers.

#include <atomic>
#include <cstdint>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySharedRenderState.h"

class QySgCameraNode;
class QySgNode;
class QySgWindowBaseNode;
class QySgWindowNode;

/// The per-frame figures of the engine's frame statistics that the overlay
/// reads: the run loop adds each frame's time, the renderer the polygons
/// drawn.
struct QyFrameStatistics {
  float frameTime = 0.0f;
  std::uint32_t polygonCount = 0;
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
  QyWindowManagerBase();

  QY_DECLARE_MANAGER_CLASS(QyWindowManagerBase);
  /// Sets the frame driver's words to 0 with interlocked exchanges: the
  /// update and draw buffer indices and the separate-draw flag. The engine's
  /// bootstrap does so when it builds the windows' static objects.
  static void ResetFrameWords();

  /// Names the manager "QyWindowManager", gives it this class's identity and
  /// lists the window classes; returns 1.
  int Init() override;
  /// Makes the two standing windows, "QyDefaultWindow" (the game's) and
  /// "QyPreviewWindow" (the overlay selection's), appended to the runtime
  /// list; 1.
  int PostInit() override;
  /// The window of that name (case-insensitive) among the runtime nodes, or
  /// null.
  QySgWindowBaseNode* FindWindow(const char* name);
  /// Takes `root` off the scene roots of every window of the runtime list.
  void RemoveSceneRootFromWindows(QySgNode* root);

  /// Drops the frame state (`ResetFrameState`), then the manager shutdown.
  void Shutdown() override;

  /// One frame of the engine, called by the run loop while running:
  /// `QyApp::UpdateManagers` (after which the frame delta is taken from the
  /// clock manager), the scenes' update walk (`UpdateScenes` with 0x101),
  /// `QyApp::PostUpdateManagers`, the windows' cameras
  /// (`UpdateWindowCameras`), `QyApp::DebugRenderManagers`.
  void Frame() override;
  /// The update walk (`UpdateTree` with `mask`) of every scene of the
  /// scene-graph manager's runtime list, in order, but the preview scene.
  static void UpdateScenes(std::uint32_t mask);
  /// For each window of the runtime list, in order: it becomes the current
  /// window, its camera the camera manager's active camera, and while it is
  /// active for update its `Update` fits that camera to it; then no camera
  /// is active.
  void UpdateWindowCameras();

  /// Drops everything queued for drawing: the render queues release their
  /// nodes, every window and overlay window empties its render lists, and
  /// the overlay's mouse window drops its selection. The run loop calls it
  /// once after its last frame; the settings loader before a file applies.
  void FlushRendering() override;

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
};
