#pragma once
// The whole engine on the recording device, for the post effects: the main
// window open, every manager initialised.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestPlatform.h"

class QyDefRenderTargetTextureNode;
class QySgWindowBaseNode;

/// Opens the focused main window and runs every manager's Init (so the
/// effect manager has built its lightning material and the blit manager its
/// materials); shuts the managers down again at the end. `Started` says
/// whether it all came up.
class EffectsWorld {
 public:
  EffectsWorld();
  ~EffectsWorld();
  EffectsWorld(const EffectsWorld&) = delete;
  EffectsWorld& operator=(const EffectsWorld&) = delete;

  bool Started() const { return m_bStarted; }
  HeadlessEngine& Engine() { return m_engine; }
  TestGpuDevice& Gpu() { return m_engine.Platform().recordingGpu(); }
  /// The default window, made the current update and draw window.
  QySgWindowBaseNode* Window();
  /// The device texture of a texture definition; 0 without one.
  static platform::GpuHandle Handle(QyNodeBase* texture);
  /// The packed ARGB texel (x, y) of a render-target texture definition.
  std::uint32_t Texel(QyNodeBase* texture, std::uint32_t x, std::uint32_t y);
  /// Draws everything the current update window recorded: the window's
  /// buckets of this update frame are drawn by swapping the frame indices.
  void DrawRecorded();
  /// Applies a settings text as an engine settings file does (each entry to
  /// the manager or node its section names); the entries applied.
  static int ApplySettings(const char* text);
  /// Sets the window manager's windowed flag (0: full screen).
  static void SetWindowed(std::uint32_t windowed);

 private:
  HeadlessEngine m_engine;
  bool m_bStarted = false;
};
