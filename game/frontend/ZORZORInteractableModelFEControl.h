#pragma once
// The scene-graph node that draws an interactable-model screen's GUI.

#include "engine/core/QySgNode.h"

namespace Gui {
class Gui;
}  // namespace Gui
class ZORInteractableModelBase;

/// Draws the GUI root inside the UI window of an interactable-model screen
/// (the city map, the manuscript), over the model, while that screen is
/// active. It hangs under the screen's UI scene root. Main thread only.
class ZORZORInteractableModelFEControl : public QySgNode {
 public:
  ZORZORInteractableModelFEControl(Gui::Gui* gui, ZORInteractableModelBase* owner);
  ~ZORZORInteractableModelFEControl() override;

  /// The GUI root, while the owner is active.
  void Render() override;
  /// Nothing to update.
  void Update() override {}

  Gui::Gui* GetGui() const { return m_pGui; }
  ZORInteractableModelBase* GetOwner() const { return m_pOwner; }
  /// The owner is going: the control draws nothing from now on.
  void Orphan() { m_pOwner = nullptr; }

 private:
  Gui::Gui* m_pGui;
  ZORInteractableModelBase* m_pOwner;
};
