#pragma once
// The message that fills a save and load list.

#include <cstdint>

#include "gui/GString.h"
#include "gui/Messages.h"

class XQTexture;

/// One row of a save and load list (command 0) or the order to empty it
/// (command 1). The thumbnail is neither the message's nor the row's.
class MessageSaveLoad : public Gui::MessageOf<MessageSaveLoad> {
 public:
  MessageSaveLoad() = default;
  /// A message of `messageCommand` only (1: empty the list).
  explicit MessageSaveLoad(std::int32_t messageCommand) : command(messageCommand) {}
  /// A row to add.
  MessageSaveLoad(XQTexture* picture, const char16_t* rowTitle, const char16_t* rowDescription,
                  const char16_t* rowTime, std::int32_t rowId, double rowSortKey)
      : title(rowTitle),
        description(rowDescription),
        time(rowTime),
        id(rowId),
        sortKey(rowSortKey),
        thumbnail(picture) {}

  Gui::GString<char16_t> title;
  Gui::GString<char16_t> description;
  Gui::GString<char16_t> time;
  std::int32_t id = 0;
  double sortKey = 0.0;
  XQTexture* thumbnail = nullptr;
  std::int32_t command = 0;
};
