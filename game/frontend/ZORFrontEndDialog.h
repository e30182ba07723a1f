#pragma once
// The front end's message dialog.

#include <memory>

#include "gui/GString.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

namespace Gui {
class Gui;
}  // namespace Gui

/// The message dialog of the front end: "FE_Dialog"."ShowDialog" opens it
/// and "FE_Dialog"."Text" holds its text. Created and owned by the
/// front-end manager. Main thread only.
class ZORFrontEndDialog {
 public:
  explicit ZORFrontEndDialog(Gui::Gui* gui);
  virtual ~ZORFrontEndDialog();
  ZORFrontEndDialog(const ZORFrontEndDialog&) = delete;
  ZORFrontEndDialog& operator=(const ZORFrontEndDialog&) = delete;

  /// Opens the dialog, then shows `text` in it.
  virtual void Show(const Gui::GString<char16_t>& text);
  /// The front end starts; nothing to do.
  virtual void Start() {}
  /// The front end opened or closed; nothing to do.
  virtual void OnMenuChange() {}

  const Gui::GString<char16_t>& GetText() const { return m_pText->GetValue(); }

 private:
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pShowDialog;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pText;
  Gui::Gui* m_pGui;
};
