/*
 * Keeps one process-wide set of per-frame values behind static accessors, with the three buffer
 * words as separate atomics and the rest in a single object. Cameras come in two layers, the
 * override hiding the default, and each is a counted node beside a plain pointer to its view. The
 * setters, the camera scope and Reset keep each pair in step.
 */
#include "engine/core/QyFrameState.h"

#include "engine/core/QyDefaultCameraScope.h"
#include "engine/core/QySgTransformNode.h"

namespace {

// The frame state besides the buffer indices.
struct FrameState {
  float frameDelta = 0.0f;
  QyRefArray queues[2];
  QySharedRenderState renderState;
  QyNodePtr overrideCamera;
  // Not counted: it stays valid because the node beside it is held and is the same object.
  const QyCameraView* overrideView = nullptr;
  QyNodePtr defaultCamera;
  const QyCameraView* defaultView = nullptr;
  QyNodePtr sceneState;
  std::uint32_t lightDrawField = 0;
  QyFrameDriver* driver = nullptr;
};

// Built on the first call, so code that runs during static initialization can already use it.
FrameState& State() {
  static FrameState state;
  return state;
}

}  // namespace

std::atomic<std::uint32_t> QyFrameState::ms_uiUpdateBuffer{0};
std::atomic<std::uint32_t> QyFrameState::ms_uiDrawBuffer{0};
std::atomic<std::uint32_t> QyFrameState::ms_uiSeparateDraw{0};

void QyFrameState::ResetFrameWords() {
  // Three separate exchanges, so another thread may see some words at 0 and others still at their
  // old value.
  ms_uiUpdateBuffer.exchange(0);
  ms_uiDrawBuffer.exchange(0);
  ms_uiSeparateDraw.exchange(0);
}

float QyFrameState::GetFrameDelta() {
  return State().frameDelta;
}

void QyFrameState::SetFrameDelta(float delta) {
  State().frameDelta = delta;
}

QyRefArray& QyFrameState::GetRenderQueue(std::uint32_t which) {
  return State().queues[which == QY_RENDER_QUEUE_SECOND ? 1 : 0];
}

QySharedRenderState& QyFrameState::GetRenderState() {
  return State().renderState;
}

QySgTransformNode* QyFrameState::GetCurrentCamera() {
  const FrameState& state = State();
  QyNodeBase* camera = state.overrideCamera ? state.overrideCamera.Get() : state.defaultCamera.Get();
  return static_cast<QySgTransformNode*>(camera);
}

const QyCameraView* QyFrameState::GetCurrentCameraView() {
  const FrameState& state = State();
  // The view follows the choice of node: an override camera set with a null view gives null, not
  // the default camera's view.
  return state.overrideCamera ? state.overrideView : (state.defaultCamera ? state.defaultView : nullptr);
}

void QyFrameState::SetOverrideCamera(QySgTransformNode* camera, const QyCameraView* view) {
  State().overrideCamera.Reset(camera);
  State().overrideView = camera ? view : nullptr;
}

void QyFrameState::SetDefaultCamera(QySgTransformNode* camera, const QyCameraView* view) {
  State().defaultCamera.Reset(camera);
  State().defaultView = camera ? view : nullptr;
}

QyNodeBase* QyFrameState::GetSceneState() {
  return State().sceneState.Get();
}

void QyFrameState::SetSceneState(QyNodeBase* sceneState) {
  State().sceneState.Reset(sceneState);
}

std::uint32_t QyFrameState::GetLightDrawField() {
  return State().lightDrawField;
}

void QyFrameState::SetLightDrawField(std::uint32_t value) {
  State().lightDrawField = value;
}

QyFrameDriver* QyFrameState::GetFrameDriver() {
  return State().driver;
}

void QyFrameState::SetFrameDriver(QyFrameDriver* driver) {
  State().driver = driver;
}

// The old node and view are copied before the body replaces them. Nested scopes must end in
// reverse order of creation, because each destructor puts back what its own constructor saw.
QyDefaultCameraScope::QyDefaultCameraScope(QySgTransformNode* camera, const QyCameraView* view)
    : m_pPrevious(State().defaultCamera), m_pPreviousView(State().defaultView) {
  QyFrameState::SetDefaultCamera(camera, view);
}

QyDefaultCameraScope::~QyDefaultCameraScope() {
  FrameState& state = State();
  state.defaultCamera = m_pPrevious;
  state.defaultView = m_pPrevious ? m_pPreviousView : nullptr;
}

// The light draw word and the frame driver keep their values here.
void QyFrameState::Reset() {
  FrameState& state = State();
  state.queues[0].ReleaseAll();
  state.queues[1].ReleaseAll();
  state.renderState = QySharedRenderState();
  state.overrideCamera.Release();
  state.overrideView = nullptr;
  state.defaultCamera.Release();
  state.defaultView = nullptr;
  state.sceneState.Release();
  state.frameDelta = 0.0f;
}
