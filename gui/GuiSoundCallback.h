#pragma once
// How the GUI asks for its sounds.

#include "gui/GString.h"

namespace Gui {

/// The GUI's sounds; every operation of this class does nothing, so a plain
/// instance is the silent default. The game installs its own.
class GuiSoundCallback {
 public:
  virtual ~GuiSoundCallback() = default;
  virtual void PlayHoverSound() {}
  virtual void PlayPressSound() {}
  virtual void PlaySound(const GString<char>& /*name*/) {}
  virtual void StopSound(const GString<char>& /*name*/) {}
};

}  // namespace Gui
