#pragma once
// A GUI root over a small screen of named empty layers, for the tests of
// the in-game interface's views.

#include <string>
#include <string_view>
#include <vector>

#include "gui/Gui.h"
#include "tests/support/MemoryGuiFiles.h"
#include "xq/util/XQUnicodeTextArray.h"

class ZORLogicCore;

/// The screen file (served from memory) holds one hidden, empty main layer
/// per name; the root is loaded from it, so `FindLayer` finds them. Layers
/// fade at 255 alpha a second. One at a time (the GUI file hook).
class InterfaceGui {
 public:
  explicit InterfaceGui(const std::vector<std::string>& layers);

  Gui::Gui& Root() { return m_gui; }
  /// The named layer; null when the screen has none.
  Gui::Layer* Layer(const char* name) { return m_gui.FindLayer(name); }

 private:
  MemoryGuiFiles m_files;
  Gui::Gui m_gui;
};

/// Localized texts by index ("1 text" a line) that a core takes as its
/// global text while this lives.
class InterfaceTexts {
 public:
  InterfaceTexts(ZORLogicCore& core, std::u16string_view numberedLines);
  ~InterfaceTexts();

 private:
  ZORLogicCore& m_core;
  XQUnicodeTextArray m_texts;
};
