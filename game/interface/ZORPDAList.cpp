/*
 * Keeps the state of a list menu and mirrors it to the GUI. Rows and the clear command go out as
 * list-box messages and only their count stays here; the chosen row's text comes back through a
 * slot into OnSelect. Whether the layer shows depends on three things: in use, covered and the row
 * count. A caller activates the list, adds rows, calls StartWaiting and then reads IsWaiting and
 * IsSelection for the choice.
 */
#include "game/interface/ZORPDAList.h"

#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kPDAListOwner = "PDAList";

}  // namespace

ZORPDAList::ZORPDAList(Gui::Gui* gui) {
  m_pTitle = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(gui ? &gui->GetValueManager() : nullptr,
                                                                     kPDAListOwner, "PDAListTitle");
  m_pEntries.reset(Gui::NewSignal<Gui::MessageListBoxEntry>(gui, kPDAListOwner, "SendMessage"));
  using Slot = Gui::MessageSlot<ZORPDAList, Gui::MessageText>;
  m_pSelect = std::make_unique<Slot>(gui ? &gui->GetEventManager() : nullptr, kPDAListOwner, "ListBoxSelect",
                                     this, &ZORPDAList::OnSelect);
  if (gui) {
    m_pLayer = gui->FindLayer("PDAL_Connect_List");
    // The reporter may return, so the pointer is tested again below; without a layer the list
    // still counts and waits.
    if (!m_pLayer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pLayer");
    if (m_pLayer) m_pLayer->Hide();
  }
}

ZORPDAList::~ZORPDAList() = default;

void ZORPDAList::Activate() {
  // The old m_active is tested before it is set: a first call shows nothing and leaves that to
  // AddEntry, while a second shows the layer even with no rows.
  if (m_active && !m_covered) ShowLayer(true);
  m_active = true;
}

void ZORPDAList::Hide() {
  m_waiting = false;
  ShowLayer(false);
  m_active = false;
}

void ZORPDAList::SetCovered(bool covered) {
  m_covered = covered;
  if (covered) {
    ShowLayer(false);
  } else if (m_active && m_entryCount > 0) {
    ShowLayer(true);
  }
}

void ZORPDAList::Clear() {
  Gui::MessageListBoxEntry message;
  message.value = kCommandRemoveAll;
  Send(message);
  // m_active stays set, so the next AddEntry shows the layer again unless it is covered.
  m_entryCount = 0;
  ShowLayer(false);
}

void ZORPDAList::AddEntry(const char16_t* text) {
  Gui::MessageListBoxEntry message;
  message.text0.Assign(text ? text : u"");
  message.text1.Assign(text ? text : u"");
  message.string0.Assign("pda_list_bullet");
  message.string1.Assign("pda_list_bullet_highlight");
  message.value = kCommandAdd;
  Send(message);
  ++m_entryCount;
  if (m_active && !m_covered) ShowLayer(true);
}

void ZORPDAList::SetTitle(const char16_t* text) {
  if (m_pTitle) m_pTitle->Set(Gui::GString<char16_t>(text ? text : u""));
}

void ZORPDAList::StartWaiting() {
  // Emptied so that the previous choice no longer matches IsSelection during the new wait.
  m_selection.Assign(u"");
  m_waiting = true;
}

bool ZORPDAList::IsSelection(const char16_t* text) const {
  return m_selection == Gui::GString<char16_t>(text ? text : u"");
}

const Gui::GString<char16_t>& ZORPDAList::GetTitle() const {
  static const Gui::GString<char16_t> empty;
  return m_pTitle ? m_pTitle->GetValue() : empty;
}

void ZORPDAList::OnSelect(Gui::MessageText& message) {
  m_waiting = false;
  m_selection = message.value;
}

void ZORPDAList::Send(Gui::MessageListBoxEntry& message) {
  if (m_pEntries) m_pEntries->Send(message);
}

void ZORPDAList::ShowLayer(bool show) {
  if (m_pLayer) m_pLayer->SetVisible(show);
}
