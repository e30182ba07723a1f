#pragma once
// The GUI library's message types: what a signal hands its slots. Each type
// has its type record, built on first use; every record's parent is
// MessageBase's.

#include <cstdint>

#include "gui/GString.h"
#include "gui/Vector2.h"
#include "gui/WantsRTTInfo.h"

namespace Gui {

/// The root of the message types.
class MessageBase : public WantsRTTInfo {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(nullptr);
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }
};

/// Defines the type record of a message class deriving from MessageBase.
template <typename Derived>
class MessageOf : public MessageBase {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(&MessageBase::StaticRTTInfo());
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }
};

/// No payload.
class MessageEmpty : public MessageOf<MessageEmpty> {};

class MessageBool : public MessageOf<MessageBool> {
 public:
  MessageBool() = default;
  explicit MessageBool(bool v) : value(v) {}
  bool value = false;
};

class MessageInt : public MessageOf<MessageInt> {
 public:
  MessageInt() = default;
  explicit MessageInt(std::int32_t v) : value(v) {}
  std::int32_t value = 0;
};

class MessageFloat : public MessageOf<MessageFloat> {
 public:
  MessageFloat() = default;
  explicit MessageFloat(float v) : value(v) {}
  float value = 0.0f;
};

/// A narrow (UTF-8) text.
class MessageString : public MessageOf<MessageString> {
 public:
  MessageString() = default;
  explicit MessageString(const char* text) : value(text) {}
  GString<char> value;
};

/// A wide (UTF-16) text.
class MessageText : public MessageOf<MessageText> {
 public:
  MessageText() = default;
  explicit MessageText(const char16_t* text) : value(text) {}
  GString<char16_t> value;
};

class MessageVector2 : public MessageOf<MessageVector2> {
 public:
  MessageVector2() = default;
  explicit MessageVector2(Vector2 v) : value(v) {}
  Vector2 value;
};

/// The GUI root's key message: one key code.
class MessageGui : public MessageOf<MessageGui> {
 public:
  MessageGui() = default;
  explicit MessageGui(std::int32_t key) : keyCode(key) {}
  std::int32_t keyCode = 0;
};

/// A movie control's command (0 change movie, 1 pause, 2 stop, 3 resume,
/// 4 ask for the frame) with the movie's name, and the frame and frame
/// count the control answers to command 4 (-1 until answered).
class MessageMovie : public MessageOf<MessageMovie> {
 public:
  MessageMovie() = default;
  MessageMovie(std::int32_t movieCommand, const char* movieName) : name(movieName), command(movieCommand) {}
  GString<char> name;
  std::int32_t command = 0;
  std::int32_t frame = -1;
  std::int32_t frameCount = -1;
};

/// A list box's row: two wide texts, two narrow texts and a number.
class MessageListBoxEntry : public MessageOf<MessageListBoxEntry> {
 public:
  GString<char16_t> text0;
  GString<char16_t> text1;
  GString<char> string0;
  GString<char> string1;
  std::int32_t value = 0;
};

}  // namespace Gui
