/*
 * Publishes the dialog's text as a GUI value and opens the dialog with a signal, both registered
 * under one owner name.
 */
#include "game/frontend/ZORFrontEndDialog.h"

#include "gui/Gui.h"

namespace {
constexpr const char* kFrontEndDialogOwner = "FE_Dialog";
}  // namespace

ZORFrontEndDialog::ZORFrontEndDialog(Gui::Gui* gui) : m_pGui(gui) {
  // Without a GUI, the value is given a null manager rather than one reached through a null
  // pointer.
  m_pText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(gui ? &gui->GetValueManager() : nullptr,
                                                                    kFrontEndDialogOwner, "Text");
  m_pShowDialog.reset(Gui::NewSignal<Gui::MessageEmpty>(gui, kFrontEndDialogOwner, "ShowDialog"));
}

ZORFrontEndDialog::~ZORFrontEndDialog() = default;

void ZORFrontEndDialog::Show(const Gui::GString<char16_t>& text) {
  m_pShowDialog->EmitEmpty();
  m_pText->Set(text);
}
