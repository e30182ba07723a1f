/*
 * Creates the two standing scenes, hands each to its window and takes them down again at shutdown.
 * `Init` only sets the manager's identity and class list; `PostInit` needs the frame windows to
 * exist already. The scenes are held by counted pointers here, and teardown is spread over
 * `PreShutdown`, `Shutdown` and the destructor.
 */
#include "engine/scene/QySceneGraphManager.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/scene/QyDefSceneHeader.h"
#include "engine/scene/QyDefSceneNode.h"
#include "engine/scene/QySgPreviewSceneNode.h"
#include "engine/scene/QySgSceneNode.h"

QySceneGraphManager* QySceneGraphManager::ms_pInstance = nullptr;

QySceneGraphManager::QySceneGraphManager() {
  if (!ms_pInstance) {
    ms_pInstance = this;
    QySceneLinks::ms_pCurrent = this;
  }
}

// Only the registered manager clears the two static pointers, so destroying a later one leaves
// `Find` and the scene links intact.
QySceneGraphManager::~QySceneGraphManager() {
  m_ptrPreviewScene.Release();
  m_ptrDefaultScene.Release();
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QySceneLinks::ms_pCurrent = nullptr;
  }
}

QY_DEFINE_MANAGER_CLASS(QySceneGraphManager, QyManagerBase, "QSCM", 528)

void QySceneGraphManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_SCENE_ICON, QY_SCENE_ICON);
  // One entry, creating a scene definition.
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add Scene", true, 1, 1, QyMakeTag("QSDN"), 0});
}

int QySceneGraphManager::Init() {
  SetName("QySceneGraphManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetPriority(-945);
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefSceneNode::StaticClassDesc());
  classes.Add(QySgSceneNode::StaticClassDesc());
  classes.Add(QyDefSceneHeader::StaticClassDesc());
  return 1;
}

QyNodePtr QySceneGraphManager::CreateScene() {
  auto* scene = new QySgSceneNode;
  AddSgNode(scene);
  return QyNodePtr(scene);
}

// Returns 0 at the first missing window and undoes nothing: without the default window, the
// default scene stays held and no preview scene is made.
int QySceneGraphManager::PostInit() {
  QyFrameWindows* windows = QyFrameWindows::Find();
  QY_ASSERT(windows != nullptr);
  if (!windows) return 0;

  const QyNodePtr scene = CreateScene();
  scene->SetName("QyDefaultScene");
  m_ptrDefaultScene = scene;
  const bool defaultWindow =
      windows->AddSceneRootToWindow("QyDefaultWindow", static_cast<QySgNode*>(scene.Get()));
  QY_ASSERT(defaultWindow);
  if (!defaultWindow) return 0;

  auto* preview = new QySgPreviewSceneNode;
  AddSgNode(preview);
  preview->SetName("QyPreviewScene");
  m_ptrPreviewScene.Reset(preview);
  const bool previewWindow = windows->AddSceneRootToWindow("QyPreviewWindow", preview);
  QY_ASSERT(previewWindow);
  if (!previewWindow) return 0;
  return 1;
}

// Looks the scenes up by name, not through the held pointers, so a scene set by `SetDefaultScene`
// under another name is not destroyed here. The local pointer keeps each node alive during its
// `Destroy`.
void QySceneGraphManager::PreShutdown() {
  for (const char* name : {"QyPreviewScene", "QyDefaultScene"}) {
    const QyNodePtr scene = FindSgByName(name);
    if (scene) static_cast<QySgNode*>(scene.Get())->Destroy(0);
  }
  QyManagerBase::PreShutdown();
}

// The preview scene's reference is not dropped here but in the destructor.
void QySceneGraphManager::Shutdown() {
  m_ptrDefaultScene.Release();
  GetRenderState().m_ptrCurrentScene.Release();
  QyManagerBase::Shutdown();
}

void QySceneGraphManager::SetDefaultScene(QySgNode* scene) {
  m_ptrDefaultScene.Reset(scene);
}

QySharedRenderState& QySceneGraphManager::GetRenderState() {
  return QyFrameState::GetRenderState();
}
