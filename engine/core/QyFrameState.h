#pragma once
// The per-frame state that scene nodes read and the frame driver writes.

#include <atomic>
#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySharedRenderState.h"

class QyFrustum;
struct QyMatrix44;
class QySgTransformNode;

/// The two per-frame render queues that the scene graph's update walk fills.
enum : std::uint32_t {
  QY_RENDER_QUEUE_MAIN = 0,
  QY_RENDER_QUEUE_SECOND = 1,
};

/// What a node reads of the camera it is drawn or culled for. The camera
/// node implements it; the frame state keeps it beside the camera node.
class QyCameraView {
 public:
  /// The camera's view matrix.
  virtual const QyMatrix44& GetViewMatrix() const = 0;
  /// The camera's view matrix times its projection matrix.
  virtual const QyMatrix44& GetViewProjectionMatrix() const = 0;
  /// The camera's view volume.
  virtual const QyFrustum& GetFrustum() const = 0;

 protected:
  ~QyCameraView() = default;
};

/// What drives one frame and drops what was queued for drawing: the window
/// manager implements it, the run loop calls it.
class QyFrameDriver {
 public:
  /// One frame of the engine.
  virtual void Frame() = 0;
  /// Drops everything queued for drawing.
  virtual void FlushRendering() = 0;

 protected:
  ~QyFrameDriver() = default;
};

/// The engine's double-buffered frame state, process-wide as the renderer's
/// globals are: the buffer indices that pick which of a transform node's two
/// world matrices the update writes and the renderer reads, the frame delta,
/// the two render queues, the shared render state, the current camera, the
/// scene-state object, the light set-up's per-draw word and the frame
/// driver. Nodes read it whether or not a window manager exists; the window
/// manager's accessors of the same names forward to it.
///
/// Main thread only, except the buffer indices, which are read with
/// interlocked reads.
class QyFrameState {
 public:
  /// The frame buffer (0 or 1) the update writes (interlocked read).
  static std::uint32_t GetUpdateBufferIndex() { return ms_uiUpdateBuffer.load(std::memory_order_acquire); }
  /// The frame buffer (0 or 1) the renderer draws from (interlocked read).
  static std::uint32_t GetDrawBufferIndex() { return ms_uiDrawBuffer.load(std::memory_order_acquire); }
  /// Sets both buffer indices (each taken modulo 2).
  static void SetBufferIndices(std::uint32_t update, std::uint32_t draw) {
    ms_uiUpdateBuffer.store(update & 1, std::memory_order_release);
    ms_uiDrawBuffer.store(draw & 1, std::memory_order_release);
  }
  /// Non-zero while the renderer draws from the draw buffer apart from the
  /// update buffer.
  static std::uint32_t GetSeparateDraw() { return ms_uiSeparateDraw.load(std::memory_order_acquire); }
  static void SetSeparateDraw(std::uint32_t separate) {
    ms_uiSeparateDraw.store(separate, std::memory_order_release);
  }
  /// Sets the buffer indices and the separate-draw flag to 0 with
  /// interlocked exchanges.
  static void ResetFrameWords();

  /// The delta of the current frame in seconds.
  static float GetFrameDelta();
  static void SetFrameDelta(float delta);

  /// A render queue (`QY_RENDER_QUEUE_MAIN` or `QY_RENDER_QUEUE_SECOND`;
  /// other values give the main queue). Each element holds a reference.
  static QyRefArray& GetRenderQueue(std::uint32_t which);

  /// The shared render state.
  static QySharedRenderState& GetRenderState();

  /// The current camera node: the override camera when one is set, else the
  /// default camera; null when neither is set.
  static QySgTransformNode* GetCurrentCamera();
  /// The view of the current camera, or null.
  static const QyCameraView* GetCurrentCameraView();
  /// Sets (counted) or clears (both null) the override camera: its node and
  /// its view, which are the same object.
  static void SetOverrideCamera(QySgTransformNode* camera, const QyCameraView* view);
  /// Sets (counted) or clears (both null) the default camera.
  static void SetDefaultCamera(QySgTransformNode* camera, const QyCameraView* view);

  /// The renderer's scene-state object, or null.
  static QyNodeBase* GetSceneState();
  /// Sets (counted) or clears the scene-state object.
  static void SetSceneState(QyNodeBase* sceneState);

  /// A per-draw word of the light set-up; reset to 0 after each definition
  /// draws (`QySgNode::Render`).
  static std::uint32_t GetLightDrawField();
  static void SetLightDrawField(std::uint32_t value);

  /// The frame driver (the window manager), or null.
  static QyFrameDriver* GetFrameDriver();
  /// Sets or clears the frame driver.
  static void SetFrameDriver(QyFrameDriver* driver);

  /// Releases the render queues' nodes and clears the shared render state,
  /// the cameras and the scene-state object; frame delta 0. The buffer
  /// indices stay.
  static void Reset();

 private:
  static std::atomic<std::uint32_t> ms_uiUpdateBuffer;
  static std::atomic<std::uint32_t> ms_uiDrawBuffer;
  static std::atomic<std::uint32_t> ms_uiSeparateDraw;
};

/// The frame buffer that a reader of the current frame uses: the draw buffer
/// while the renderer draws apart from the update, else the update buffer.
inline std::uint32_t QyGetFrameBufferIndex() {
  return QyFrameState::GetSeparateDraw() != 0 ? QyFrameState::GetDrawBufferIndex()
                                              : QyFrameState::GetUpdateBufferIndex();
}
