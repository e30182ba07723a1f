#pragma once
// The message that offers one action to the action menu.

#include <cstdint>

#include "gui/GString.h"
#include "gui/Messages.h"

namespace Gui {

/// One action for the action menu: the name of its icon texture and the
/// action id. Connections of it are checked by its type record.
class MessageInteract : public MessageOf<MessageInteract> {
 public:
  MessageInteract() = default;
  MessageInteract(const char* textureName, std::int32_t actionId) : texture(textureName), value(actionId) {}

  GString<char> texture;
  std::int32_t value = 0;
};

}  // namespace Gui
