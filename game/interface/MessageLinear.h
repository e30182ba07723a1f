#pragma once
// The message that carries a linear menu's items to its control.

#include <cstdint>

#include "gui/GString.h"
#include "gui/Messages.h"

namespace Gui {

/// One command for a linear-menu control: kind 0 appends an item named by
/// the text, kind 1 removes every item and scrolls back to the start, kind 2
/// removes every item and keeps the scroll position.
class MessageLinear : public MessageOf<MessageLinear> {
 public:
  MessageLinear() = default;
  MessageLinear(std::int32_t messageKind, const char* name) : text(name), kind(messageKind) {}

  GString<char> text;
  std::int32_t kind = 1;
};

}  // namespace Gui
