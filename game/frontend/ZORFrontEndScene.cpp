/*
 * Builds a window, a scene root and a GUI node once, then moves the screen between the game and
 * the front end by switching flags on nodes that stay in their managers. Show loads the workspace
 * if needed, hangs the GUI node behind the content, and remembers by name the level scenes it
 * disables. Hide releases the content and enables those scenes again; the constructor and
 * destructor both run it, so it has to work in any state. Engine managers are looked up at each
 * use, and a missing one just skips its step.
 */
#include "game/frontend/ZORFrontEndScene.h"

#include <cstring>
#include <memory>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyWorkspaceManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/frontend/ZORFrontEndSceneFEControl.h"
#include "game/frontend/ZORFrontEndSoundCallback.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kLevelPrefix = "QY_LEVEL";
// Has to equal the length of the prefix, since strncmp compares that many characters from the
// start of the name: "QY_LEVEL_paris" matches, "sets|QY_LEVEL_rome" does not.
constexpr std::size_t kLevelPrefixLength = 8;

// The tag of the node's definition ("NoTag" without one).
const char* TagOrNoTag(const QySgNode* node) {
  // The result is never null, so callers can hand it straight to strcmp.
  const QyDefNode* definition = node ? node->GetDefinition() : nullptr;
  const char* tag = definition ? definition->GetSecondName() : nullptr;
  return tag ? tag : "NoTag";
}

// The first runtime node of the manager whose definition has the tag.
QySgNode* FindTagged(const QyManagerBase* manager, const char* tag) {
  if (!manager) return nullptr;
  for (QySgNode* node = manager->GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (std::strcmp(TagOrNoTag(node), tag) == 0) return node;
  }
  return nullptr;
}

// The scene's full name ("NoName" without one).
std::string NameOf(const QySgNode* scene) {
  const char* name = scene->GetName();
  return name ? name : "NoName";
}

}  // namespace

ZORFrontEndScene::ZORFrontEndScene(Gui::Gui* gui) : m_pGui(gui) {
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    m_window = windows->NewWindowNode();
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(m_window.Get())) {
      // The whole screen, in the window's virtual units.
      window->SetPosition(0.0f, 0.0f);
      window->SetSize(1000.0f, 1000.0f);
      window->SetClearColour(0u);
      window->SetName("FESceneWindow");
      // Added to the flags the window already has, which stay set.
      window->SetWindowFlags(window->GetWindowFlags() | 0x10u | 0x1u);
      // The window leaves the active camera's aspect ratio alone.
      window->SetCameraAspectMode(0);
      windows->AppendWindow(window);
    }
  }
  if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    m_sceneRoot = scenes->CreateScene();
    if (QySgWindowBaseNode* window = GetWindow())
      window->AddSceneRoot(dynamic_cast<QySgNode*>(m_sceneRoot.Get()));
  }
  auto* guiNode = new ZORFrontEndSceneFEControl;
  m_guiNode.Reset(guiNode);
  guiNode->SetGui(gui);
  // Brings the flags into the hidden state. Neither a callback nor a workspace is set yet, so
  // those parts of Hide do nothing here.
  Hide();
}

// Hide runs while the window and root still exist, and it reaches the sound callback if one is
// set. The callback must therefore outlive the scene or be cleared with SetSoundCallback first.
ZORFrontEndScene::~ZORFrontEndScene() {
  if (m_guiNode) m_guiNode->Detach();
  Hide();
  m_disabledLevels.clear();
  m_guiNode.Release();
  if (QySgWindowBaseNode* window = GetWindow()) {
    // The window lets go of the root before either leaves its manager. The member pointers are
    // released last because these removals still use their nodes.
    window->RemoveSceneRoot(dynamic_cast<QySgNode*>(m_sceneRoot.Get()));
    if (QyWindowManager* windows = QyWindowManager::Find()) {
      windows->RemoveWindow(window);
      windows->RemoveSgNode(window);
    }
  }
  if (auto* root = dynamic_cast<QySgNode*>(m_sceneRoot.Get())) {
    if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) scenes->RemoveSgNode(root);
  }
  m_sceneRoot.Release();
  m_window.Release();
  m_content.DetachAndRelease();
  m_workspace.DetachAndRelease();
}

QySgWindowBaseNode* ZORFrontEndScene::GetWindow() const {
  return dynamic_cast<QySgWindowBaseNode*>(m_window.Get());
}

ZORFrontEndSceneFEControl* ZORFrontEndScene::GetGuiNode() const {
  return static_cast<ZORFrontEndSceneFEControl*>(m_guiNode.Get());
}

// Opens the file just to learn whether it exists and where it resolves to; the workspace manager
// then loads it by that path. A missing file returns quietly with m_workspace empty, so the next
// Show tries again.
void ZORFrontEndScene::Load() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return;
  file->SetPathAndName(kSceneFile);
  if (!file->Open(1)) return;
  const std::string path = file->GetResolvedPath() ? file->GetResolvedPath() : kSceneFile;
  file->Close();
  QyWorkspaceManager* workspaces = QyWorkspaceManager::Find();
  QyNodeBase* loaded = workspaces ? static_cast<QyNodeBase*>(workspaces->Load(path.c_str())) : nullptr;
  if (!loaded) {
    XQFatalError(__FILE__, __LINE__, "ZORFrontEndScene: Failed to load \"%s\".", path.c_str());
    return;
  }
  m_workspace.Reset(loaded);
  // Follows the workspace, with whose content the sounds come.
  if (m_pSoundCallback) m_pSoundCallback->LoadSounds();
  m_content.Release();
  auto* root = dynamic_cast<QySgNode*>(m_sceneRoot.Get());
  if (QySgNode* content = FindTagged(QyAreaManager::Find(), "fe_scene")) {
    m_content.Reset(content);
    // Takes the area out of its old parent before it is added to the scene root. The node itself
    // stays in use afterwards.
    content->Destroy(0);
    if (root) root->AddChild(content);
  }
  // The whole tag has to match, so "fe_scene_cameras" is passed over. If the first tagged node is
  // not a camera, the window keeps what it had.
  auto* camera = dynamic_cast<QySgCameraNode*>(FindTagged(QyCameraManager::Find(), "fe_scene_camera"));
  if (camera) {
    if (QySgWindowBaseNode* window = GetWindow()) window->SetCamera(camera);
  }
}

void ZORFrontEndScene::Show() {
  // When nothing could be loaded, the rest still runs and the menus are drawn without 3D content.
  if (!m_workspace) Load();
  auto* root = dynamic_cast<QySgNode*>(m_sceneRoot.Get());
  if (auto* guiNode = dynamic_cast<QySgNode*>(m_guiNode.Get())) {
    // Taken out and added again on each Show, so the node sits behind content loaded just now and
    // is not added twice.
    guiNode->Destroy(0);
    if (root) root->AddChild(guiNode);
  }
  // Undoes an earlier Show before the scan, so the list is built afresh. With paris disabled by
  // the first Show and rome enabled since, it becomes paris and rome, each once.
  RestoreLevelScenes();
  if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    for (QySgNode* scene = scenes->GetFirstSgNode(); scene; scene = scene->GetNextNode()) {
      const char* name = scene->GetName();
      if (!name || std::strncmp(name, kLevelPrefix, kLevelPrefixLength) != 0) continue;
      // A level that was already off is not remembered, so Hide leaves it off.
      if (!(scene->GetBaseFlags() & QY_BASEFLAG_ENABLED)) continue;
      scene->SetBaseFlags(scene->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
      m_disabledLevels.emplace_back(name);
    }
  }
  if (root) root->SetBaseFlags(root->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  if (QySgWindowBaseNode* window = GetWindow()) {
    window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    window->ClearRenderLists();
  }
  SetDefaultsRendering(false);
  TriggerAmbient("QySgAmBXLiteNode", false);
  TriggerAmbient("ambxFEScene", true);
}

// Can run twice or without a Show. The default window and scene are switched on regardless of how
// they were before.
void ZORFrontEndScene::Hide() {
  if (m_pSoundCallback) m_pSoundCallback->ReleaseSounds();
  if (m_workspace) {
    // The window drops the camera before the workspace it was loaded with is released.
    if (QySgWindowBaseNode* window = GetWindow()) window->SetCamera(nullptr);
    m_workspace.DetachAndRelease();
  }
  constexpr auto kEnabled = static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED);
  if (QySgWindowBaseNode* window = GetWindow()) window->SetBaseFlags(window->GetBaseFlags() & ~kEnabled);
  if (m_sceneRoot) m_sceneRoot->SetBaseFlags(m_sceneRoot->GetBaseFlags() & ~kEnabled);
  m_content.DetachAndRelease();
  SetDefaultsRendering(true);
  RestoreLevelScenes();
  TriggerAmbient("QySgAmBXLiteNode", true);
  TriggerAmbient("ambxFEScene", false);
}

// Remembering names instead of pointers means a level removed in the meantime is simply not found.
// An unnamed scene compares as "NoName", which cannot be in the list because its entries begin
// with the level prefix.
void ZORFrontEndScene::RestoreLevelScenes() {
  // Scenes are matched by their full names, as they were remembered.
  if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    for (QySgNode* scene = scenes->GetFirstSgNode(); scene; scene = scene->GetNextNode()) {
      const std::string name = NameOf(scene);
      for (const std::string& level : m_disabledLevels) {
        if (level == name) {
          scene->SetBaseFlags(scene->GetBaseFlags() | QY_BASEFLAG_ENABLED);
          break;
        }
      }
    }
  }
  m_disabledLevels.clear();
}

void ZORFrontEndScene::SetDefaultsRendering(bool rendering) {
  // A separate flag from the enabled one, so the defaults stop rendering but stay enabled.
  constexpr auto kActiveRender = static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER);
  QyWindowManager* windows = QyWindowManager::Find();
  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  QySgWindowBaseNode* window = windows ? windows->FindWindow("QyDefaultWindow") : nullptr;
  const QyNodePtr scene = scenes ? scenes->FindSgByName("QyDefaultScene") : QyNodePtr();
  if (window) window->ClearRenderLists();
  for (QyNodeBase* node : {static_cast<QyNodeBase*>(window), scene.Get()}) {
    if (!node) continue;
    node->SetBaseFlags(rendering ? (node->GetBaseFlags() | kActiveRender)
                                 : (node->GetBaseFlags() & ~kActiveRender));
  }
}

void ZORFrontEndScene::TriggerAmbient(const char* name, bool start) {
  QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find();
  const QyNodePtr node = ambient ? ambient->FindSgByName(name) : QyNodePtr();
  // An unknown name is ignored.
  if (!node) return;
  if (start) {
    node->Trigger();
  } else {
    node->StopTrigger();
  }
}
