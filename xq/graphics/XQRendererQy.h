#pragma once
// The framework's renderer over the engine.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/QyNodePtr.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQRenderer.h"
#include "xq/graphics/XQWorldRW.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/graphics2d/XQRectangle2D.h"
#include "xq/graphics2d/XQRectangle2DColourFader.h"

/// The renderer the platform creates during its start-up and deletes at its
/// end. It owns a world, a main and a second camera and a screen fade: a
/// full-screen rectangle whose colour a colour fader keeps current (the
/// engine's windows draw the scene; nothing here draws the rectangle). Each
/// frame the game advances it and it copies the main camera to the engine
/// camera. Its debug drawing goes to the engine's debug manager.
///
/// The clear colour, mode, screen-scale factors and render states are kept
/// and nothing else; the frame hooks and the world's operations do nothing
/// over the engine. The screen size is the engine's virtual screen,
/// truncated. Fatal assertions: "m_fadeController" (fade without its
/// objects; the call does nothing), "!m_fadeRectangle" and
/// "!m_fadeController" (fade made twice; the existing one stays), "m_xqWorld"
/// and "!IsInitialised()". Main thread only.
class XQRendererQy : public XQRenderer {
 public:
  /// Sets the fields, then `Initialise`.
  XQRendererQy();
  /// `Shutdown` when still initialised.
  ~XQRendererQy() override;

  /// Advances the fade by `seconds`.
  void Update(float seconds) override;
  void BeginFrame() override {}
  void EndScene() override {}
  void EndFrame() override {}
  /// While the main camera is valid: the engine camera takes the main
  /// camera frame's local transform as its world matrix and, for both
  /// fields of view, arctan(0.75 tan h) of the main camera's field of view h
  /// (60 degrees give 52.4), then updates itself.
  void SyncCamera() override;
  void BeginScene() override {}
  void FlushScene() override {}
  void Present() override {}
  /// Passed on while there is a world.
  void AddFrameToWorld(XQFrame* frame) override;
  void RemoveFrameFromWorld(XQFrame* frame) override;
  void AddCameraToWorld(XQCamera* camera) override;
  void RemoveCameraFromWorld(XQCamera* camera) override;
  XQCameraQy* GetCamera() const override { return m_camera.get(); }
  XQCameraQy* GetSecondCamera() const override { return m_secondCamera.get(); }
  void SetClearColour(const XQColour& colour) override { m_clearColour = colour; }
  void SetMode(std::int32_t mode) override { m_mode = mode; }
  void SetTextureStageState(std::int32_t /*stage*/, std::int32_t /*state*/, std::int32_t /*value*/) override {
  }
  /// Kept for `GetRenderState` (0 until set); the engine is not told.
  void SetRenderState(std::int32_t state, std::int32_t value) override { m_renderStates[state] = value; }
  void SetSamplerState(std::int32_t /*state*/, std::int32_t /*value*/) override {}
  std::int32_t GetRenderState(std::int32_t state) const override;
  /// Clamps `visibility` to [0, 1] and fades the rectangle from its present
  /// colour to black with alpha 255 − round(255 × visibility) over `seconds`
  /// (a negative time is a fatal error of the fader).
  void StartFade(float visibility, float seconds) override;
  std::int32_t GetFadeState() const override;
  void SetFadeStyle(std::int32_t /*style*/, std::int32_t /*layer*/) override {}
  /// (0, 0).
  void GetScreenCentre(std::int32_t& x, std::int32_t& y) const override;
  void DrawLine(const XQVector3& from, const XQVector3& to, const XQColour& colour) override;
  void DrawAxes(const XQVector3& centre, const XQMatrix4& orientation, float size,
                const XQColour& colour) override;
  /// A wire sphere of 16 segments per circle.
  void DrawSphere(const XQSphere& sphere, std::int32_t detail, const XQColour& colour) override;
  /// 16 lines along the corner path 0, 1, 3, 2, 0, 6, 7, 1, 3, 5, 4, 2, 4,
  /// 5, 7, 5, 4.
  void DrawBox(const XQVector3* corners, const XQColour& colour) override;
  void DrawText(std::int32_t /*x*/, std::int32_t /*y*/, const XQColour& /*colour*/, const char* /*text*/,
                float /*size*/) override {}
  void SetDebugFlags(std::uint32_t /*flags*/) override {}
  std::int32_t IsInitialised() const override { return m_initialised; }
  /// Screen scale, the framework's identity matrix, world, main camera,
  /// second camera and fade; initialised.
  void Initialise() override;
  /// While initialised: second camera, main camera, world and fade go;
  /// not initialised.
  void Shutdown() override;
  /// The screen scale becomes 1000/640 by 1000/480.
  void SetScreenScale() override;
  void CreateWorld() override;
  /// Makes the main camera; the renderer's engine camera becomes the engine
  /// camera manager's current camera.
  void CreateCamera() override;
  void CreateSecondCamera() override;
  void DestroyWorld() override { m_xqWorld.reset(); }
  void DestroyCamera() override { m_camera.reset(); }
  /// Hands the second camera to the world, then deletes it.
  void DestroySecondCamera() override;
  /// The full-screen fade rectangle and its fader (end colour transparent
  /// black); the scene is fully visible.
  virtual void CreateFade();
  virtual void DestroyFade();

  const XQColour& GetClearColour() const { return m_clearColour; }
  std::int32_t GetMode() const { return m_mode; }
  std::int32_t GetScreenWidth() const { return m_screenWidth; }
  std::int32_t GetScreenHeight() const { return m_screenHeight; }
  float GetScreenScaleX() const { return m_screenScaleX; }
  float GetScreenScaleY() const { return m_screenScaleY; }
  XQWorld* GetWorld() const { return m_xqWorld.get(); }
  XQRectangle2D* GetFadeRectangle() const { return m_fadeRectangle.get(); }
  XQRectangle2DColourFader* GetFadeController() const { return m_fadeController.get(); }
  /// The visibility the last fade aims at.
  float GetFadeAlpha() const { return m_fadeAlpha; }

 private:
  XQColour m_clearColour{127, 127, 127, 127};
  XQColour m_fadeColour = XQCOLOUR_OPAQUE_BLACK;
  std::int32_t m_mode = 3;
  std::int32_t m_screenWidth = 0;
  std::int32_t m_screenHeight = 0;
  float m_screenScaleX = 1.0f;
  float m_screenScaleY = 1.0f;
  std::int32_t m_screenCentreX = 0;
  std::int32_t m_screenCentreY = 0;
  QyNodePtr m_engineCamera;
  std::unique_ptr<XQWorldRW> m_xqWorld;
  std::unique_ptr<XQCameraQy> m_camera;
  std::unique_ptr<XQCameraQy> m_secondCamera;
  std::unique_ptr<XQRectangle2D> m_fadeRectangle;
  std::unique_ptr<XQRectangle2DColourFader> m_fadeController;
  float m_fadeAlpha = 1.0f;
  std::int32_t m_initialised = 0;
  std::map<std::int32_t, std::int32_t> m_renderStates;
};
