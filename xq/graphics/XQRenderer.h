#pragma once
// The framework's renderer interface.

#include <cstdint>

#include "xq/graphics2d/XQColour.h"

class XQCamera;
class XQFrame;
class XQMatrix4;
class XQSphere;
class XQVector3;

/// The few screen-level services the framework and the game use: the
/// cameras, a screen fade, clear colour and mode, frame hooks and debug
/// drawing. The platform creates the implementation and hands it out.
/// Main thread only.
class XQRenderer {
 public:
  XQRenderer() = default;
  virtual ~XQRenderer() = default;
  XQRenderer(const XQRenderer&) = delete;
  XQRenderer& operator=(const XQRenderer&) = delete;

  /// Advances the renderer (its screen fade) by `seconds`.
  virtual void Update(float seconds) = 0;
  /// The hooks around a drawn frame, in the order frame begin, scene end,
  /// frame end.
  virtual void BeginFrame() = 0;
  virtual void EndScene() = 0;
  virtual void EndFrame() = 0;
  /// Copies the main camera's placement and field of view to the drawing
  /// camera.
  virtual void SyncCamera() = 0;
  /// Further hooks of a drawn scene and of presenting it.
  virtual void BeginScene() = 0;
  virtual void FlushScene() = 0;
  virtual void Present() = 0;
  /// Passed on to the world (`XQWorld`).
  virtual void AddFrameToWorld(XQFrame* frame) = 0;
  virtual void RemoveFrameFromWorld(XQFrame* frame) = 0;
  virtual void AddCameraToWorld(XQCamera* camera) = 0;
  virtual void RemoveCameraFromWorld(XQCamera* camera) = 0;
  /// The main camera and the second camera (owned by the renderer).
  virtual XQCamera* GetCamera() const = 0;
  virtual XQCamera* GetSecondCamera() const = 0;
  virtual void SetClearColour(const XQColour& colour) = 0;
  virtual void SetMode(std::int32_t mode) = 0;
  /// Render states by number, and the states of a texture stage and of a
  /// sampler.
  virtual void SetTextureStageState(std::int32_t stage, std::int32_t state, std::int32_t value) = 0;
  virtual void SetRenderState(std::int32_t state, std::int32_t value) = 0;
  virtual void SetSamplerState(std::int32_t state, std::int32_t value) = 0;
  virtual std::int32_t GetRenderState(std::int32_t state) const = 0;
  /// Fades the scene to `visibility` (1 fully visible, 0 black) over
  /// `seconds`.
  virtual void StartFade(float visibility, float seconds) = 0;
  /// Bit value 2 while a fade runs, plus 1 while the scene is faded to
  /// black; 0 here.
  virtual std::int32_t GetFadeState() const { return 0; }
  /// Selects how the fade is drawn.
  virtual void SetFadeStyle(std::int32_t style, std::int32_t layer) = 0;
  virtual void GetScreenCentre(std::int32_t& x, std::int32_t& y) const = 0;
  /// Debug drawing in one colour.
  virtual void DrawLine(const XQVector3& from, const XQVector3& to, const XQColour& colour) = 0;
  /// Three lines through `centre` along the rows right, up and at of
  /// `orientation`, `size` each way.
  virtual void DrawAxes(const XQVector3& centre, const XQMatrix4& orientation, float size,
                        const XQColour& colour) = 0;
  virtual void DrawSphere(const XQSphere& sphere, std::int32_t detail, const XQColour& colour) = 0;
  /// The edges of a box given by its eight corners.
  virtual void DrawBox(const XQVector3* corners, const XQColour& colour) = 0;
  virtual void DrawText(std::int32_t x, std::int32_t y, const XQColour& colour, const char* text,
                        float size) = 0;
  virtual void SetDebugFlags(std::uint32_t flags) = 0;
  virtual std::int32_t IsInitialised() const = 0;
  /// Builds the world, the cameras and the fade.
  virtual void Initialise() = 0;
  /// Takes down what `Initialise` built.
  virtual void Shutdown() = 0;
  virtual void SetScreenScale() = 0;
  virtual void CreateWorld() = 0;
  virtual void CreateCamera() = 0;
  virtual void CreateSecondCamera() = 0;
  virtual void DestroyWorld() = 0;
  virtual void DestroyCamera() = 0;
  virtual void DestroySecondCamera() = 0;
};
