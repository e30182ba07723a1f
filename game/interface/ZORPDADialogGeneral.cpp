/*
 * Drives the PDA's dialog by showing and hiding layers and setting text outputs. Each form method
 * leaves the previous form, sets its texts, picks its layer and ends in Show, which clears the
 * answer and covers the list. A button message then stores an answer through a slot, and the owner
 * reads it with GetAnswer. Pressing a button does not close the dialog; that takes a call to Hide.
 */
#include "game/interface/ZORPDADialogGeneral.h"

#include "game/interface/ZORPDAList.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kPDADialogGeneralOwner = "pda_dialog";

// A missing layer is reported under the member's name; if the reporter returns, the null is passed
// on and later calls skip that layer.
Gui::Layer* FindDialogLayer(Gui::Gui* gui, const char* layerName, const char* what) {
  Gui::Layer* layer = gui->FindLayer(layerName);
  if (!layer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", what);
  return layer;
}

void HideLayer(Gui::Layer* layer) {
  if (layer) layer->Hide();
}

}  // namespace

ZORPDADialogGeneral::ZORPDADialogGeneral(Gui::Gui* gui) {
  // Without a GUI the outputs and slots are still made, with null managers.
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pYesText = std::make_unique<Output>(values, kPDADialogGeneralOwner, "Yes");
  m_pNoText = std::make_unique<Output>(values, kPDADialogGeneralOwner, "No");
  m_pDialogText = std::make_unique<Output>(values, kPDADialogGeneralOwner, "DialogText");
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  m_pYes = std::make_unique<Slot>(events, kPDADialogGeneralOwner, "yes", this, &ZORPDADialogGeneral::OnYes);
  m_pNo = std::make_unique<Slot>(events, kPDADialogGeneralOwner, "no", this, &ZORPDADialogGeneral::OnNo);
  m_pOk = std::make_unique<Slot>(events, kPDADialogGeneralOwner, "ok", this, &ZORPDADialogGeneral::OnOk);
  if (gui) {
    m_pSearchLayer = FindDialogLayer(gui, "PDAL_D_Search", "m_pSearchLayer");
    m_pOKLayer = FindDialogLayer(gui, "PDAL_D_OK", "m_pOKLayer");
    m_pYesNoLayer = FindDialogLayer(gui, "PDAL_D_YesNo", "m_pYesNoLayer");
    m_pDialog = FindDialogLayer(gui, "PDAL_Dialogs", "m_pDialog");
  }
  HideLayers();
}

// The list may be gone already: it is not told.
ZORPDADialogGeneral::~ZORPDADialogGeneral() {
  HideLayers();
}

void ZORPDADialogGeneral::ShowSearch(const char16_t* text) {
  LeaveForm();
  Set(m_pDialogText.get(), text);
  // Chosen before Show, which displays whatever form is current.
  m_pForm = m_pSearchLayer;
  Show();
}

void ZORPDADialogGeneral::ShowYesNo(const char16_t* text, const char16_t* yesText, const char16_t* noText) {
  LeaveForm();
  Set(m_pDialogText.get(), text);
  Set(m_pYesText.get(), yesText);
  Set(m_pNoText.get(), noText);
  m_pForm = m_pYesNoLayer;
  Show();
}

void ZORPDADialogGeneral::ShowOk(const char16_t* text, const char16_t* okText) {
  LeaveForm();
  Set(m_pDialogText.get(), text);
  // The OK button shares the "Yes" output, so GetYesText returns its text and a later yes/no form
  // overwrites it.
  Set(m_pYesText.get(), okText);
  m_pForm = m_pOKLayer;
  Show();
}

void ZORPDADialogGeneral::ShowMessage(const char16_t* text) {
  Set(m_pDialogText.get(), text);
  // With no form current, Show displays the dialog layer alone.
  LeaveForm();
  Show();
}

void ZORPDADialogGeneral::Show() {
  // Cleared on each showing, so an answer to an earlier question is not taken for this one.
  m_answer = kAnswerNone;
  m_shown = true;
  if (m_pDialog) m_pDialog->Show();
  if (m_pForm) m_pForm->Show();
  if (m_pList) m_pList->SetCovered(true);
}

// The answer is kept and can still be read after hiding. The form is forgotten, so a bare Show
// afterwards brings back the dialog layer without buttons.
void ZORPDADialogGeneral::Hide() {
  HideLayers();
  if (m_pList) m_pList->SetCovered(false);
}

const Gui::GString<char16_t>& ZORPDADialogGeneral::GetText() const {
  return Get(m_pDialogText.get());
}

const Gui::GString<char16_t>& ZORPDADialogGeneral::GetYesText() const {
  return Get(m_pYesText.get());
}

const Gui::GString<char16_t>& ZORPDADialogGeneral::GetNoText() const {
  return Get(m_pNoText.get());
}

// Shared by the constructor, Hide and the destructor, and therefore leaves the list alone.
void ZORPDADialogGeneral::HideLayers() {
  m_shown = false;
  HideLayer(m_pSearchLayer);
  HideLayer(m_pOKLayer);
  HideLayer(m_pYesNoLayer);
  HideLayer(m_pDialog);
  m_pForm = nullptr;
}

// Hides the form's layer only; the dialog layer stays up when one form replaces another.
void ZORPDADialogGeneral::LeaveForm() {
  HideLayer(m_pForm);
  m_pForm = nullptr;
}

void ZORPDADialogGeneral::Set(Output* output, const char16_t* text) {
  if (output) output->Set(Gui::GString<char16_t>(text ? text : u""));
}

const Gui::GString<char16_t>& ZORPDADialogGeneral::Get(const Output* output) {
  // Static because the getter returns a reference, which must outlive the call.
  static const Gui::GString<char16_t> empty;
  return output ? output->GetValue() : empty;
}
