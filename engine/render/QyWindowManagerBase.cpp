#include "engine/render/QyWindowManagerBase.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// The renderer's process-wide frame state besides the buffer indices.
struct FrameState {
  float frameDelta = 0.0f;
  QyRefArray queues[2];
  QySharedRenderState renderState;
  QyNodePtr overrideCamera;
  QyNodePtr defaultCamera;
  QyNodePtr sceneState;
  std::uint32_t defaultRenderStateFlags = 0;
  QyFrameStatistics statistics[2];
  std::uint32_t finishedStatistics = 0;
};

FrameState& State() {
  static FrameState state;
  return state;
}

}  // namespace

std::atomic<std::uint32_t> QyWindowManagerBase::ms_uiUpdateBuffer{0};
std::atomic<std::uint32_t> QyWindowManagerBase::ms_uiDrawBuffer{0};
std::atomic<std::uint32_t> QyWindowManagerBase::ms_uiSeparateDraw{0};

QyWindowManagerBase::QyWindowManagerBase() {
  SetPriority(QY_WINDOW_MANAGER_PRIORITY);
}

QyClassDesc* QyWindowManagerBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyWindowManagerBase::RegisterClass() {
  StaticClassDesc()->Register("QyWindowManagerBase", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'W', 'I', 'M')}, QyWindowManager::Find(), 428, 160,
                              new QyWindowManagerBase);
}

void QyWindowManagerBase::ResetFrameWords() {
  ms_uiUpdateBuffer.exchange(0);
  ms_uiDrawBuffer.exchange(0);
  ms_uiSeparateDraw.exchange(0);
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
  for (const char* name : {"QyDefaultWindow", "QyPreviewWindow"}) {
    auto* window = new QySgWindowNode;
    window->SetName(name);
    AppendSgNode(window);
  }
  return 1;
}

QySgWindowBaseNode* QyWindowManagerBase::FindWindow(const char* name) {
  const QyNodePtr found = FindSgByName(name);
  return dynamic_cast<QySgWindowBaseNode*>(found.Get());
}

void QyWindowManagerBase::RemoveSceneRootFromWindows(QySgNode* root) {
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->RemoveSceneRoot(root);
  }
}

void QyWindowManagerBase::Shutdown() {
  m_pCurrentWindow.Release();
  ResetFrameState();
  QyManagerBase::Shutdown();
}

void QyWindowManagerBase::Frame() {
  QyApp::UpdateManagers();
  if (QyClockManager* clock = QyClockManager::Find()) SetFrameDelta(clock->GetFrameDelta());
  QyApp::PostUpdateManagers();
  QyApp::DebugRenderManagers();
}

void QyWindowManagerBase::FlushRendering() {
  State().queues[QY_RENDER_QUEUE_MAIN].ReleaseAll();
  State().queues[QY_RENDER_QUEUE_SECOND].ReleaseAll();
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->ClearRenderLists();
  }
  if (QyROSManager* overlay = QyROSManager::Find()) {
    overlay->ClearWindowRenderLists();
    overlay->ClearPickedNodes();
  }
}

void QyWindowManagerBase::SetBufferIndices(std::uint32_t update, std::uint32_t draw) {
  ms_uiUpdateBuffer.store(update & 1, std::memory_order_release);
  ms_uiDrawBuffer.store(draw & 1, std::memory_order_release);
}

float QyWindowManagerBase::GetFrameDelta() {
  return State().frameDelta;
}

void QyWindowManagerBase::SetFrameDelta(float delta) {
  State().frameDelta = delta;
}

QyRefArray& QyWindowManagerBase::GetRenderQueue(std::uint32_t which) {
  return State().queues[which == QY_RENDER_QUEUE_SECOND ? 1 : 0];
}

QySharedRenderState& QyWindowManagerBase::GetRenderState() {
  return State().renderState;
}

QySgCameraNode* QyWindowManagerBase::GetCurrentCamera() {
  QyNodeBase* camera = State().overrideCamera ? State().overrideCamera.Get() : State().defaultCamera.Get();
  return static_cast<QySgCameraNode*>(camera);
}

void QyWindowManagerBase::SetOverrideCamera(QySgCameraNode* camera) {
  State().overrideCamera.Reset(camera);
}

void QyWindowManagerBase::SetDefaultCamera(QySgCameraNode* camera) {
  State().defaultCamera.Reset(camera);
}

QyNodeBase* QyWindowManagerBase::GetSceneState() {
  return State().sceneState.Get();
}

void QyWindowManagerBase::SetSceneState(QyNodeBase* sceneState) {
  State().sceneState.Reset(sceneState);
}

void QyWindowManagerBase::ResetFrameState() {
  FrameState& state = State();
  state.queues[0].ReleaseAll();
  state.queues[1].ReleaseAll();
  state.renderState = QySharedRenderState();
  state.overrideCamera.Release();
  state.defaultCamera.Release();
  state.sceneState.Release();
  state.frameDelta = 0.0f;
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
