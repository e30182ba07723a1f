#pragma once
// The extras screen's view of one piece of concept art.

#include "gui/ControlDef.h"
#include "gui/Movie.h"

/// A movie control that shows one concept-art picture large: a still keeps
/// its proportions, fitted into the control and centred; a movie (or a
/// picture without a size) fills the control. The fit is made again after
/// every "ChangeMovie" and whenever the control moves or is resized. Made
/// by the game's control factory. Main thread only.
class JOVConceptView : public Gui::Movie {
 public:
  explicit JOVConceptView(const Gui::ControlDef& definition) : Gui::Movie(definition) {}
  ~JOVConceptView() override;
  void Update(float seconds) override;
  void OnMovieChanged() override { m_bRefit = true; }

 private:
  bool m_bRefit = false;
};
