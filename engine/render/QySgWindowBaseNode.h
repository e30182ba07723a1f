#pragma once
// The base of window nodes: a view with a camera, a viewport, a clear colour,
// the scene roots it draws and the buckets in which they record.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyNodePtrArray.h"
#include "engine/core/QySgNode.h"
#include "engine/core/Qy_TResourcePool.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/draw/QyRenderBucket.h"
#include "engine/scene/QyLightManager.h"

class QySgCameraNode;

/// The editor icon of window classes.
inline constexpr const char* QY_WINDOW_ICON = "Icons/QyWindowNode.bmp";

/// Base flags of window nodes.
enum : std::uint32_t {
  /// A render-to-texture window.
  QY_BASEFLAG_RENDER_TO_TEXTURE = 0x20000,
};

/// A window node: records its scene into 2 x 23 buckets (one set per frame
/// index) while the frame updates, and draws the other set in its draw job.
/// Main thread only.
class QySgWindowBaseNode : public QySgNode, public QyRecordingWindow {
 public:
  static constexpr std::uint32_t LAYERS = 23;
  static constexpr std::uint32_t PASSES = 10;
  /// Layer of the first render-to-texture pass.
  static constexpr std::uint32_t FIRST_PASS_LAYER = 12;

  /// What a frame of recording leaves for drawing.
  struct FrameRecord {
    QyVector3 m_vCameraPosition;
    float m_afViewport[4] = {0.0f, 0.0f, 1000.0f, 1000.0f};
    std::uint32_t m_uiClearColour = 0;
  };

  /// Growth step of the sub-window lists.
  static constexpr std::uint32_t SUB_WINDOW_GROWTH = 16;

  QySgWindowBaseNode();
  ~QySgWindowBaseNode() override;

  /// The scene-node attributes, then the window's own: "m_uiFlags" (the
  /// window word), "ClearColour", "ClearDepth" and "ClearStencil" (its bits
  /// 0-2; the bit-0 flag is shown only, since the colour below takes texts
  /// given under that name) and "ClearColour" (the float colour, packed
  /// within 0..255 each frame).
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;

  // --- Scene roots ----------------------------------------------------------

  /// Appends `root` to the scene roots; the list holds a reference until the
  /// root is removed, the window is released or a pooled window is reset.
  /// A null root is ignored.
  void AddSceneRoot(QySgNode* root);
  /// `AddSceneRoot`; true.
  bool AdoptSceneRoot(QySgNode* root) override {
    AddSceneRoot(root);
    return true;
  }
  /// Removes `root` (the last entry takes its place) and releases the
  /// list's reference; a node not in the list changes nothing.
  void RemoveSceneRoot(QySgNode* root);
  /// The scene roots, in the order they were added.
  const QyNodePtrArray& GetSceneRoots() const { return m_aSceneRoots; }
  /// Releases every scene root (a pooled window's root count becomes 0).
  void ClearSceneRoots();
  /// A second list of roots owned elsewhere (may be null).
  void SetSecondRoots(const QyNodePtrArray* roots) { m_pSecondRoots = roots; }

  // --- View -----------------------------------------------------------------

  /// The packed clear colour (ARGB).
  std::uint32_t GetClearColour() const { return m_uiClearColour; }
  /// Sets the packed colour and the four floats (component / 255).
  void SetClearColour(std::uint32_t colour);
  /// Sets the float colour (each component clamped to 0..1, NaN 0).
  void SetClearColourFloat(float red, float green, float blue, float alpha);
  const float* GetClearColourFloat() const { return m_afClearColour; }
  /// The float colour packed to ARGB (each component x 255, truncated).
  std::uint32_t PackClearColour() const;

  /// The camera the window draws through (counted), or null.
  QySgCameraNode* GetCamera() const;
  void SetCamera(QySgCameraNode* camera);
  QySgCameraNode* GetClipCamera() const;
  void SetClipCamera(QySgCameraNode* camera);
  /// The camera a render-to-texture pass names for visibility while the
  /// window draws (counted), or null: then the active camera decides.
  QySgCameraNode* GetVisibilityCamera() const;
  void SetVisibilityCamera(QySgCameraNode* camera);

  /// Viewport in virtual units.
  float GetX() const { return m_afViewport[0]; }
  float GetY() const { return m_afViewport[1]; }
  float GetWidth() const { return m_afViewport[2]; }
  float GetHeight() const { return m_afViewport[3]; }
  void SetPosition(float x, float y) {
    m_afViewport[0] = x;
    m_afViewport[1] = y;
  }
  void SetSize(float width, float height) {
    m_afViewport[2] = width;
    m_afViewport[3] = height;
  }

  /// The window's own fog (no range of its own while `FogFar` is not above
  /// 0); a planar reflector copies its fog into the window it borrows.
  const QyFogBlock& GetFog() const override { return m_Fog; }
  void SetFog(const QyFogBlock& fog) { m_Fog = fog; }

  /// The window word (`m_uiFlags`, 0x1F).
  std::uint32_t GetWindowFlags() const override { return m_uiWindowWord; }
  void SetWindowFlags(std::uint32_t flags) { m_uiWindowWord = flags; }
  std::uint32_t GetCameraAspectMode() const { return m_uiCameraAspectMode; }
  void SetCameraAspectMode(std::uint32_t mode) { m_uiCameraAspectMode = mode; }
  std::uint32_t GetBloomMark() const { return m_uiBloomMark; }
  void SetBloomMark(std::uint32_t mark) { m_uiBloomMark = mark; }
  std::uint32_t GetPassMark(std::uint32_t pass) const { return pass < PASSES ? m_auiPassMarks[pass] : 0; }

  /// The render-target texture (`QyDefRenderTargetTextureNode`) and cube face;
  /// none draws into the back buffer.
  QyNodeBase* GetRenderTarget() const { return m_pRenderTarget.Get(); }
  std::uint32_t GetCubeFace() const { return m_uiCubeFace; }
  void SetRenderTarget(QyNodeBase* texture, std::uint32_t face) {
    m_pRenderTarget.Reset(texture);
    m_uiCubeFace = face;
  }

  /// The frame record of frame index `frame`.
  const FrameRecord& GetFrameRecord(std::uint32_t frame) const { return m_aFrameRecords[frame & 1u]; }

  // --- Recording and drawing ------------------------------------------------

  /// Adds a reference to the section's render node, then copies the section
  /// into the bucket of `layer` (0..22; another layer records nothing and
  /// gives 0xFFFFFFFF) of the update frame index; the record's index.
  std::uint32_t AddDeferredSection(std::uint32_t layer, const QyDeferredSection& section) override;
  QyRenderBucket& GetBucket(std::uint32_t frame, std::uint32_t layer) {
    return m_aBuckets[frame & 1u][layer];
  }
  /// Reserves `n` records in each of the 46 buckets (with index arrays for
  /// layers 1 and 3).
  void ReserveBuckets(std::uint32_t n);
  /// Sorts layer 1 of `frame` front to back and layer 3 back to front.
  void SortBucketFrontToBack(std::uint32_t frame) { GetBucket(frame, 1).Sort(true); }
  void SortBucketBackToFront(std::uint32_t frame) { GetBucket(frame, 3).Sort(false); }
  /// Draws one bucket and empties it.
  void DrawBucket(QyRenderBucket& bucket) { bucket.Draw(); }
  /// Draws the buckets of the draw frame index in layer order.
  void DrawRenderLists();
  /// Pause after each stepped draw, in milliseconds.
  static constexpr std::uint32_t DRAW_STEP_PAUSE_MS = 100;
  /// Draw-call stepping (a debugging aid): while the overlay's draw-stepping
  /// value is set in debug mode, every section of the draw frame is drawn in
  /// a scene of its own and presented twice, with a pause after each; the
  /// layers are emptied. Nothing otherwise.
  void DrawStepped();
  /// Empties every bucket of both frames (references released, no
  /// after-draw operation), the sub-windows of the draw frame first; then
  /// every pass mark is set.
  virtual void ClearRenderLists();
  /// Empties the buckets of both frames without touching sub-windows.
  void ClearFrameBuckets();

  /// Appends a render-to-texture window (normally one borrowed from the
  /// window manager's pool) to the sub-windows of the frame being recorded;
  /// it is recorded right after this window and drawn by its own job. No
  /// reference is taken: the pool keeps it alive.
  void AddRenderTargetWindow(QySgWindowBaseNode* window) {
    if (window) GetSubWindows(QyFrameState::GetUpdateBufferIndex()).Add(window);
  }
  /// Sub-windows recorded under this window in frame `frame` (no references).
  QyArray<QySgWindowBaseNode*>& GetSubWindows(std::uint32_t frame) { return m_aSubWindows[frame & 1u]; }

  /// Records the window (camera-less windows record nothing).
  void Render() override;
  /// Readies the active camera for this window: in camera-aspect mode 1 its
  /// aspect ratio becomes (viewport height / width) x (target height /
  /// width), the target being the bound render target or the back buffer;
  /// then its update, and when it hangs in no tree, its world-matrix update
  /// as well. A viewport or target without area leaves the aspect alone.
  void Update() override;
  /// The draw job: BeginFrame and Draw with the window current.
  void ProcessJob(std::uint32_t argument) override;
  void OnRelease() override;
  /// Pushes the window's fog onto the light manager's fog stack when it has
  /// a range of its own, then the window's local lights.
  virtual void PreRender();
  /// Pops what `PreRender` pushed.
  virtual void PostRender();
  /// The window's own contents (overlay windows); empty here.
  virtual void DrawContents() {}
  /// Frame start on the device (render target, viewport, clear).
  virtual void BeginFrame() {}
  /// Draws the recorded frame.
  virtual void Draw() {}

  /// The world pick ray through the point (x, y) of the window, in virtual
  /// units, as the active camera (else the window's own camera) sees it:
  /// the point relative to the viewport, then the camera's
  /// `GetRayFromNdc`. A unit direction. False, with nothing written,
  /// without a camera or with a viewport without area.
  bool ScreenToWorldRay(float x, float y, QyVector3& origin, QyVector3& direction) const;

 protected:
  /// The limit of render-to-texture passes: the shadow manager's caster
  /// count, stored back as 10 when larger.
  static std::uint32_t PassCount();

 private:
  QyNodePtrArray m_aSceneRoots{16};
  const QyNodePtrArray* m_pSecondRoots = nullptr;
  QyNodePtr m_pCamera;
  QyNodePtr m_pClipCamera;
  QyNodePtr m_pVisibilityCamera;
  QyNodePtr m_pRenderTarget;
  QyNodePtr m_pFurther;
  std::uint32_t m_uiCubeFace = 0;
  QyFogBlock m_Fog;
  std::uint32_t m_uiWindowWord = 0x1F;
  std::uint32_t m_uiBloomMark = 0;
  std::uint32_t m_auiPassMarks[PASSES] = {};
  FrameRecord m_aFrameRecords[2];
  float m_afViewport[4] = {0.0f, 0.0f, 1000.0f, 1000.0f};
  std::uint32_t m_uiClearColour = 0;
  float m_afClearColour[4] = {};
  std::uint32_t m_uiCameraAspectMode = 1;
  /// Empties the sub-window list of `frame`; it grows from its first step
  /// again.
  void EmptySubWindows(std::uint32_t frame) {
    m_aSubWindows[frame & 1u] = QyArray<QySgWindowBaseNode*>(SUB_WINDOW_GROWTH);
  }

  QyArray<QySgWindowBaseNode*> m_aSubWindows[2] = {QyArray<QySgWindowBaseNode*>(SUB_WINDOW_GROWTH),
                                                   QyArray<QySgWindowBaseNode*>(SUB_WINDOW_GROWTH)};
  QyRenderBucket m_aBuckets[2][LAYERS];
};
