/*
 * Drives one frame of the engine and owns the windows that the frame runs. Frame updates the
 * managers and scenes, lets each enabled window record, queues itself as the present job, waits
 * for the jobs and then swaps the two frame buffers; the job comes back in through ProcessJob.
 * Windows are held in two places: the manager's node list, which NewWindowNode fills and the
 * lookups and clean-ups walk, and m_aWindows, which Frame walks. PostInit puts the first two
 * windows in both. Statistics and the default render flags are process-wide and kept here, while
 * the other frame state is forwarded to QyFrameState.
 */
#include "engine/render/QyWindowManagerBase.h"

#include <thread>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyThreadWorkerProcessor.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyShadowManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// The renderer's own process-wide state; what nodes read is QyFrameState's.
struct FrameState {
  std::uint32_t defaultRenderStateFlags = 0;
  QyFrameStatistics statistics[2];
  std::uint32_t finishedStatistics = 0;
};

// Built on the first call, so code that runs during static initialisation can use it already.
FrameState& State() {
  static FrameState state;
  return state;
}

std::atomic<std::uint32_t> g_sceneOpen{0};

}  // namespace

void QySetSceneOpen(std::uint32_t open) {
  g_sceneOpen.store(open);
}

// Any non-zero value stored by QySetSceneOpen reads as open.
bool QyIsSceneOpen() {
  return g_sceneOpen.load() != 0;
}

QyWindowManagerBase::QyWindowManagerBase() {
  SetPriority(QY_WINDOW_MANAGER_PRIORITY);
  m_WindowPool.m_maxIdleFrames = POOL_IDLE_FRAMES;
  m_CameraPool.m_maxIdleFrames = POOL_IDLE_FRAMES;
}

QyWindowManagerBase::~QyWindowManagerBase() {
  m_WindowPool.DestroyAll();
  m_CameraPool.DestroyAll();
}

QY_DEFINE_CLASS(QyWindowManagerBase, QyManagerBase, "QWIM", 428, QyWindowManager::Find())

void QyWindowManagerBase::ResetFrameWords() {
  QyFrameState::ResetFrameWords();
}

int QyWindowManagerBase::Init() {
  SetName("QyWindowManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QySgWindowNode::StaticClassDesc());
  classes.Add(StaticClassDesc());
  return 1;
}

int QyWindowManagerBase::PostInit() {
  const int result = QyManagerBase::PostInit();
  // The default camera the two windows view: the scene's, or one of their own.
  QyNodePtr camera;
  if (QyCameraManager* cameras = QyCameraManager::Find()) camera = cameras->FindSgByName("QyDefaultCamera");
  if (!camera) {
    // Reached both without a camera manager and when it has no node of that name; the one new node
    // then serves both windows.
    camera.Reset(new QySgCameraNode);
    camera->SetName("QyDefaultCamera");
  }
  // Null when the node found by that name is not a camera; both windows are then given a null
  // camera.
  auto* cameraNode = dynamic_cast<QySgCameraNode*>(camera.Get());
  const char* names[2] = {"QyDefaultWindow", "QyPreviewWindow"};
  for (int i = 0; i < 2; ++i) {
    QyNodePtr window = NewWindowNode();
    auto* node = static_cast<QySgWindowBaseNode*>(window.Get());
    node->SetName(names[i]);
    node->SetCamera(cameraNode);
    node->SetClearColour(0x00A2A2A2u);
    std::uint32_t flags = node->GetBaseFlags() | QY_BASEFLAG_ACTIVERENDER | QY_BASEFLAG_ACTIVEUPDATE;
    // Bit 0 is the switch Frame tests before it runs a window. It starts set for the default
    // window and clear for the preview, whose bit Frame rewrites each time from the overlay's view
    // mode.
    flags = i == 0 ? (flags | 0x1u) : (flags & ~0x1u);
    node->SetBaseFlags(flags);
    // NewWindowNode has only registered the node with the manager; this puts it in the list that
    // Frame walks.
    AppendWindow(node);
    if (i == 0) {
      node->ReserveBuckets(200);
      m_pDefaultWindow = window;
    } else {
      m_pPreviewWindow = window;
    }
  }
  return result;
}

void QyWindowManagerBase::PreShutdown() {
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND).ReleaseAll();
  m_aWindows.Clear();
  m_pUpdateWindow.Release();
  m_pDrawWindow.Release();
  m_pCurrentTarget.Release();
  m_pOwnTarget.Release();
  for (QyNodePtr* window : {&m_pDefaultWindow, &m_pPreviewWindow}) {
    if (auto* node = dynamic_cast<QySgWindowBaseNode*>(window->Get())) {
      // The member handle still holds its reference here, so the node outlives its removal from
      // the manager's list until the Release below.
      node->ClearRenderLists();
      RemoveSgNode(node);
    }
    window->Release();
  }
  QyManagerBase::PreShutdown();
}

// Repeats PreShutdown's handle releases and adds what that leaves alone: the current window, the
// two pools and the frame state. The base shutdown comes last, after this class has let go of its
// nodes.
void QyWindowManagerBase::Shutdown() {
  m_pCurrentWindow.Release();
  m_pUpdateWindow.Release();
  m_pDrawWindow.Release();
  m_pCurrentTarget.Release();
  m_pOwnTarget.Release();
  m_aWindows.Clear();
  m_pDefaultWindow.Release();
  m_pPreviewWindow.Release();
  m_WindowPool.DestroyAll();
  m_CameraPool.DestroyAll();
  ResetFrameState();
  QyManagerBase::Shutdown();
}

// The order of steps matters: world matrices are refreshed after the scenes and physics have run,
// windows record after that, and the buffer indices swap only once the queued jobs are done. Each
// manager looked up here may be null, and its step is then skipped.
void QyWindowManagerBase::Frame() {
  QyClockManager* clock = QyClockManager::Find();
  const float t0 = clock ? clock->GetTime() : 0.0f;
  QyApp::UpdateManagers();
  // Set before the scene walk, so that nodes updated below read this frame's delta.
  if (clock) SetFrameDelta(clock->GetFrameDelta());
  QyApp* app = QyApp::Find();
  // Run state 4 widens the mask by one bit: 0x121 is QY_FRAME_UPDATE_MASK (0x101) plus 0x20.
  UpdateScenes(app && app->GetRunState() == 4 ? 0x121u : QY_FRAME_UPDATE_MASK);
  QyROSManager* overlay = QyROSManager::Find();
  // Mode 0 runs the preview window alone, mode 1 the preview together with the other windows, and
  // any other value the other windows alone. Without an overlay, 2 selects that last case.
  const std::int32_t mode = overlay ? overlay->GetViewMode() : 2;
  if (QySgWindowBaseNode* preview = GetPreviewWindow()) {
    const bool enabled = mode == 0 || mode == 1;
    std::uint32_t flags = preview->GetBaseFlags();
    preview->SetBaseFlags(enabled ? (flags | 0x1u) : (flags & ~0x1u));
    std::uint32_t word = preview->GetWindowFlags() | QY_WINDOWWORD_CLEAR_COLOUR;
    // Only mode 1, where the preview runs along with the other windows, drops the colour clear;
    // the bit is set again as soon as the mode changes.
    if (mode == 1) word &= ~QY_WINDOWWORD_CLEAR_COLOUR;
    preview->SetWindowFlags(word);
    if (enabled) {
      if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
        // UpdateScenes leaves the preview scene out, so it is walked here, and only while its
        // window is enabled.
        if (auto* scene = dynamic_cast<QySgNode*>(scenes->GetPreviewScene().Get()))
          scene->UpdateTree(QY_FRAME_UPDATE_MASK);
      }
    }
  }
  if (QyPhysicsManager* physics = QyPhysicsManager::Find()) physics->Update();
  QyRefArray& refresh = QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN);
  // The count is read again on each pass, so a node queued during the refresh is refreshed too,
  // before the queue is released.
  for (std::int32_t i = 0; i < refresh.GetCount(); ++i) {
    if (QyNodeBase* node = refresh[i]) node->UpdateWorldMatrix();
  }
  refresh.ReleaseAll();
  QyApp::PostUpdateManagers();
  QyApp::DebugRenderManagers();

  const bool drawable = IsDrawable();
  QyCameraManager* cameras = QyCameraManager::Find();
  QyShadowManager* shadows = QyShadowManager::Find();
  QyLightManager* lights = QyLightManager::Find();
  for (std::uint32_t i = 0; i < m_aWindows.GetCount(); ++i) {
    auto* window = dynamic_cast<QySgWindowBaseNode*>(m_aWindows[i].Get());
    if (!window) continue;
    // Set before the tests below, so even a window that is then skipped is current for a moment.
    SetCurrentUpdateWindow(window);
    const bool isPreview = window == GetPreviewWindow();
    const bool modeAllows = isPreview ? (mode == 0 || mode == 1) : mode != 0;
    if ((window->GetBaseFlags() & 0x1u) == 0 || !modeAllows || !drawable) continue;
    // The camera must be active and the previous window's lights cleared before casters are
    // selected and the window updates; this set-up is done anew for each window.
    if (cameras) cameras->SetActiveCamera(window->GetCamera());
    if (lights) lights->ClearActiveLights();
    if (shadows) shadows->SelectCasters();
    if ((window->GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE) != 0) window->Update();
    // The flags are read again after Update, so a window can switch its own rendering on or off
    // there for this same frame.
    if ((window->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0) window->Render();
    if (cameras) cameras->SetActiveCamera(nullptr);
  }
  // Held until the last window has recorded, and released even when nothing was drawable.
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND).ReleaseAll();
  if (drawable && overlay) overlay->Render();
  SetCurrentUpdateWindow(nullptr);
  QyThreadManager* threads = QyThreadManager::Find();
  QyThreadWorkerProcessor* processor = threads ? threads->GetProcessor(0) : nullptr;
  // Queued after the windows and the overlay have had their turn, so any job they put on this
  // processor was queued before the present.
  if (drawable && processor) processor->QueueJob(this, 0);
  if (clock) {
    // Read before the wait and the flush, so time spent in them is not counted. The value is added
    // to what that half already holds; nothing here clears it.
    GetFrameStatistics(GetUpdateBufferIndex()).frameTime += clock->GetTime() - t0;
  }
  if (threads) threads->WaitForJobs();
  if (processor) processor->Flush();
  QyResTexture::AdvanceFrameCounter();
  const std::uint32_t update = GetUpdateBufferIndex();
  // Update index 0 gives update 1 and draw 0, and index 1 gives update 0 and draw 1, so the buffer
  // just written is the one drawn next. Swapping before the wait would change the indices under
  // running jobs.
  SetBufferIndices(update == 0 ? 1 : 0, update == 0 ? 0 : 1);
}

void QyWindowManagerBase::ProcessJob(std::uint32_t /*argument*/) {
  if (QyWindowManager* manager = QyWindowManager::Find()) manager->Present();
  std::this_thread::yield();
  // One shader of the warm-up list is built after each present, so the
  // first frames that need them find them ready.
  if (QyShaderManager* shaders = QyShaderManager::Find()) shaders->WarmUpOne();
}

void QyWindowManagerBase::Update() {
  m_WindowPool.Recycle();
  m_CameraPool.Recycle();
  QyManagerBase::Update();
}

void QyWindowManagerBase::FlushRendering() {
  if (QyPrimManager* prims = QyPrimManager::Find()) prims->BeginWindow();
  if (QyThreadManager* threads = QyThreadManager::Find()) {
    // Each processor's queue is emptied, not only that of processor 0, where Frame puts its
    // present job.
    for (std::uint32_t i = 0; i < threads->GetProcessorCount(); ++i) {
      if (QyThreadWorkerProcessor* processor = threads->GetProcessor(i)) processor->ClearJobs();
    }
  }
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND).ReleaseAll();
  // Walks the manager's node list instead of m_aWindows, so windows that were never appended to
  // the frame are cleared too.
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->ClearRenderLists();
  }
  if (QyROSManager* overlay = QyROSManager::Find()) {
    overlay->ClearWindowRenderLists();
    overlay->ClearPickedNodes();
  }
  if (QyLightManager* lights = QyLightManager::Find()) lights->ResetFrameState();
  if (platform::GpuDevice* device = QyDeviceState::Get().GetDevice()) {
    if (device->IsCreated()) {
      platform::GpuGammaRamp ramp;
      for (std::uint32_t i = 0; i < 256; ++i) {
        // A straight line in steps of 255: entry 100 is 25500, and the last entry, 65025, still
        // fits 16 bits.
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(i * 255u);
      }
      device->SetGammaRamp(ramp, true);
    }
  }
}

QyNodePtr QyWindowManagerBase::NewWindowNode() {
  auto* window = new QySgWindowNode;
  // The handle takes its reference before the node is registered, and the caller receives that
  // same handle.
  QyNodePtr handle(window);
  AppendSgNode(window);
  return handle;
}

// Also null when the node of that name is not a window. The pointer carries no reference, since
// the local handle goes at the return; a caller that keeps it needs its own.
QySgWindowBaseNode* QyWindowManagerBase::FindWindow(const char* name) {
  const QyNodePtr found = FindSgByName(name);
  return dynamic_cast<QySgWindowBaseNode*>(found.Get());
}

void QyWindowManagerBase::UpdateWindowCameras() {
  QyCameraManager* cameras = QyCameraManager::Find();
  for (QySgNode* node = GetFirstSgNode(); node;) {
    // Keeps the node alive through its Update until its next pointer has been read.
    const QyNodePtr hold(node);
    if (auto* window = dynamic_cast<QySgWindowNode*>(node)) {
      // Every window becomes current, even one not active for update, and the last one stays
      // current after the walk.
      SetCurrentWindow(window);
      if (cameras) cameras->SetActiveCamera(window->GetCamera());
      if (window->GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE) window->Update();
      if (cameras) cameras->SetActiveCamera(nullptr);
    }
    node = node->GetNextNode();
  }
}

void QyWindowManagerBase::UpdateScenes(std::uint32_t mask) {
  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  if (!scenes) return;
  const QyNodeBase* preview = scenes->GetPreviewScene().Get();
  for (QySgNode* node = scenes->GetFirstSgNode(); node;) {
    const QyNodePtr hold(node);
    // The preview scene is compared by address; when there is none, the pointer is null and no
    // scene is left out. The handle above guards the step to the next node as in
    // UpdateWindowCameras.
    if (node != preview) node->UpdateTree(mask);
    node = node->GetNextNode();
  }
}

void QyWindowManagerBase::RemoveSceneRootFromWindows(QySgNode* scene) {
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->RemoveSceneRoot(scene);
  }
}

void QyWindowManagerBase::AppendWindow(QySgWindowBaseNode* window) {
  if (window) m_aWindows.Add(static_cast<QyNodeBase*>(window));
}

void QyWindowManagerBase::RemoveWindow(QySgWindowBaseNode* window) {
  if (window) m_aWindows.RemoveSwap(QyNodePtr(static_cast<QyNodeBase*>(window)));
}

// The unchecked cast holds because only PostInit stores into this member, and it stores a window
// node; the preview's getter relies on the same.
QySgWindowBaseNode* QyWindowManagerBase::GetDefaultWindow() const {
  return static_cast<QySgWindowBaseNode*>(m_pDefaultWindow.Get());
}

QySgWindowBaseNode* QyWindowManagerBase::GetPreviewWindow() const {
  return static_cast<QySgWindowBaseNode*>(m_pPreviewWindow.Get());
}

QySgWindowBaseNode* QyWindowManagerBase::GetCurrentUpdateWindow() const {
  return static_cast<QySgWindowBaseNode*>(m_pUpdateWindow.Get());
}

// Null clears it, as Frame does once its windows and the overlay are done.
void QyWindowManagerBase::SetCurrentUpdateWindow(QySgWindowBaseNode* window) {
  m_pUpdateWindow.Reset(window);
}

QySgWindowBaseNode* QyWindowManagerBase::GetCurrentDrawWindow() const {
  return static_cast<QySgWindowBaseNode*>(m_pDrawWindow.Get());
}

void QyWindowManagerBase::SetCurrentDrawWindow(QySgWindowBaseNode* window) {
  m_pDrawWindow.Reset(window);
}

// The cast is unchecked, so it relies on both camera slots of QyFrameState holding nothing but
// camera nodes, which the typed setters below ensure for their callers.
QySgCameraNode* QyWindowManagerBase::GetCurrentCamera() {
  return static_cast<QySgCameraNode*>(QyFrameState::GetCurrentCamera());
}

void QyWindowManagerBase::SetOverrideCamera(QySgCameraNode* camera) {
  QyFrameState::SetOverrideCamera(camera, camera);
}

void QyWindowManagerBase::SetDefaultCamera(QySgCameraNode* camera) {
  QyFrameState::SetDefaultCamera(camera, camera);
}

QySgWindowNode* QyWindowManagerBase::GetCurrentWindow() const {
  return static_cast<QySgWindowNode*>(m_pCurrentWindow.Get());
}

void QyWindowManagerBase::SetCurrentWindow(QySgWindowNode* window) {
  m_pCurrentWindow.Reset(window);
}

QyFrameStatistics& QyWindowManagerBase::GetFrameStatistics(std::uint32_t half) {
  return State().statistics[half == 1 ? 1 : 0];
}

std::uint32_t QyWindowManagerBase::GetFinishedStatisticsHalf() {
  return State().finishedStatistics;
}

void QyWindowManagerBase::SetFinishedStatisticsHalf(std::uint32_t half) {
  // Keeps the low bit, unlike GetFrameStatistics: 3 is stored as half 1 here, while
  // GetFrameStatistics(3) gives half 0.
  State().finishedStatistics = half & 1;
}

void QyWindowManagerBase::ClearFrameStatistics() {
  State().statistics[0] = QyFrameStatistics();
  State().statistics[1] = QyFrameStatistics();
}

std::uint32_t QyWindowManagerBase::GetDefaultRenderStateFlags() {
  return State().defaultRenderStateFlags;
}

void QyWindowManagerBase::SetDefaultRenderStateFlags(std::uint32_t flags) {
  State().defaultRenderStateFlags = flags;
}
