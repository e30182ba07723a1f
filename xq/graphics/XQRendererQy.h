#pragma once
// The framework's renderer over the engine.

#include <cstdint>
#include <map>
#include <memory>

#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics2d/XQColour.h"

/// The renderer the platform creates during its start-up and deletes at its
/// end. Creating it builds the framework's global identity matrix and its
/// main camera. The game sets its clear colour and mode, advances it every
/// frame and brackets each drawn frame with its frame-begin, scene-end and
/// frame-end hooks; over the engine the hooks do nothing, and the clear
/// colour, mode and render states are only kept (the engine's windows draw).
/// The screen fade, the world and the debug drawing come with the binding.
/// Main thread only.
class XQRendererQy {
 public:
  XQRendererQy();
  virtual ~XQRendererQy() = default;
  XQRendererQy(const XQRendererQy&) = delete;
  XQRendererQy& operator=(const XQRendererQy&) = delete;

  /// Advances the renderer (its screen fade) by `seconds`.
  virtual void Update(float seconds);
  /// The hooks around a drawn frame, in the order frame begin, scene end,
  /// frame end.
  virtual void BeginFrame() {}
  virtual void EndScene() {}
  virtual void EndFrame() {}
  /// Copies the main camera's placement and field of view to the engine's
  /// camera.
  virtual void SyncCamera() {}

  virtual void SetClearColour(const XQColour& colour) { m_clearColour = colour; }
  const XQColour& GetClearColour() const { return m_clearColour; }
  virtual void SetMode(std::int32_t mode) { m_mode = mode; }
  std::int32_t GetMode() const { return m_mode; }
  /// A render state by number (0 until set).
  virtual std::int32_t GetRenderState(std::int32_t state) const;
  virtual void SetRenderState(std::int32_t state, std::int32_t value) { m_renderStates[state] = value; }

  /// The main camera (owned by the renderer).
  XQCameraQy* GetCamera() const { return m_camera.get(); }

 private:
  XQColour m_clearColour{127, 127, 127, 127};
  std::int32_t m_mode = 3;
  std::map<std::int32_t, std::int32_t> m_renderStates;
  std::unique_ptr<XQCameraQy> m_camera;
};
