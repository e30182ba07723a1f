#pragma once
// One straight strip of a hacking puzzle's laser beam.

#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"

/// A strip of a beam: the first Data texture, as wide as the texture and as
/// long as the control, hung from the top centre of its position and turned
/// about that point (the puzzle sets the rotation). Without Data it draws
/// nothing. Made by the game's control factory. Main thread only.
class ZORHackingBeamControl : public Gui::Control {
 public:
  explicit ZORHackingBeamControl(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  /// The picture, or null without Data.
  const Gui::RenderRect* GetPicture() const { return m_pPicture.get(); }

 private:
  std::unique_ptr<Gui::RenderRect> m_pPicture;
};
