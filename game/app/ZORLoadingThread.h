#pragma once
// The loading screen and its drawing thread.

/// The loading screen. The main thread draws its overlay every frame; a
/// worker draws it while the main thread loads. So far it keeps whether it
/// is up and what it was last drawn with; the screen and its thread come
/// with it. Main
/// thread only.
class ZORLoadingThread {
 public:
  ZORLoadingThread() = default;
  virtual ~ZORLoadingThread() = default;
  ZORLoadingThread(const ZORLoadingThread&) = delete;
  ZORLoadingThread& operator=(const ZORLoadingThread&) = delete;

  /// Lays the screen out for the current window.
  virtual void RebuildLayout() {}
  /// Draws the overlay (`shown`: the loading screen is up) for a frame of
  /// `frameTime` seconds.
  virtual void Render(bool shown, float frameTime);
  /// Puts the loading screen up or takes it down.
  void SetShown(bool shown) { m_bShown = shown; }

  /// The shown flag and frame time of the last drawing.
  bool WasDrawnShown() const { return m_bDrawnShown; }
  float GetLastFrameTime() const { return m_frameTime; }
  /// Whether the loading screen is up.
  bool IsShown() const { return m_bShown; }

 private:
  bool m_bShown = false;
  float m_frameTime = 0.0f;
  bool m_bDrawnShown = false;
};
