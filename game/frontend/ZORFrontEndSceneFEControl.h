#pragma once
// The scene-graph node that draws the GUI inside the front end's window.

#include "engine/core/QySgNode.h"

namespace Gui {
class Gui;
}  // namespace Gui

/// Draws the whole GUI, then the loading screen over it (so that a loading
/// screen fading in covers the menus), when the front end's window renders
/// it: it hangs under the front end's scene root after the 3D content.
/// Main thread only.
class ZORFrontEndSceneFEControl : public QySgNode {
 public:
  ZORFrontEndSceneFEControl() = default;
  ~ZORFrontEndSceneFEControl() override;

  void SetGui(Gui::Gui* gui) { m_pGui = gui; }
  Gui::Gui* GetGui() const { return m_pGui; }

  void Render() override;
  /// Nothing to update.
  void Update() override {}

 private:
  Gui::Gui* m_pGui = nullptr;
};
