#pragma once
// One link of a screen file: a name and the value it is linked to.

#include "gui/GString.h"

namespace Gui {

/// A ValueOut, ValueIn, Slots or SignalsSent link: `Name` is the member's
/// name, `Value` the other end ("owner.name" or a literal).
struct ValueInOutNameVal {
  GString<char> Name;
  GString<char> Value;

  /// Splits the Value at its first full stop into the text before and after
  /// (either may be empty); false, with nothing written, without one.
  bool SplitValue(GString<char>& before, GString<char>& after) const {
    const std::int32_t stop = Value.Find('.');
    if (stop < 0) return false;
    Value.Mid(before, 0, static_cast<std::uint32_t>(stop));
    Value.Mid(after, static_cast<std::uint32_t>(stop) + 1, Value.Length());
    return true;
  }
};

}  // namespace Gui
