#include "game/frontend/ZORInteractableModelBase.h"

#include "game/app/ZORApplication.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "xq/util/XQFatalError.h"

ZORInteractableModelBase::ZORInteractableModelBase(const char* name, ZORLogic* logic, Gui::Gui* gui)
    : m_name(name ? name : ""), m_logic(logic), m_gui(gui) {}

ZORInteractableModelBase::~ZORInteractableModelBase() {
  EnableWindows(false);
  m_model.reset();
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
                                                                            const char* /*folder*/) {
  // The bare screen has no engine model: an empty one stands in.
  return std::make_unique<ZORInteractableModel>(this, modelName ? modelName : "", ZORInteractableModel::Box{},
                                                m_framingMargin);
}

void ZORInteractableModelBase::Reset() {
  if (m_model) m_model->ResetView();
  m_active = 0;
}

void ZORInteractableModelBase::SetHidden(bool hide) {
  m_hidden = hide;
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
  m_state = kClosing;
}

void ZORInteractableModelBase::Open() {
  if (m_model) {
    m_model->ResetView();
    m_model->SetPickable(true);
  }
  m_state = kOpen;
  EnableWindows(true);
}

void ZORInteractableModelBase::Show(const char* modelName, const char* folder) {
  const char* name = modelName ? modelName : "";
  if (m_model && m_model->GetName() == name) {
    m_model->ResetView();
    m_model->ClearOpacity();
  } else {
    m_model.reset();
    m_model = CreateModel(name, folder ? folder : "");
  }
  m_active = 1;
  Open();
}

void ZORInteractableModelBase::DeleteModel() {
  m_state = kClosed;
  m_model.reset();
  m_active = 0;
}

void ZORInteractableModelBase::Update() {
  if (m_state != kClosing || GetFade() > 0.0f) return;
  EnableWindows(false);
  m_state = kClosed;
  Reset();
}

void ZORInteractableModelBase::ResetSelection() {
  if (m_model) m_model->ClearSelected();
  OnSelectionCleared();
}

void ZORInteractableModelBase::ZoomOut() {
  if (m_model) m_model->ReturnToDefaultView();
}

bool ZORInteractableModelBase::HasSelection() const {
  return m_model && m_model->IsSelected();
}

bool ZORInteractableModelBase::IsSelectedEntity(const char* name) const {
  return m_model && name && m_model->GetSelectedName() == name;
}

void ZORInteractableModelBase::SetShown(bool shown) {
  m_state = shown ? kOpen : kClosed;
  m_active = shown ? 1 : 0;
}
