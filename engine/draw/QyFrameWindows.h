#pragma once
// The windows of a frame as the nodes below the renderer see them.

#include <cstdint>

#include "engine/draw/QyLightStack.h"

class QyClassDesc;
class QyDeferredSection;
class QyNodeBase;
class QySgCameraNode;
class QySgNode;

/// Window word bits (`QyRecordingWindow::GetWindowFlags`).
enum : std::uint32_t {
  QY_WINDOWWORD_CLEAR_COLOUR = 0x1,
  QY_WINDOWWORD_CLEAR_DEPTH = 0x2,
  QY_WINDOWWORD_CLEAR_STENCIL = 0x4,
  QY_WINDOWWORD_POINTER_TEST = 0x8,
  QY_WINDOWWORD_DEBUG_DRAW = 0x10,
  QY_WINDOWWORD_REFLECTION = 0x80,
};

/// A window as what records a frame's sections sees it: its flags, its own
/// fog and its buckets. The renderer's windows implement it.
class QyRecordingWindow {
 public:
  virtual std::uint32_t GetWindowFlags() const = 0;
  /// The window's own fog (in force while the window asks for its own).
  virtual const QyFogBlock& GetFog() const = 0;
  /// Adds a copy of the section to the bucket of `layer`; the bucket's count.
  virtual std::uint32_t AddDeferredSection(std::uint32_t layer, const QyDeferredSection& section) = 0;

 protected:
  QyRecordingWindow() = default;
  ~QyRecordingWindow() = default;
  QyRecordingWindow(const QyRecordingWindow&) = default;
  QyRecordingWindow& operator=(const QyRecordingWindow&) = default;
  QyRecordingWindow(QyRecordingWindow&&) = default;
  QyRecordingWindow& operator=(QyRecordingWindow&&) = default;
};

/// The renderer's windows as the scene, the materials and the textures reach
/// them: the window being recorded, the window being drawn, the scene roots
/// the windows draw and the render target they draw into. The renderer's
/// window manager is the one implementation: `Find` answers the one `Find`
/// of the window manager answers. Main thread only.
class QyFrameWindows {
 public:
  /// The frame's windows, or null.
  static QyFrameWindows* Find();

  /// The window being recorded, or null.
  virtual QyRecordingWindow* GetRecordingWindow() const = 0;
  /// The visibility camera of the window being drawn; null without one.
  virtual QySgCameraNode* GetDrawnWindowVisibilityCamera() const = 0;
  /// Sets the bloom mark of the window being drawn, if any.
  virtual void SetDrawnWindowBloomMark(std::uint32_t mark) = 0;
  /// Whether window nodes are of the class `desc` or one below it (never
  /// for a null one).
  virtual bool IsWindowClass(const QyClassDesc* desc) const = 0;

  /// Takes the scene root out of every window.
  virtual void RemoveSceneRootFromAllWindows(QySgNode* scene) = 0;
  /// Adds the scene root to the window of that name; false without one.
  virtual bool AddSceneRootToWindow(const char* name, QySgNode* scene) = 0;

  /// True when the device state allows presenting the last frame.
  virtual bool IsDeviceReady() = 0;
  /// The windows' own render target (counted), and setting it.
  virtual QyNodeBase* GetOwnRenderTarget() const = 0;
  virtual void SetOwnRenderTarget(QyNodeBase* texture) = 0;
  /// Binds a render-target texture (null: the back buffer) as the device's
  /// target, as the windows do.
  virtual void BindRenderTarget(QyNodeBase* texture, std::uint32_t face, bool own) = 0;
  /// Sets the shader constant of the current viewport, as the windows do.
  virtual void SetViewportConstant() = 0;

 protected:
  QyFrameWindows() = default;
  ~QyFrameWindows() = default;
  QyFrameWindows(const QyFrameWindows&) = default;
  QyFrameWindows& operator=(const QyFrameWindows&) = default;
  QyFrameWindows(QyFrameWindows&&) = default;
  QyFrameWindows& operator=(QyFrameWindows&&) = default;
  /// Makes `windows` (or none) the one `Find` answers.
  static void SetFound(QyFrameWindows* windows);
};
