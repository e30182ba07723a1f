#pragma once
// The desktop clipboard, text only.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The clipboard. Texts are 8-bit (Windows-1252); the desktop side is UTF-8.
/// Main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  /// Replaces the clipboard's content with a copy of `text`; false when the
  /// clipboard refused it.
  virtual bool SetText(std::string_view text) = 0;

  /// The clipboard's text; nullopt when it holds none or cannot be read.
  virtual std::optional<std::string> GetText() = 0;
};

}  // namespace platform
