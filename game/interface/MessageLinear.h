#pragma once
// The message that fills a linear-menu control.

#include <cstdint>

#include "gui/GString.h"
#include "gui/Messages.h"

namespace Gui {

/// One change of a linear-menu control's items: kind 0 appends an item
/// named by the text, 1 removes every item and scrolls back to the start, 2
/// removes every item and keeps the scroll position.
class MessageLinear : public MessageOf<MessageLinear> {
 public:
  enum Kind : std::int32_t { KIND_ADD = 0, KIND_CLEAR_TO_START = 1, KIND_CLEAR = 2 };

  MessageLinear() { text.Reserve(16); }
  MessageLinear(std::int32_t messageKind, const char* name) : MessageLinear() {
    kind = messageKind;
    text.Assign(name ? name : "");
  }

  GString<char> text;
  std::int32_t kind = KIND_CLEAR_TO_START;
};

}  // namespace Gui
