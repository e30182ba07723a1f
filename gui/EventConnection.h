#pragma once
// One signal-to-slot connection a screen file asks for between two owners.

#include "gui/GString.h"

namespace Gui {

/// The owner and name of a signal and of the slot it drives, made when the
/// GUI connects the screen's global events.
struct EventConnection {
  GString<char> signalOwner;
  GString<char> signalName;
  GString<char> slotOwner;
  GString<char> slotName;
};

}  // namespace Gui
