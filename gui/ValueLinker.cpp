#include "gui/ValueLinker.h"

namespace Gui {

void ValueLinker::ConnectOutputLinks(ValueManager& /*manager*/, const GString<char>& /*owner*/,
                                     const GuiArray<ValueInOutNameVal*>& /*links*/) {}

void ValueLinker::ConnectInputLinks(ValueManager& /*manager*/, const GString<char>& /*owner*/,
                                    const GuiArray<ValueInOutNameVal*>& /*links*/) {}

}  // namespace Gui
