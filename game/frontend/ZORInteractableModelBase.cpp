/*
 * Runs a screen that shows one model in two full-screen windows, each with its own scene root and
 * both sharing one camera. Show makes the control once, reuses or loads the model and ends in
 * Open. Close only starts a fade, so Update has to keep running to finish it. m_state follows
 * opening and closing, while m_active separately decides whether the screen comes back when it is
 * unhidden. Nodes, layers and model may all be absent, so steps test for null before using them.
 * UseLayers must run before the layers take part; until then the base fade reads 0.
 */
#include "game/frontend/ZORInteractableModelBase.h"

#include <cstdio>
#include <string>

#include "engine/core/QyFileManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/frontend/ZORZORInteractableModelFEControl.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr auto kEnabled = static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED);
// The screen's windows: a clear colour of transparent black; window flag
// bit 0 cleared and bit 0x10 set.
constexpr std::uint32_t kClearColour = 0x00000000u;
constexpr std::uint32_t kWindowFlagsCleared = 0x1u;
constexpr std::uint32_t kWindowFlagsSet = 0x10u;
// The whole screen, in the windows' virtual units.
constexpr float kScreenSize = 1000.0f;

// The caller's `held` keeps the new node from the first line on, so the raw pointer returned is
// valid only as long as that holder. If the node is not a window, null comes back and nothing is
// appended to the manager.
QySgWindowBaseNode* NewWindow(QyWindowManager& windows, const std::string& name, QyNodePtr& held) {
  held = windows.NewWindowNode();
  auto* window = dynamic_cast<QySgWindowBaseNode*>(held.Get());
  if (!window) return nullptr;
  window->SetName(name.c_str());
  window->SetPosition(0.0f, 0.0f);
  window->SetSize(kScreenSize, kScreenSize);
  window->SetClearColour(kClearColour);
  // The other flag bits survive: 0x3 becomes 0x2 after the clear and 0x12 after the set.
  window->SetWindowFlags((window->GetWindowFlags() & ~kWindowFlagsCleared) | kWindowFlagsSet);
  windows.AppendWindow(window);
  return window;
}

// Changes the enabled bit alone and leaves the other base flags as they were.
void SetEnabled(QyNodeBase* node, bool enabled) {
  if (node) node->SetBaseFlags(enabled ? node->GetBaseFlags() | kEnabled : node->GetBaseFlags() & ~kEnabled);
}

}  // namespace

ZORInteractableModelBase::ZORInteractableModelBase(const char* name, ZORLogic* logic, Gui::Gui* gui)
    : m_name(name ? name : ""), m_logic(logic), m_gui(gui) {
  CreateEngineNodes();
  // Puts the nodes' enabled bits in step with the closed state the members start in.
  EnableWindows(false);
}

void ZORInteractableModelBase::CreateEngineNodes() {
  QyWindowManager* windows = QyWindowManager::Find();
  if (!windows) return;
  char uiName[256];
  // A screen "Board" gets the UI window name "BoardUI"; snprintf keeps at most 255 characters plus
  // the terminator.
  std::snprintf(uiName, sizeof uiName, "%s%s", m_name.c_str(), "UI");
  QySgWindowBaseNode* modelWindow = NewWindow(*windows, m_name, m_ptrModelWindow);
  QySgWindowBaseNode* uiWindow = NewWindow(*windows, uiName, m_ptrUIWindow);
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    if (QySgCameraNode* camera = cameras->CreateCamera()) {
      m_ptrCamera.Reset(camera);
      camera->SetVertFov(kFieldOfView);
      camera->SetHorizFov(kFieldOfView);
      camera->SetAspectRatio(kAspectRatio);
      for (QySgWindowBaseNode* window : {modelWindow, uiWindow}) {
        if (window) window->SetCamera(camera);
      }
    }
  }
  if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    m_ptrModelRoot = scenes->CreateScene();
    m_ptrUIRoot = scenes->CreateScene();
    if (modelWindow) modelWindow->AddSceneRoot(GetModelSceneRoot());
    if (uiWindow) uiWindow->AddSceneRoot(GetUISceneRoot());
  }
}

ZORInteractableModelBase::~ZORInteractableModelBase() {
  EnableWindows(false);
  // The model was built with a pointer to this screen, so it goes first, while the camera and
  // scene roots still exist.
  m_model.reset();
  if (auto* control = GetControl()) {
    control->Orphan();
    control->Detach();
  }
  m_ptrControl.Release();
  QyWindowManager* windows = QyWindowManager::Find();
  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  const std::pair<QyNodePtr*, QyNodePtr*> pairs[] = {{&m_ptrModelWindow, &m_ptrModelRoot},
                                                     {&m_ptrUIWindow, &m_ptrUIRoot}};
  // Each root is taken off its window before either leaves its manager. The holders are released
  // last, which keeps the raw pointers valid through every removal above.
  for (const auto& [windowHeld, rootHeld] : pairs) {
    auto* window = dynamic_cast<QySgWindowBaseNode*>(windowHeld->Get());
    auto* root = dynamic_cast<QySgNode*>(rootHeld->Get());
    if (window && root) window->RemoveSceneRoot(root);
    if (window) {
      window->SetCamera(nullptr);
      if (windows) {
        windows->RemoveWindow(window);
        windows->RemoveSgNode(window);
      }
    }
    if (root && scenes) scenes->RemoveSgNode(root);
    rootHeld->Release();
    windowHeld->Release();
  }
  // Runs after both windows have dropped the camera, and before the release below, because
  // GetCamera reads that holder.
  if (auto* camera = GetCamera()) {
    if (QyCameraManager* cameras = QyCameraManager::Find()) cameras->RemoveSgNode(camera);
  }
  m_ptrCamera.Release();
}

// The request is recorded even when no nodes exist, so AreWindowsEnabled also answers without an
// engine.
void ZORInteractableModelBase::EnableWindows(bool enabled) {
  m_windowsEnabled = enabled;
  for (const QyNodePtr* node : {&m_ptrModelWindow, &m_ptrUIWindow, &m_ptrModelRoot, &m_ptrUIRoot})
    SetEnabled(node->Get(), enabled);
}

QySgWindowBaseNode* ZORInteractableModelBase::GetModelWindow() const {
  return dynamic_cast<QySgWindowBaseNode*>(m_ptrModelWindow.Get());
}

QySgWindowBaseNode* ZORInteractableModelBase::GetUIWindow() const {
  return dynamic_cast<QySgWindowBaseNode*>(m_ptrUIWindow.Get());
}

QySgCameraNode* ZORInteractableModelBase::GetCamera() const {
  return dynamic_cast<QySgCameraNode*>(m_ptrCamera.Get());
}

QySgNode* ZORInteractableModelBase::GetModelSceneRoot() const {
  return dynamic_cast<QySgNode*>(m_ptrModelRoot.Get());
}

QySgNode* ZORInteractableModelBase::GetUISceneRoot() const {
  return dynamic_cast<QySgNode*>(m_ptrUIRoot.Get());
}

ZORZORInteractableModelFEControl* ZORInteractableModelBase::GetControl() const {
  return dynamic_cast<ZORZORInteractableModelFEControl*>(m_ptrControl.Get());
}

ZORMouseController* ZORInteractableModelBase::GetMouseController() const {
  const ZORApplication* application = ZORApplication::Find();
  ZORInputController* controller = application ? application->GetInputController() : nullptr;
  return controller ? controller->GetMouseController() : nullptr;
}

ZORInputPolicy* ZORInteractableModelBase::GetInputPolicy() const {
  const ZORApplication* application = ZORApplication::Find();
  return application ? application->GetInputPolicy() : nullptr;
}

std::unique_ptr<ZORInteractableModel> ZORInteractableModelBase::CreateModel(const char* modelName,
                                                                            const char* folder) {
  if (QyFileManager::Find()) return ZORInteractableModel::Load(this, modelName, folder, m_framingMargin);
  // Without an engine (tools, tests) an empty model stands in.
  return std::make_unique<ZORInteractableModel>(this, modelName ? modelName : "", ZORInteractableModel::Box{},
                                                m_framingMargin);
}

void ZORInteractableModelBase::UseLayers(const char* uiLayer, const char* textLayer, const char* textOwner,
                                         const char* textValue) {
  // Made even without a GUI, with a null value manager, so ShowTranslatedText and GetText still
  // work there.
  m_pText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(
      m_gui ? &m_gui->GetValueManager() : nullptr, textOwner, textValue);
  m_pUILayer = FindLayer(uiLayer, "m_pUILayer");
  m_pTextLayer = FindLayer(textLayer, "m_pTextLayer");
}

Gui::Layer* ZORInteractableModelBase::FindLayer(const char* name, const char* assertion) const {
  if (!m_gui) return nullptr;
  Gui::Layer* layer = m_gui->FindLayer(name);
  if (!layer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
  // Tested again so that a missing layer is not dereferenced if the fatal report returns.
  if (layer) layer->SetVisible(false);
  return layer;
}

void ZORInteractableModelBase::ShowTranslatedText(const char* key) {
  Gui::GString<char16_t> text;
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) {
    strings->Translate(key, text);
  } else {
    // Each char becomes one UTF-16 unit with no decoding, so ASCII keys come through unchanged.
    // The key must not be null here, as std::string is built from it.
    const std::string narrow(key);
    const std::u16string wide(narrow.begin(), narrow.end());
    text.Assign(wide.c_str());
  }
  if (m_pText) m_pText->Set(text);
  if (m_pTextLayer) m_pTextLayer->Fade(true);
}

const Gui::GString<char16_t>& ZORInteractableModelBase::GetText() const {
  // Static because a reference is returned, which must outlive the call.
  static const Gui::GString<char16_t> kNone;
  return m_pText ? m_pText->GetValue() : kNone;
}

void ZORInteractableModelBase::ConnectLinks() {
  // Set even when there is no GUI or UI layer to connect.
  m_linksConnected = true;
  if (m_gui && m_pUILayer) m_gui->ConnectLinks(m_pUILayer);
}

void ZORInteractableModelBase::HideText() {
  if (m_pTextLayer) m_pTextLayer->Fade(false);
}

float ZORInteractableModelBase::GetFade() const {
  // The factor is about 1/255: alpha 128 gives roughly 0.502, and alpha 0 gives exactly 0, the
  // value Update waits for.
  return m_pUILayer ? m_pUILayer->GetAlpha() * 0.00392157f : 0.0f;
}

// Hides the layers at once instead of fading them. It leaves m_state and the windows alone; Update
// settles those before calling it.
void ZORInteractableModelBase::Reset() {
  if (m_model) m_model->ResetView();
  m_active = 0;
  if (m_pUILayer) m_pUILayer->SetVisible(false);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

void ZORInteractableModelBase::SetHidden(bool hide) {
  HideWindows(hide);
  if (m_pUILayer) m_pUILayer->SetEnabled(!hide);
}

void ZORInteractableModelBase::HideWindows(bool hide) {
  m_hidden = hide;
  // Unhiding an inactive screen also lands here, so lifting the hide never brings up a screen that
  // was not shown. m_active stays set while closing, so a screen hidden in mid-fade does return.
  if (hide || m_active == 0) {
    EnableWindows(false);
    return;
  }
  EnableWindows(true);
  if (!m_model) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pModel.IsValid()");
    return;
  }
  if (ZORMouseController* mouse = GetMouseController()) {
    if (m_model->WantsMouse()) {
      mouse->Enable();
    } else {
      mouse->Disable();
    }
  }
}

void ZORInteractableModelBase::Close() {
  if (m_model) m_model->SetPickable(false);
  // The windows stay enabled and m_active stays set, so the model remains visible during the fade.
  // Update clears both afterwards.
  m_state = kClosing;
  if (m_pUILayer) m_pUILayer->Fade(false);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

void ZORInteractableModelBase::Open() {
  if (m_model) {
    m_model->ResetView();
    m_model->SetPickable(true);
  }
  // Also cancels a close in progress, since Update acts only on kClosing.
  m_state = kOpen;
  EnableWindows(true);
  if (m_pUILayer) m_pUILayer->Fade(true);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

void ZORInteractableModelBase::Show(const char* modelName, const char* folder) {
  if (!m_ptrControl) {
    m_ptrControl.Reset(new ZORZORInteractableModelFEControl(m_gui, this));
    if (QySgNode* root = GetUISceneRoot()) root->AddChild(GetControl());
  }
  const char* name = modelName ? modelName : "";
  // Only the name is compared; the folder plays no part when the loaded model is reused.
  if (m_model && m_model->GetName() == name) {
    m_model->ResetView();
    m_model->ClearOpacity();
  } else {
    // The old model is let go before loading, so the two never exist side by side.
    m_model.reset();
    m_model = CreateModel(name, folder ? folder : "");
  }
  // Set here and not in Open, so calling Open alone leaves IsActive as it was.
  m_active = 1;
  Open();
}

void ZORInteractableModelBase::DeleteModel() {
  // Goes straight to closed from whatever state, so Update has no fade left to finish.
  m_state = kClosed;
  m_model.reset();
  m_active = 0;
}

void ZORInteractableModelBase::Update() {
  // GetFade is virtual, so a derived screen can supply its own fade. With the base version, alpha
  // 1 gives about 0.004 and still waits, while a screen without a UI layer finishes on the first
  // call after Close.
  if (m_state != kClosing || GetFade() > 0.0f) return;
  EnableWindows(false);
  m_state = kClosed;
  Reset();
}

void ZORInteractableModelBase::ResetSelection() {
  if (m_model) m_model->ClearSelected();
  // Called even when there was no model or nothing was selected, so overrides must accept repeated
  // calls.
  OnSelectionCleared();
}

void ZORInteractableModelBase::ZoomOut() {
  if (m_model) m_model->ReturnToDefaultView();
}

bool ZORInteractableModelBase::HasSelection() const {
  return m_model && m_model->IsSelected();
}

bool ZORInteractableModelBase::IsSelectedEntity(const char* name) const {
  // A null name is turned away before the comparison.
  return m_model && name && m_model->GetSelectedName() == name;
}

// Changes only the two state fields; windows, layers and model stay as they are. With no model
// loaded, a later HideWindows(false) on a shown screen reaches the model assertion.
void ZORInteractableModelBase::SetShown(bool shown) {
  m_state = shown ? kOpen : kClosed;
  m_active = shown ? 1 : 0;
}
