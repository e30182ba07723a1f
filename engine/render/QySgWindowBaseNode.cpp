/*
 * Records a window's scene into render buckets on the update side and draws them from a queued
 * job. The buckets are doubled: recording goes to the half named by the update buffer index,
 * drawing reads the half named by the draw buffer index. Render walks the scene roots, notes the
 * frame's clear colour, viewport and camera position, renders the sub-windows and then queues the
 * window itself, which comes back through ProcessJob. DrawRenderLists sets the layer order: shadow
 * passes first, then the picture in two groups with a screen grab between them. Pooled windows
 * drop their roots and camera once drawn.
 */
#include "engine/render/QySgWindowBaseNode.h"

#include <chrono>
#include <thread>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyDefaultCameraScope.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyThreadWorkerProcessor.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyShadowManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

std::uint32_t PackComponent(float value) {
  // Outside 0..1 (NaN included) is limited through the one conversion.
  std::int32_t byte = QyFloatToInt(static_cast<double>(value) * 255.0);
  // Limiting after the conversion keeps a component from spilling into its neighbours when the
  // colour is packed: 2.0 gives 510 and is cut to 255, and a negative value becomes 0.
  if (byte < 0) byte = 0;
  if (byte > 255) byte = 255;
  return static_cast<std::uint32_t>(byte);
}

float Clamp01(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // NaN too
  return value > 1.0f ? 1.0f : value;
}

}  // namespace

QySgWindowBaseNode::QySgWindowBaseNode() = default;

void QySgWindowBaseNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgNode::RegisterAttributes(attributes, menu);
  if (!attributes) return;
  // The whole word is saved under this one name. The single bits below are views of the same word
  // and are marked to stay out of collection.
  attributes->AddValue("m_uiFlags", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED),
                       &m_uiWindowWord);
  // The clear bits of the window word. "ClearColour" also names the colour
  // below, which takes the texts given under that name: its flag is shown
  // only.
  const std::uint32_t bit = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG, QY_ATTRFLAG_NOCOLLECT);
  attributes->AddValue("ClearColour", bit | QY_ATTRFLAG_READONLY, &m_uiWindowWord)->SetBitIndex(0);
  attributes->AddValue("ClearDepth", bit, &m_uiWindowWord)->SetBitIndex(1);
  attributes->AddValue("ClearStencil", bit, &m_uiWindowWord)->SetBitIndex(2);
  // The colour attribute treats the four floats as one QyfRGBA, so both must have the same size.
  static_assert(sizeof m_afClearColour == sizeof(QyfRGBA));
  // A change made through this attribute reaches only the floats. The packed colour follows when
  // Render packs it again.
  attributes->AddValue("ClearColour", QY_DATATYPE_FRGBA, m_afClearColour);
}

QySgWindowBaseNode::~QySgWindowBaseNode() {
  for (auto& frame : m_aBuckets) {
    for (QyRenderBucket& bucket : frame) bucket.Clear();
  }
}

// --- Scene roots ------------------------------------------------------------------

void QySgWindowBaseNode::AddSceneRoot(QySgNode* root) {
  if (root) m_aSceneRoots.Add(static_cast<QyNodeBase*>(root));
}

void QySgWindowBaseNode::RemoveSceneRoot(QySgNode* root) {
  if (!root) return;
  m_aSceneRoots.RemoveSwap(QyNodePtr(static_cast<QyNodeBase*>(root)));
}

void QySgWindowBaseNode::ClearSceneRoots() {
  m_aSceneRoots.Clear();
}

// --- View -------------------------------------------------------------------------

void QySgWindowBaseNode::SetClearColour(std::uint32_t colour) {
  // The packed form is alpha, red, green, blue from the top byte down, while the floats are
  // ordered red, green, blue, alpha. For example, 0x80FF0000 gives red 1, green and blue 0, and
  // alpha 128 / 255, about 0.5.
  m_uiClearColour = colour;
  m_afClearColour[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  m_afClearColour[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  m_afClearColour[2] = static_cast<float>(colour & 0xFF) / 255.0f;
  m_afClearColour[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
}

void QySgWindowBaseNode::SetClearColourFloat(float red, float green, float blue, float alpha) {
  m_afClearColour[0] = Clamp01(red);
  m_afClearColour[1] = Clamp01(green);
  m_afClearColour[2] = Clamp01(blue);
  m_afClearColour[3] = Clamp01(alpha);
  // Packed from the limited floats, so both forms of the colour describe the same values.
  m_uiClearColour = PackClearColour();
}

std::uint32_t QySgWindowBaseNode::PackClearColour() const {
  return (PackComponent(m_afClearColour[3]) << 24) | (PackComponent(m_afClearColour[0]) << 16) |
         (PackComponent(m_afClearColour[1]) << 8) | PackComponent(m_afClearColour[2]);
}

QySgCameraNode* QySgWindowBaseNode::GetCamera() const {
  return static_cast<QySgCameraNode*>(m_pCamera.Get());
}

void QySgWindowBaseNode::SetCamera(QySgCameraNode* camera) {
  m_pCamera.Reset(camera);
}

QySgCameraNode* QySgWindowBaseNode::GetVisibilityCamera() const {
  return static_cast<QySgCameraNode*>(m_pVisibilityCamera.Get());
}

void QySgWindowBaseNode::SetVisibilityCamera(QySgCameraNode* camera) {
  m_pVisibilityCamera.Reset(camera);
}

QySgCameraNode* QySgWindowBaseNode::GetClipCamera() const {
  return static_cast<QySgCameraNode*>(m_pClipCamera.Get());
}

void QySgWindowBaseNode::SetClipCamera(QySgCameraNode* camera) {
  m_pClipCamera.Reset(camera);
}

// --- Buckets ----------------------------------------------------------------------

std::uint32_t QySgWindowBaseNode::AddDeferredSection(std::uint32_t layer, const QyDeferredSection& section) {
  // A layer out of range is refused before the reference is taken, so a refused section leaves no
  // count behind. Callers must check for 0xFFFFFFFF before using the result as a position.
  if (layer >= LAYERS) return 0xFFFFFFFFu;
  if (section.m_pRenderNode) section.m_pRenderNode->AddRef();
  return m_aBuckets[QyFrameState::GetUpdateBufferIndex() & 1u][layer].Add(section);
}

void QySgWindowBaseNode::ReserveBuckets(std::uint32_t n) {
  // Both halves are reserved, because recording alternates between them.
  for (auto& frame : m_aBuckets) {
    for (std::uint32_t layer = 0; layer < LAYERS; ++layer) frame[layer].Reserve(n, layer == 1 || layer == 3);
  }
}

std::uint32_t QySgWindowBaseNode::PassCount() {
  QyShadowManager* shadows = QyShadowManager::Find();
  if (!shadows) return 0;
  // The limit is written back to the shadow manager, so its own count agrees with the passes this
  // window has marks for. Without a shadow manager there are no passes.
  if (shadows->m_uiMaxShadowCasters > PASSES) shadows->m_uiMaxShadowCasters = PASSES;
  return shadows->m_uiMaxShadowCasters;
}

void QySgWindowBaseNode::ClearFrameBuckets() {
  for (auto& frame : m_aBuckets) {
    for (QyRenderBucket& bucket : frame) bucket.Clear();
  }
}

void QySgWindowBaseNode::ClearRenderLists() {
  const std::uint32_t d = QyFrameState::GetDrawBufferIndex();
  // Goes down through nested sub-windows first. The list is emptied only after the loop, since the
  // loop is still walking it.
  for (QySgWindowBaseNode* sub : GetSubWindows(d)) {
    sub->ClearRenderLists();
    if ((sub->GetBaseFlags() & QY_BASEFLAG_POOLED) != 0) {
      sub->ClearSceneRoots();
      sub->SetCamera(nullptr);
    }
  }
  EmptySubWindows(d);
  ClearFrameBuckets();
  const std::uint32_t passes = PassCount();
  // A set mark makes the next draw run the pass even if its bucket is empty, so no shadow texture
  // keeps a picture from the lists cleared here.
  for (std::uint32_t i = 0; i < passes; ++i) m_auiPassMarks[i] = 1;
}

void QySgWindowBaseNode::DrawRenderLists() {
  const std::uint32_t d = QyFrameState::GetDrawBufferIndex() & 1u;
  auto draw = [&](std::uint32_t layer) {
    QyRenderBucket& bucket = m_aBuckets[d][layer];
    if (!bucket.IsEmpty()) DrawBucket(bucket);
  };
  QyShadowManager* shadows = QyShadowManager::Find();
  QyBlitManager* blits = QyBlitManager::Find();
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();

  // Render-to-texture passes; a pass that just became empty runs once more.
  const std::uint32_t passes = PassCount();
  for (std::uint32_t i = 0; i < passes; ++i) {
    // Taken before the pass is drawn, and kept as the mark for the next frame. A bucket filled in
    // frame 1 and empty afterwards runs in frames 1 and 2 and is skipped from frame 3 on.
    const std::uint32_t now = m_aBuckets[d][FIRST_PASS_LAYER + i].IsEmpty() ? 0 : 1;
    if (now == 1 || m_auiPassMarks[i] == 1) {
      // Without its shadow texture a pass draws nothing: its sections would
      // land in the window's own picture.
      if (!shadows || !shadows->BeginShadowTarget(i)) {
        // The sections are dropped here because the sweep over all layers at the end would
        // otherwise draw them into the main target.
        m_aBuckets[d][FIRST_PASS_LAYER + i].Clear();
        m_auiPassMarks[i] = now;
        continue;
      }
      draw(FIRST_PASS_LAYER + i);
      shadows->EndShadowTarget(i);
      if (shadows->m_uiShadowSmoothingPasses != 0 && blits && post) {
        QyNodeBase* texture = shadows->GetShadowTexture(i);
        auto* definition = dynamic_cast<QyDefTextureNode*>(texture);
        const std::uint32_t width = definition ? definition->GetWidth() : 0;
        // Smoothing works on a target a quarter as wide: a shadow texture 1024 wide uses one of
        // 256.
        QyNodeBase* quarter = post->GetTarget(4, width / 4, 0);
        // The pong pass blends the quarter target back by its own alpha,
        // which no draw writes (the colour write mask is red, green and
        // blue): set it to 255 first, so that the blend weight is the pass
        // colour's 32/255 rather than whatever the target held.
        blits->BlitToTarget(quarter, 8, 0xFFFFFFFFu);
        blits->PingPongPasses(texture, quarter, shadows->m_uiShadowSmoothingPasses);
      }
    }
    m_auiPassMarks[i] = now;
  }

  DrawStepped();

  // Layer 22 is drawn between two depth clears, so the depth it leaves behind cannot hide the
  // layers that follow.
  if (blits) blits->ClearDepthStencil();
  draw(22);
  if (blits) blits->ClearDepthStencil();
  // Layer 11 belongs to this first group although its number is higher: it has to be in the
  // picture before the screen grab.
  for (std::uint32_t layer : {0u, 1u, 2u, 3u, 4u, 5u, 11u}) draw(layer);

  // The screen grab, for effects that sample the picture drawn so far.
  if (post && blits && (GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) == 0) {
    QyWindowManager* manager = QyWindowManager::Find();
    QyNodeBase* target = post->GetTarget(7, 512, 0);
    auto* definition = dynamic_cast<QyDefTextureNode*>(target);
    auto* resource = definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
    // The copy is made only for the default window and only while the screen texture is in use, so
    // other windows do not overwrite it.
    if (target && resource && resource->IsScreenTextureInUse() && manager &&
        manager->GetDefaultWindow() == this) {
      blits->GrabScreen(target);
      blits->BlitToTarget(target, 8, 0xFFFFFFFFu);
    }
  }
  // These layers come after the grab, so they can sample it and do not appear in it themselves.
  for (std::uint32_t layer : {6u, 7u, 8u, 9u, 10u}) draw(layer);

  // The window goes back to its pool without holding on to the scene or camera it was lent for
  // this frame.
  if ((GetBaseFlags() & QY_BASEFLAG_POOLED) != 0) {
    ClearSceneRoots();
    SetCamera(nullptr);
  }
  m_uiBloomMark = 0;
  if ((GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0 && blits) blits->FillTarget(8, 0xFF000000u);
  EmptySubWindows(d);
  // Bits 7 and 8 last for one drawn frame and have to be set again for the next.
  m_uiWindowWord &= ~0x180u;
  // Whatever is left (passes beyond the active count, for one) is drawn into
  // the main target and emptied.
  for (std::uint32_t layer = 0; layer < LAYERS; ++layer) draw(layer);
}

// Shows the frame being built up, one section at a time with a pause after each. It is called with
// a scene open, so it ends that scene, gives every section a scene of its own and opens a new one
// at the end, leaving the caller in the state it started from. Outside debug mode, or with
// stepping off, it returns before touching the device.
void QySgWindowBaseNode::DrawStepped() {
  const QyROSManager* overlay = QyROSManager::Find();
  if (!overlay || overlay->GetDrawStepping() == 0 || !overlay->IsDebugMode()) return;
  const std::uint32_t d = QyFrameState::GetDrawBufferIndex() & 1u;
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (device) device->EndScene();
  for (std::uint32_t layer = 0; layer < LAYERS; ++layer) {
    QyRenderBucket& bucket = m_aBuckets[d][layer];
    for (std::uint32_t position = 0; position < bucket.GetCount(); ++position) {
      if (device) device->BeginScene();
      bucket.DrawAt(position);
      if (device) {
        device->EndScene();
        device->Present();
        device->Present();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(DRAW_STEP_PAUSE_MS));
    }
    bucket.MarkDrawn();
  }
  if (device) device->BeginScene();
}

// --- Recording ---------------------------------------------------------------------

void QySgWindowBaseNode::PreRender() {
  QyLightManager* lights = QyLightManager::Find();
  if (!lights) return;
  // A far distance of 0 or less means the window has no fog of its own. PostRender tests the same
  // field to decide whether to pop, so it must not change between the two calls.
  if (m_Fog.m_fFar > 0.0f) lights->PushFog(&m_Fog);
  lights->PushNodeLights(this);
}

void QySgWindowBaseNode::PostRender() {
  QyLightManager* lights = QyLightManager::Find();
  if (!lights) return;
  if (m_Fog.m_fFar > 0.0f && lights->GetFogStackSize() != 0) lights->PopFog();
  lights->PopNodeLights(this);
}

void QySgWindowBaseNode::Update() {
  QyCameraManager* cameras = QyCameraManager::Find();
  QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  // The manager's active camera is updated, not the window's own, so the caller has to make the
  // right one active first.
  if (!camera) return;
  if (m_uiCameraAspectMode == 1) {
    const QyWindowManager* windows = QyWindowManager::Find();
    float targetWidth = windows ? static_cast<float>(windows->GetRenderTargetWidth()) : 0.0f;
    float targetHeight = windows ? static_cast<float>(windows->GetRenderTargetHeight()) : 0.0f;
    // A window with its own render target is measured against that texture instead of the main
    // target.
    if (auto* target = dynamic_cast<QyDefTextureNode*>(GetRenderTarget())) {
      targetWidth = static_cast<float>(target->GetWidth());
      targetHeight = static_cast<float>(target->GetHeight());
    }
    const float width = GetWidth();
    const float height = GetHeight();
    if (width > 0.0f && height > 0.0f && targetWidth > 0.0f && targetHeight > 0.0f) {
      // The ratio is height over width. A viewport 1 by 1 on a target of 1280 by 720 gives 0.5625;
      // one 0.5 wide and 1 high gives 2 * 0.5625 = 1.125.
      const float aspect = (height / width) * (targetHeight / targetWidth);
      // Only a change marks the projection for rebuilding.
      if (aspect != camera->GetAspectRatio()) camera->SetAspectRatio(aspect);
    }
  }
  camera->Update();
  // A camera under a parent is left out, since its world matrix depends on the parent's.
  if (!camera->GetParent()) camera->UpdateWorldMatrix();
}

void QySgWindowBaseNode::Render() {
  const std::uint32_t u = QyFrameState::GetUpdateBufferIndex() & 1u;
  // Has to come before PreRender, which pushes this window's lights. Sub-windows clear the list
  // again in their own Render, so they run only after this window has recorded and popped its
  // lights.
  if (QyLightManager* lights = QyLightManager::Find()) lights->ClearActiveLights();
  PreRender();
  QyWindowManager* manager = QyWindowManager::Find();
  QyCameraManager* cameras = QyCameraManager::Find();
  QySgCameraNode* active = cameras ? cameras->GetActiveCamera() : nullptr;
  {
    QyRefArray& follow = QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND);
    for (std::int32_t i = 0; i < follow.GetCount(); ++i) {
      auto* node = dynamic_cast<QySgTransformNode*>(follow[i]);
      if (!node) continue;
      // Nodes with this flag move with the camera: they take its position but keep their own
      // rotation and scale. This happens before the scene roots are walked, so that the recorded
      // matrices already contain the move.
      if ((node->GetBaseFlags() & 0x10000000u) != 0 && active) {
        const QyMatrix44& world = active->GetWorldMatrix();
        QyMatrix44* local = node->GetLocalMatrixForWrite();
        local->m[3][0] = world.m[3][0];
        local->m[3][1] = world.m[3][1];
        local->m[3][2] = world.m[3][2];
        local->m[3][3] = 1.0f;
      }
      node->UpdateWorldMatrix();
    }
  }
  if (QyPrimManager* prims = QyPrimManager::Find()) prims->BeginWindow();
  QySgCameraNode* camera = GetCamera();
  if (!camera) return;
  // The scene graph reads the frame state's current camera while it records
  // (world-view matrices, view-volume tests, facing): for as long as this
  // window records, that is the camera manager's active camera, the one the
  // window manager made active for this window (the window's own camera
  // when there is no camera manager). Sub-windows hold their own in turn.
  QySgCameraNode* recording = active ? active : camera;
  const QyDefaultCameraScope recordingCamera(recording, recording);

  for (const QyNodePtr& root : m_aSceneRoots) {
    if (auto* node = dynamic_cast<QySgNode*>(root.Get())) node->RenderTree(0x281);
  }
  if (m_pSecondRoots) {
    for (const QyNodePtr& root : *m_pSecondRoots) {
      if (auto* node = dynamic_cast<QySgNode*>(root.Get())) node->RenderTree(0x281);
    }
  }
  // The window's fog and lights are popped before DrawContents, so whatever that records does not
  // see them.
  PostRender();
  DrawContents();
  if ((m_uiWindowWord & QY_WINDOWWORD_DEBUG_DRAW) != 0) QyApp::DebugRenderManagers();
  if (QyPrimManager* prims = QyPrimManager::Find()) prims->EndWindow();

  // One record per buffer: the values are copied so that later changes to the window do not reach
  // a frame already recorded.
  FrameRecord& record = m_aFrameRecords[u];
  // Packed from the floats, which picks up a colour changed through the attributes, where the
  // packed value is not touched.
  record.m_uiClearColour = PackClearColour();
  m_uiClearColour = record.m_uiClearColour;
  for (int i = 0; i < 4; ++i) record.m_afViewport[i] = m_afViewport[i];
  // This is the window's own camera, which may differ from the active one used for recording.
  const QyMatrix44& world = camera->GetWorldMatrix();
  record.m_vCameraPosition = QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);

  for (QySgWindowBaseNode* sub : GetSubWindows(u)) {
    // The window and camera are made current first because Update and Render of the sub-window
    // fetch the active camera from the manager. Afterwards no camera is active, so code after this
    // loop must use the one it already holds.
    if (manager) manager->SetCurrentUpdateWindow(sub);
    if (cameras) cameras->SetActiveCamera(sub->GetCamera());
    sub->Update();
    sub->Render();
    sub->SetClipCamera(nullptr);
    if (cameras) cameras->SetActiveCamera(nullptr);
  }

  if (QyThreadManager* threads = QyThreadManager::Find()) {
    // Sub-windows have queued themselves during their own Render by now, so their jobs stand ahead
    // of this one. Without a thread manager or processor nothing is queued.
    if (QyThreadWorkerProcessor* processor = threads->GetProcessor(0)) processor->QueueJob(this, 0);
  }
  SortBucketFrontToBack(u);
  SortBucketBackToFront(u);
}

void QySgWindowBaseNode::ProcessJob(std::uint32_t /*argument*/) {
  QyWindowManager* manager = QyWindowManager::Find();
  // Set only for the length of the job, so code called while drawing can ask the manager which
  // window it is working for.
  if (manager) manager->SetCurrentDrawWindow(this);
  BeginFrame();
  Draw();
  if (manager) manager->SetCurrentDrawWindow(nullptr);
}

void QySgWindowBaseNode::OnRelease() {
  // The buckets give up their storage here, not just their contents, and the window's references
  // go before the base class releases the node.
  for (auto& frame : m_aBuckets) {
    for (QyRenderBucket& bucket : frame) bucket.FreeStorage();
  }
  m_aSceneRoots.Clear();
  m_pCamera.Release();
  m_pClipCamera.Release();
  m_pVisibilityCamera.Release();
  m_pRenderTarget.Release();
  m_pFurther.Release();
  QySgNode::OnRelease();
}

bool QySgWindowBaseNode::ScreenToWorldRay(float x, float y, QyVector3& origin, QyVector3& direction) const {
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  // The active camera is preferred, with the window's own as the fallback. On false, origin and
  // direction are left unset.
  if (!camera) camera = GetCamera();
  if (!camera) return false;
  const float width = GetWidth();
  const float height = GetHeight();
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
  // before the divisions below.
  if (!(width > 0.0f) || !(height > 0.0f)) return false;
  // The point in -1..1 across the viewport, y downwards.
  const float ndcX = (1000.0f / width) * (x - GetX()) / 500.0f - 1.0f;
  // The 1000 and 500 reduce to 2 * (y - top) / height - 1. With top 0 and height 1, y 0.75 gives
  // 750 / 500 - 1 = 0.5, and the top edge gives -1.
  const float ndcY = (1000.0f / height) * (y - GetY()) / 500.0f - 1.0f;
  camera->GetRayFromNdc(ndcX, ndcY, origin, direction);
  return true;
}
