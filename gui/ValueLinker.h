#pragma once
// Reads the value links of the screen file and connects them.

#include "gui/GuiArray.h"
#include "gui/ValueInOutNameVal.h"

namespace Gui {

class ValueManager;

/// The link functions of the value bindings. Links are read once the screen
/// file's value texts are understood; until then they connect nothing.
class ValueLinker {
 public:
  /// The control's ValueOut links: each links the first output of that name
  /// to the input its Value names.
  static void ConnectOutputLinks(ValueManager& manager, const GString<char>& owner,
                                 const GuiArray<ValueInOutNameVal*>& links);
  /// The control's ValueIn links: each gives the first input of that name its
  /// Value (an output or a literal).
  static void ConnectInputLinks(ValueManager& manager, const GString<char>& owner,
                                const GuiArray<ValueInOutNameVal*>& links);
};

}  // namespace Gui
