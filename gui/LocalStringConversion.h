#pragma once
// The GUI's translation of text keys into the texts of the current language.

#include "gui/GString.h"

namespace Gui {

/// Turns a text key (an ASCII name such as "S_LOADING") into the wide text
/// the GUI shows. The application installs one.
class LocalStringConversion {
 public:
  virtual ~LocalStringConversion() = default;
  /// Writes the text of `key` into `text`; false when there is none (what
  /// `text` then holds is the conversion's choice).
  virtual bool Translate(const char* key, GString<char16_t>& text) = 0;
};

}  // namespace Gui
