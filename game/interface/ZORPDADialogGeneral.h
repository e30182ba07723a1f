#pragma once
// The PDA's dialog.

#include <cstdint>
#include <memory>

#include "gui/GString.h"

class ZORPDAList;

namespace Gui {
class Gui;
class Layer;
class MessageEmpty;
template <typename T>
class ValueOut;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// The PDA's dialog on the layer "PDAL_Dialogs", in four forms: search
/// ("PDAL_D_Search", no buttons), yes/no ("PDAL_D_YesNo"), OK ("PDAL_D_OK")
/// and a plain message (no form layer). Its texts are the outputs
/// "DialogText", "Yes" and "No" of the owner "pda_dialog"; the buttons reach
/// its slots "yes" and "ok" (answer 1) and "no" (answer 2). While shown it
/// covers the PDA's list. Created and owned by the PDA. Main thread only.
class ZORPDADialogGeneral {
 public:
  static constexpr std::int32_t kAnswerNone = 0;
  static constexpr std::int32_t kAnswerYes = 1;
  static constexpr std::int32_t kAnswerNo = 2;

  /// Makes the outputs and the slots and finds the layers (asserted
  /// "m_pSearchLayer", "m_pOKLayer", "m_pYesNoLayer", "m_pDialog" when a GUI
  /// is given), hidden at once. No form, not shown.
  explicit ZORPDADialogGeneral(Gui::Gui* gui);
  /// Hides the dialog's layers (the list is not told).
  virtual ~ZORPDADialogGeneral();
  ZORPDADialogGeneral(const ZORPDADialogGeneral&) = delete;
  ZORPDADialogGeneral& operator=(const ZORPDADialogGeneral&) = delete;

  /// The list the dialog covers while shown (not owned; null: none).
  void SetList(ZORPDAList* list) { m_pList = list; }

  /// Each form shows the dialog with its texts (null: empty) and resets
  /// the answer.
  void ShowSearch(const char16_t* text);
  void ShowYesNo(const char16_t* text, const char16_t* yesText, const char16_t* noText);
  void ShowOk(const char16_t* text, const char16_t* okText);
  void ShowMessage(const char16_t* text);
  /// No answer; the dialog and its current form shown over the list.
  void Show();
  /// Every layer hidden, no form; the list uncovered.
  void Hide();

  /// The buttons (through the slots "yes", "no" and "ok").
  void OnYes() { m_answer = kAnswerYes; }
  void OnNo() { m_answer = kAnswerNo; }
  void OnOk() { m_answer = kAnswerYes; }

  std::int32_t GetAnswer() const { return m_answer; }
  bool IsShown() const { return m_shown; }
  /// The current form's layer, or null.
  Gui::Layer* GetForm() const { return m_pForm; }
  const Gui::GString<char16_t>& GetText() const;
  const Gui::GString<char16_t>& GetYesText() const;
  const Gui::GString<char16_t>& GetNoText() const;

 private:
  using Output = Gui::ValueOut<Gui::GString<char16_t>>;
  using Slot = Gui::MessageSlot<ZORPDADialogGeneral, Gui::MessageEmpty>;

  void HideLayers();
  void LeaveForm();
  static void Set(Output* output, const char16_t* text);
  static const Gui::GString<char16_t>& Get(const Output* output);

  std::unique_ptr<Output> m_pYesText;
  std::unique_ptr<Output> m_pNoText;
  std::unique_ptr<Output> m_pDialogText;
  std::unique_ptr<Slot> m_pYes;
  std::unique_ptr<Slot> m_pNo;
  std::unique_ptr<Slot> m_pOk;
  Gui::Layer* m_pDialog = nullptr;
  Gui::Layer* m_pSearchLayer = nullptr;
  Gui::Layer* m_pOKLayer = nullptr;
  Gui::Layer* m_pYesNoLayer = nullptr;
  Gui::Layer* m_pForm = nullptr;
  ZORPDAList* m_pList = nullptr;
  std::int32_t m_answer = kAnswerNone;
  bool m_shown = false;
};
