#pragma once
// One named GUI script of a screen file.

#include "gui/GString.h"

namespace Gui {

/// A script's name and its text in the GUI script language.
class GuiScript {
 public:
  GuiScript(const char* name, const char* text) : m_name(name), m_text(text) {}

  const GString<char>& GetKeyName() const { return m_name; }
  const GString<char>& GetText() const { return m_text; }

 private:
  GString<char> m_name;
  GString<char> m_text;
};

}  // namespace Gui
