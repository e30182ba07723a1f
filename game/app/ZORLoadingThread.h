#pragma once
// The loading screen and its drawing thread.

#include <atomic>
#include <cstdint>
#include <thread>

namespace platform {
class GpuDevice;
}  // namespace platform

/// The loading screen: a half-transparent black veil over the last picture
/// with the localized word for "loading" whose characters appear one after
/// another. The main thread draws it while it fades in or out (`Render`);
/// while the main thread is blocked loading, a thread of its own draws a
/// frame every 20 ms straight through the GPU device, under the device's
/// lock, and presents it (`Start` .. `Stop`).
///
/// States: 2 hidden, 0 shown (fading in or fully visible), 1 fading out; the
/// fade moves 2 per second. The text shows one more character every half
/// second and then fades out over half a second. Main thread only, except
/// for the drawing thread, whose only handshake is the stop word (0 run, 1
/// stop requested, 2 finished); the main thread does not draw, lay out,
/// activate or destroy the object until `Stop` has returned.
class ZORLoadingThread {
 public:
  enum State : std::int32_t { STATE_SHOWN = 0, STATE_FADING_OUT = 1, STATE_HIDDEN = 2 };
  /// Alpha of the characters shown: on the thread and on the main thread.
  static constexpr std::int32_t kThreadAlpha = 128;
  static constexpr std::int32_t kMainThreadAlpha = 150;
  /// Milliseconds between two frames of the thread.
  static constexpr int kThreadFrameMilliseconds = 20;

  ZORLoadingThread() = default;
  /// Stops a running thread first.
  virtual ~ZORLoadingThread();
  ZORLoadingThread(const ZORLoadingThread&) = delete;
  ZORLoadingThread& operator=(const ZORLoadingThread&) = delete;

  /// Lays the screen out for the current screen size: the text and its
  /// number of characters ("S_LOADING" translated).
  virtual void RebuildLayout();
  /// True: shown (fading in from 0 when it was hidden; the layout rebuilt
  /// when the screen size changed). False: a running thread is stopped and
  /// a shown screen starts fading out.
  void SetActive(bool active);
  /// Starts the drawing thread: nothing while hidden or while a thread
  /// exists. The device is prepared first (alpha blending and testing on,
  /// the earlier states kept) and put back when the thread cannot start.
  void Start();
  /// Stops the thread (nothing when none runs), waits for it and puts the
  /// device's states back.
  void Stop();
  /// The main thread's frame of `frameTime` seconds (`shown`: the
  /// application draws only the loading screen): nothing while hidden or
  /// while the thread runs; else the fade moves, the screen is drawn and the
  /// text animation advances.
  virtual void Render(bool shown, float frameTime);

  /// The alpha of character `index` of `count` with `shown` characters shown,
  /// at `phase` seconds into the current half second, before the fade; `m`
  /// is the alpha of a fully shown character.
  static std::int32_t CharacterAlpha(std::uint32_t index, std::uint32_t count, std::uint32_t shown,
                                     float phase, std::int32_t m);
  /// The veil's alpha at fade `fade`.
  static std::int32_t VeilAlpha(float fade);

  State GetState() const { return m_state; }
  float GetFade() const { return m_fade; }
  std::uint32_t GetCharacterCount() const { return m_characterCount; }
  std::uint32_t GetCharactersShown() const { return m_charactersShown; }
  float GetPhase() const { return m_phase; }
  bool IsThreadRunning() const { return m_bRunning; }
  /// The stop word (0 run, 1 stop requested, 2 finished).
  std::int32_t GetStopWord() const { return m_stopWord.load(); }
  /// The screen size the layout was built for, and how often it was built.
  std::uint32_t GetLayoutWidth() const { return m_layoutWidth; }
  std::uint32_t GetLayoutHeight() const { return m_layoutHeight; }
  std::uint32_t GetLayoutCount() const { return m_layoutCount; }
  /// Frames the thread drew since the last `Start`.
  std::uint32_t GetThreadFrames() const { return m_threadFrames.load(); }

  /// The shown flag and frame time of the last `Render`.
  bool WasDrawnShown() const { return m_bDrawnShown; }
  float GetLastFrameTime() const { return m_frameTime; }
  /// Whether the loading screen is up (shown or fading out).
  bool IsShown() const { return m_state != STATE_HIDDEN; }

 private:
  // The current screen size (the window manager's back buffer), or 0 x 0.
  static void ScreenSize(std::uint32_t& width, std::uint32_t& height);
  void RebuildLayoutIfResized();
  // Shows one more character each half second, then starts again.
  void AdvanceText(float seconds);
  void ThreadProc();
  void DrawThreadFrame(platform::GpuDevice& device, float step);
  void PrepareDevice(platform::GpuDevice& device);
  void RestoreDevice(platform::GpuDevice& device);

  State m_state = STATE_HIDDEN;
  float m_fade = 1.0f;
  float m_titleFactor = 1.0f;
  std::uint32_t m_characterCount = 0;
  std::uint32_t m_charactersShown = 0;
  float m_phase = 0.0f;
  bool m_bHasLayout = false;
  std::uint32_t m_layoutWidth = 0;
  std::uint32_t m_layoutHeight = 0;
  std::uint32_t m_layoutCount = 0;

  std::atomic<std::int32_t> m_stopWord{0};
  std::thread m_thread;
  bool m_bRunning = false;
  std::atomic<std::uint32_t> m_threadFrames{0};
  std::uint32_t m_savedAlphaBlend = 0;
  std::uint32_t m_savedAlphaTest = 0;

  bool m_bDrawnShown = false;
  float m_frameTime = 0.0f;
};
