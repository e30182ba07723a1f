/*
 * Narrows the dialog's text into a temporary, then copies it by length.
 */
#include "tests/support/RecordingScreenManager.h"

#include "gui/GuiString.h"

std::string RecordingScreenManager::DialogText() const {
  Gui::GString<char> narrow;
  Gui::ToNarrow(dialog.GetText().c_str(), narrow);
  return std::string(narrow.c_str(), narrow.Length());
}
