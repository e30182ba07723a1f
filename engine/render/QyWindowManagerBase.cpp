#include "engine/render/QyWindowManagerBase.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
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

void QyWindowManagerBase::Shutdown() {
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
