/*
 * Adds the exit button and text keys to the behaviour of the interactable-model base. Show, open,
 * close and reset go through the base first, then the matching change is made to the exit layer. A
 * button message reaches OnExit, which calls Close; that only starts the fades, while Reset
 * deletes the model. m_exitShown holds the state last asked for, so it can be false while the
 * layer is still fading out.
 */
#include "game/frontend/ZORManuscript.h"

#include "game/frontend/ZORInteractableEntities.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"

namespace {

constexpr const char* kManuscriptOwner = "MANU";

}  // namespace

ZORManuscript::ZORManuscript(ZORLogic* logic, Gui::Gui* gui)
    : ZORInteractableModelBase(kScreenName, logic, gui) {
  UseLayers("MANU_Root_Layer", "MANU_Text_Layer", kManuscriptOwner, "Selection");
  m_pExitLayer = FindLayer("MANU_Exit_Layer", "m_pExitLayer");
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
  // Hidden at once instead of faded, because a reset leaves no closing phase to wait for.
  if (m_pExitLayer) m_pExitLayer->SetVisible(false);
  m_lastKey.clear();
  m_exitShown = false;
  DeleteModel();
}

void ZORManuscript::ShowText(const char* partName) {
  // A null name becomes the empty key, since assigning a null pointer to a std::string is
  // undefined.
  const char* key = partName ? partName : "";
  ShowTranslatedText(key);
  m_lastKey = key;
}

void ZORManuscript::Close() {
  ZORInteractableModelBase::Close();
  m_exitShown = false;
  if (m_pExitLayer) m_pExitLayer->Fade(false);
}

void ZORManuscript::Open() {
  ZORInteractableModelBase::Open();
  m_exitShown = true;
  if (m_pExitLayer) m_pExitLayer->Fade(true);
}
