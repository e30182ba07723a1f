#pragma once
// A progress bar that fills itself over a given time.

#include "gui/ControlDef.h"
#include "gui/Messages.h"
#include "gui/ProgressBar.h"

namespace Gui {

/// The front end's search bar: a progress bar whose command "StartRamp"
/// (a time in seconds) empties it and lets it fill to 1 over that time.
/// While its value is linked to an output the bar shows that output and a
/// ramp only sets the speed. Main thread only.
class SearchBar : public ProgressBar {
 public:
  explicit SearchBar(const ControlDef& definition);
  ~SearchBar() override;
  /// Speed 0, the command "StartRamp", then the progress bar's Init.
  void Init(const ControlDef& definition) override;
  /// Below 1 and not linked: the value grows by speed x `seconds`; then the
  /// progress bar's update.
  void Update(float seconds) override;

  /// Fill per second.
  float GetSpeed() const { return m_speed; }

 private:
  void OnStartRamp(MessageFloat& message);

  float m_speed = 0.0f;
};

}  // namespace Gui
