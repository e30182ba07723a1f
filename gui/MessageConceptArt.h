#pragma once
// The message that fills the concept-art grid.

#include <cstdint>

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/Messages.h"

namespace Gui {

/// The concept-art picture names (not owned) and the page of the grid to
/// show; the grid control may correct the page in the message.
class MessageConceptArt : public MessageOf<MessageConceptArt> {
 public:
  MessageConceptArt() = default;
  MessageConceptArt(const GuiArray<GString<char>>* artNames, std::int32_t artPage)
      : names(artNames), page(artPage) {}
  const GuiArray<GString<char>>* names = nullptr;
  std::int32_t page = 0;
};

}  // namespace Gui
