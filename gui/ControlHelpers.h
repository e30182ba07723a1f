#pragma once
// Small helpers the standard control types share.

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"

namespace Gui {

/// Clears `rect` and adds one texture per Data entry, in order, each found
/// (or loaded) by name; names that find nothing are left out.
void AddDataTextures(RenderRect& rect, const ControlDef& definition);
/// Whether the first texture of `rect` is a whole texture (animated and movie
/// textures count as whole; a piece of a composite sheet does not).
bool HasWholeFirstTexture(const RenderRect& rect);
/// The control's alpha, halved while it is disabled.
inline float DrawnAlpha(const Control& control) {
  return control.IsDisabled() ? control.GetAlpha() * 0.5f : control.GetAlpha();
}
/// A new signal named `name` owned by `control` and taken into its chain.
template <typename M>
Signal<M>* AddControlSignal(Control& control, const char* name) {
  Gui* gui = control.GetGui();
  auto* signal = new Signal<M>(gui ? &gui->GetEventManager() : nullptr, control.GetName(), name);
  control.AddSignal(signal);
  return signal;
}

}  // namespace Gui
