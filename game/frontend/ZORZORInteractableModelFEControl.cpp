/*
 * Passes a scene node's render call on to the GUI root while an owner is set and active; once
 * Orphan has cleared the owner, Render does nothing.
 */
#include "game/frontend/ZORZORInteractableModelFEControl.h"

#include "game/frontend/ZORInteractableModelBase.h"
#include "gui/Gui.h"

ZORZORInteractableModelFEControl::ZORZORInteractableModelFEControl(Gui::Gui* gui,
                                                                   ZORInteractableModelBase* owner)
    : m_pGui(gui), m_pOwner(owner) {}

ZORZORInteractableModelFEControl::~ZORZORInteractableModelFEControl() = default;

void ZORZORInteractableModelFEControl::Render() {
  if (m_pGui && m_pOwner && m_pOwner->IsActive()) m_pGui->Render();
}
