#pragma once

#include "gui/Layer.h"

// Small helpers the in-game screens share.
namespace ZORInterfaceHelpers {

// Shows or hides the layer at once, when it exists.
inline void ShowLayer(Gui::Layer* layer, bool shown) {
  if (layer) layer->SetVisible(shown);
}

}  // namespace ZORInterfaceHelpers
