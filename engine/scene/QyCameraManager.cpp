/*
 * Sets up the debug and default cameras, chooses which camera is active and takes them all down
 * again. PostInit fills the debug and default slots, SetActiveCamera fills the active one, and
 * GetActiveCamera falls back on the debug slot. The default camera's audio listener may be lent to
 * the debug camera, so the same listener can hang from two cameras. Teardown therefore clears the
 * debug camera's pointer before the listener is deleted.
 */
#include "engine/scene/QyCameraManager.h"

#include "engine/audio/QyAudioCameraListener.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyDefCameraHeader.h"
#include "engine/scene/QyDefCameraNode.h"
#include "engine/scene/QySgCameraHeader.h"
#include "engine/scene/QySgCameraNode.h"

QyCameraManager* QyCameraManager::ms_pInstance = nullptr;

QyCameraManager::QyCameraManager() {
  SetPriority(QY_CAMERA_MANAGER_PRIORITY);
  SetName("QyCameraManager");
  // Later instances leave the pointer alone, and the destructor clears it only for the instance it
  // names.
  if (!ms_pInstance) ms_pInstance = this;
}

QyCameraManager::~QyCameraManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyCameraManager, QyManagerBase, "QCAM", 180)

void QyCameraManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyManagerBase::RegisterAttributes(attributes, menu);
  // One entry, creating a camera definition.
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add Camera", true, 1, 1, QyMakeTag("QCEN"), 0});
}

int QyCameraManager::Init() {
  SetName("QyCameraManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QySgCameraHeader::StaticClassDesc());
  classes.Add(QySgCameraNode::StaticClassDesc());
  classes.Add(QyDefCameraHeader::StaticClassDesc());
  classes.Add(QyDefCameraNode::StaticClassDesc());
  return 1;
}

QySgCameraNode* QyCameraManager::CreateCamera() {
  auto* camera = new QySgCameraNode;
  AppendSgNode(camera);
  return camera;
}

int QyCameraManager::PostInit() {
  QySgCameraNode* debug = CreateCamera();
  debug->SetName("QyDebugCamera");
  debug->SetAspectRatio(0.75f);
  debug->SetNearZ(0.1f);
  QyMatrix44* local = debug->GetLocalMatrixForWrite();
  local->m[3][0] = 0.0f;
  local->m[3][1] = 2.0f;
  local->m[3][2] = -5.0f;
  // Committed after the position is written, so that the saved matrix, to which the camera resets,
  // holds (0, 2, -5).
  debug->CommitBaseFlags();
  debug->CommitTransform();
  m_pDebugCamera.Reset(debug);

  QySgCameraNode* camera = CreateCamera();
  camera->CommitBaseFlags();
  camera->CommitTransform();
  camera->SetName("QyDefaultCamera");
  m_pDefaultCamera.Reset(camera);
  // Without an audio manager or a listener the camera is still complete. The link is set on both
  // sides.
  if (QyAudioManager* audio = QyAudioManager::Find()) {
    if (QyAudioCameraListener* listener = audio->CreateListener()) {
      listener->SetCamera(camera);
      camera->SetListener(listener);
    }
  }
  return 1;
}

void QyCameraManager::PreShutdown() {
  if (auto* debug = static_cast<QySgCameraNode*>(m_pDebugCamera.Get())) {
    // Dropped, not deleted: it may be the default camera's listener, which the next block deletes.
    debug->SetListener(nullptr);
    debug->Destroy(0);
  }
  if (auto* camera = static_cast<QySgCameraNode*>(m_pDefaultCamera.Get())) {
    delete camera->GetListener();
    camera->SetListener(nullptr);
    camera->Destroy(0);
  }
  // The slots are emptied last because the blocks above read them. A repeated call then finds no
  // camera and skips both.
  m_pActiveCamera.Release();
  m_pDebugCamera.Release();
  m_pDefaultCamera.Release();
  QyManagerBase::PreShutdown();
}

void QyCameraManager::DetachArea(QyNodeBase* area) {
  for (QyNodePtr* slot : {&m_pDebugCamera, &m_pDefaultCamera}) {
    auto* camera = static_cast<QySgCameraNode*>(slot->Get());
    // A camera without an area is skipped even when `area` is null.
    if (!camera || !camera->GetArea() || (area && camera->GetArea() != area)) continue;
    QySgNode* parent = camera->GetParent();
    // Given an area, a camera hanging from some other node inside it keeps its parent and loses
    // only its area.
    if (parent && (!area || parent == area)) camera->Destroy(0);
    camera->SetArea(nullptr);
  }
}

QySgCameraNode* QyCameraManager::GetActiveCamera() const {
  return static_cast<QySgCameraNode*>(m_pActiveCamera ? m_pActiveCamera.Get() : m_pDebugCamera.Get());
}

void QyCameraManager::SetActiveCamera(QySgCameraNode* camera) {
  if (camera && IsDebugCameraOn() && m_pDebugCamera &&
      (camera->GetBaseFlags() & QY_CAMERA_KEEP_WHEN_DEBUGGING) == 0) {
    auto* debug = static_cast<QySgCameraNode*>(m_pDebugCamera.Get());
    // When the debug camera itself is requested it keeps the listener it has.
    if (debug != camera) debug->SetListener(camera->GetListener());
    m_pActiveCamera = m_pDebugCamera;
    return;
  }
  // Null also ends here in debug mode, leaving the slot empty.
  m_pActiveCamera.Reset(camera);
}

void QyCameraManager::SetDebugCamera(QySgCameraNode* camera) {
  // A debug camera only borrows its listener: the one let go keeps none.
  if (auto* old = static_cast<QySgCameraNode*>(m_pDebugCamera.Get()); old && old != camera)
    old->SetListener(nullptr);
  m_pDebugCamera.Reset(camera);
}

void QyCameraManager::SetDefaultCamera(QySgCameraNode* camera) {
  m_pDefaultCamera.Reset(camera);
}

void QyCameraManager::Shutdown() {
  m_pActiveCamera.Release();
  // Goes through the setter, not a plain release, so that the borrowed listener is dropped first.
  SetDebugCamera(nullptr);
  m_pDefaultCamera.Release();
  QyManagerBase::Shutdown();
}
