#include "engine/render/QyWindowManagerBase.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// The renderer's own process-wide state; what nodes read is QyFrameState's.
struct FrameState {
  std::uint32_t defaultRenderStateFlags = 0;
  QyFrameStatistics statistics[2];
  std::uint32_t finishedStatistics = 0;
};

FrameState& State() {
  static FrameState state;
  return state;
}

}  // namespace

QyWindowManagerBase::QyWindowManagerBase() {
  SetPriority(QY_WINDOW_MANAGER_PRIORITY);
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
  UpdateScenes(QY_FRAME_UPDATE_MASK);
  QyApp::PostUpdateManagers();
  UpdateWindowCameras();
  QyApp::DebugRenderManagers();
}

void QyWindowManagerBase::UpdateScenes(std::uint32_t mask) {
  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  if (!scenes) return;
  const QyNodeBase* preview = scenes->GetPreviewScene().Get();
  for (QySgNode* node = scenes->GetFirstSgNode(); node;) {
    const QyNodePtr hold(node);
    if (node != preview) node->UpdateTree(mask);
    node = node->GetNextNode();
  }
}

void QyWindowManagerBase::UpdateWindowCameras() {
  QyCameraManager* cameras = QyCameraManager::Find();
  for (QySgNode* node = GetFirstSgNode(); node;) {
    const QyNodePtr hold(node);
    if (auto* window = dynamic_cast<QySgWindowNode*>(node)) {
      SetCurrentWindow(window);
      if (cameras) cameras->SetActiveCamera(window->GetCamera());
      if (window->GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE) window->Update();
      if (cameras) cameras->SetActiveCamera(nullptr);
    }
    node = node->GetNextNode();
  }
}

void QyWindowManagerBase::FlushRendering() {
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND).ReleaseAll();
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->ClearRenderLists();
  }
  if (QyROSManager* overlay = QyROSManager::Find()) {
    overlay->ClearWindowRenderLists();
    overlay->ClearPickedNodes();
  }
}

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
