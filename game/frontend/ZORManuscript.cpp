#include "game/frontend/ZORManuscript.h"

#include "game/app/ZORLocalStringManager.h"
#include "game/frontend/ZORInteractableEntities.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kOwner = "MANU";

Gui::Layer* FoundLayer(Gui::Gui* gui, const char* name, const char* assertion) {
  Gui::Layer* layer = gui->FindLayer(name);
  if (!layer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
  if (layer) layer->SetVisible(false);
  return layer;
}

}  // namespace

ZORManuscript::ZORManuscript(ZORLogic* logic, Gui::Gui* gui)
    : ZORInteractableModelBase(kScreenName, logic, gui) {
  m_pText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(gui ? &gui->GetValueManager() : nullptr,
                                                                    kOwner, "Selection");
  if (gui) {
    m_pUILayer = FoundLayer(gui, "MANU_Root_Layer", "m_pUILayer");
    m_pTextLayer = FoundLayer(gui, "MANU_Text_Layer", "m_pTextLayer");
    m_pExitLayer = FoundLayer(gui, "MANU_Exit_Layer", "m_pExitLayer");
  }
  m_pExitSlot = std::make_unique<Gui::MessageSlot<ZORManuscript, Gui::MessageEmpty>>(
      gui ? &gui->GetEventManager() : nullptr, kScreenName, "Exit", this, &ZORManuscript::OnExit);
}

ZORManuscript::~ZORManuscript() = default;

void ZORManuscript::ShowManuscript(const char* modelName) {
  Show(modelName, kFolder);
}

void ZORManuscript::ShowExit(bool show) {
  m_exitShown = show;
  if (m_pExitLayer) m_pExitLayer->Fade(show);
}

void ZORManuscript::OnExit() {
  Close();
}

void ZORManuscript::ApplyPickFlags(QySgNode* entityRoot) {
  ZORInteractableEntities::ForEach(
      entityRoot, false, [](QySgEntityNode& entity) { ZORInteractableEntities::SetPickable(entity, true); });
}

void ZORManuscript::Reset() {
  ZORInteractableModelBase::Reset();
  if (m_pExitLayer) m_pExitLayer->SetVisible(false);
  if (m_pUILayer) m_pUILayer->SetVisible(false);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
  m_lastKey.clear();
  m_exitShown = false;
  DeleteModel();
}

void ZORManuscript::ConnectLinks() {
  SetLinksConnected();
  if (Gui::Gui* gui = GetGui(); gui && m_pUILayer) gui->ConnectLinks(m_pUILayer);
}

void ZORManuscript::ShowText(const char* partName) {
  const char* key = partName ? partName : "";
  Gui::GString<char16_t> text;
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) {
    strings->Translate(key, text);
  } else {
    const std::string narrow(key);
    const std::u16string wide(narrow.begin(), narrow.end());
    text.Assign(wide.c_str());
  }
  m_pText->Set(text);
  if (m_pTextLayer) m_pTextLayer->Fade(true);
  m_lastKey = key;
}

void ZORManuscript::HideText() {
  if (m_pTextLayer) m_pTextLayer->Fade(false);
}

void ZORManuscript::SetHidden(bool hide) {
  ZORInteractableModelBase::SetHidden(hide);
  if (m_pUILayer) m_pUILayer->SetEnabled(!hide);
}

float ZORManuscript::GetFade() const {
  return m_pUILayer ? m_pUILayer->GetAlpha() * 0.00392157f : 0.0f;
}

void ZORManuscript::Close() {
  ZORInteractableModelBase::Close();
  m_exitShown = false;
  if (m_pExitLayer) m_pExitLayer->Fade(false);
  if (m_pUILayer) m_pUILayer->Fade(false);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

void ZORManuscript::Open() {
  ZORInteractableModelBase::Open();
  m_exitShown = true;
  if (m_pExitLayer) m_pExitLayer->Fade(true);
  if (m_pUILayer) m_pUILayer->Fade(true);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

const Gui::GString<char16_t>& ZORManuscript::GetText() const {
  return m_pText->GetValue();
}
