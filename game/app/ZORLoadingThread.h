#pragma once
// The loading screen and its drawing thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/common/QyVector3.h"
#include "platform/GpuDevice.h"

namespace Gui {
class Gui;
class GlyphList;
class GuiFont;
}  // namespace Gui
class XQTexture;

/// The loading screen: a half-transparent black veil over the last picture
/// with the localized word for "loading" (in the front end's font, 20 GUI
/// units from the lower right corner) whose
/// characters appear one after another. The main thread draws it while it fades in or out (`Render`);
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
  /// Render layer of the main thread's drawing.
  static constexpr std::uint32_t kRenderLayer = 9;

  /// The quad groups: the veil, the text (a quad per glyph) and the title
  /// picture, which is laid out but neither way draws it.
  enum Group : std::uint32_t { GROUP_VEIL = 0, GROUP_TEXT = 1, GROUP_TITLE = 2, GROUP_COUNT = 3 };
  /// A run of quads of the layout.
  struct QuadGroup {
    std::uint32_t firstVertex = 0;
    std::uint32_t triangleCount = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    /// The framework texture (not owned), or none.
    XQTexture* texture = nullptr;
  };
  /// A vertex of the thread's buffer: screen pixels, rhw 1, packed ARGB
  /// colour and one texture coordinate set.
  struct DeviceVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    std::uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
  };
  static_assert(sizeof(DeviceVertex) == 28);

  ZORLoadingThread() = default;
  /// Stops a running thread first.
  virtual ~ZORLoadingThread();
  ZORLoadingThread(const ZORLoadingThread&) = delete;
  ZORLoadingThread& operator=(const ZORLoadingThread&) = delete;

  /// Lays the screen out for the current screen size: the veil, the glyphs
  /// of "S_LOADING" translated (none without a GUI or a font) and the
  /// title picture of the GUI's "fe_title_text" control; 4 n + 8 vertices
  /// and 6 n + 12 indices for n glyphs, kept for the main thread and, when
  /// the device exists, in a vertex and an index buffer of the device.
  virtual void RebuildLayout();
  /// The GUI root the layout reads (not owned); null: the application's.
  void SetGui(Gui::Gui* gui) { m_pGui = gui; }
  /// The font the front end's menus write with (not owned; it lives as long
  /// as the GUI's screen) and its size value, of which the word takes a
  /// quarter; null: none. The front end hands it over as it starts. Without
  /// it the GUI's current screen's font is taken, and without either there
  /// is no text; no screen or layer is looked up by its name. Read at the
  /// next layout.
  void SetFrontEndFont(const Gui::GuiFont* font, float sizeValue) {
    m_pFrontEndFont = font;
    m_frontEndFontSize = sizeValue;
  }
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
  /// The layout: its groups, and the main thread's vertex arrays in the
  /// coordinates of the engine's 2D drawing (texture coordinates two a
  /// vertex), the indices and the thread's vertices in screen pixels.
  const QuadGroup& GetGroup(Group group) const { return m_groups[group]; }
  std::uint32_t GetVertexCount() const { return static_cast<std::uint32_t>(m_positions.size()); }
  std::uint32_t GetIndexCount() const { return static_cast<std::uint32_t>(m_indices.size()); }
  const std::vector<QyVector3>& GetPositions() const { return m_positions; }
  const std::vector<std::uint32_t>& GetColours() const { return m_colours; }
  const std::vector<float>& GetTexCoords() const { return m_texCoords; }
  const std::vector<std::uint16_t>& GetIndices() const { return m_indices; }
  const std::vector<DeviceVertex>& GetDeviceVertices() const { return m_deviceVertices; }

  /// Frames the thread drew since the last `Start`.
  std::uint32_t GetThreadFrames() const { return m_threadFrames.load(); }
  /// Blocks until the thread has drawn `count` frames since the last
  /// `Start`, for `limit` at the most; whether it had. Another thread than
  /// the drawing one (the thread signals each frame it draws).
  bool WaitForThreadFrames(std::uint32_t count, std::chrono::steady_clock::duration limit) const;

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
  // Lays the glyphs of the loading text out with the front end's font or
  // else the current screen's; none without a GUI or font.
  void BuildText(Gui::Gui* gui, Gui::GlyphList& glyphs) const;
  // Appends one quad to the group being built, in GUI or screen units, with
  // the scales to the device's pixels and to the 2D drawing's coordinates.
  struct Scales {
    float deviceX, deviceY, mainX, mainY;
  };
  void EmitQuad(QuadGroup& group, float left, float top, float width, float height, std::uint32_t colour,
                const float (&uv)[4], const Scales& scales);
  // Writes the alphas of one frame into `colours` (stride `stride` bytes
  // from the first vertex's colour) with `m` the alpha of a shown character.
  void WriteFrameAlphas(std::int32_t m, std::uint32_t* colours, std::size_t stride) const;
  // Draws the veil and the text through the debug manager.
  void DrawMainThread();
  // The thread's vertex and index buffers and vertex declaration, made and
  // let go under the device's lock (nothing before the device exists).
  void CreateDeviceObjects();
  void ReleaseDeviceObjects();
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
  Gui::Gui* m_pGui = nullptr;
  const Gui::GuiFont* m_pFrontEndFont = nullptr;
  float m_frontEndFontSize = 0.0f;
  QuadGroup m_groups[GROUP_COUNT];
  std::vector<QyVector3> m_positions;
  std::vector<std::uint32_t> m_colours;
  std::vector<float> m_texCoords;
  std::vector<std::uint16_t> m_indices;
  std::vector<DeviceVertex> m_deviceVertices;
  platform::GpuHandle m_vertexBuffer = 0;
  platform::GpuHandle m_indexBuffer = 0;
  platform::GpuHandle m_declaration = 0;

  std::atomic<std::int32_t> m_stopWord{0};
  std::thread m_thread;
  bool m_bRunning = false;
  std::atomic<std::uint32_t> m_threadFrames{0};
  // Signalled after each frame the thread draws, for those that wait for one.
  mutable std::mutex m_frameMutex;
  mutable std::condition_variable m_frameDrawn;
  std::uint32_t m_savedAlphaBlend = 0;
  std::uint32_t m_savedAlphaTest = 0;

  bool m_bDrawnShown = false;
  float m_frameTime = 0.0f;
};
