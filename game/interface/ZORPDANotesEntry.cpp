/*
 * Shows a root page, and a stack of pages over it, by setting two text outputs, switching three
 * layers and sending signals for the back button and the picture. Pages are kept as copies, so
 * going back redraws from the stack or, once that is empty, from the remembered root. The button
 * slots merely record a pending navigation, and a link click its text, for the notes reader to
 * pick up later.
 */
#include "game/interface/ZORPDANotesEntry.h"

#include "game/interface/ZORInterfaceHelpers.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kPDANotesEntryOwner = "PDANotes";

// Takes in `what` the member name that appears in the failure text. If the reporter returns, so
// does a null layer, and the constructor goes on to the next one.
Gui::Layer* FindNotesLayer(Gui::Gui* gui, const char* layerName, const char* what) {
  Gui::Layer* layer = gui->FindLayer(layerName);
  if (!layer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", what);
  return layer;
}

using ZORInterfaceHelpers::ShowLayer;

std::u16string TextOf(const char16_t* text) {
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

ZORPDANotesEntry::ZORPDANotesEntry(Gui::Gui* gui) {
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pTitle = std::make_unique<Output>(values, kPDANotesEntryOwner, "PDANotesTitle");
  m_pText = std::make_unique<Output>(values, kPDANotesEntryOwner, "NotesText");
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using EmptySlot = Gui::MessageSlot<ZORPDANotesEntry, Gui::MessageEmpty>;
  m_pBackPressed = std::make_unique<EmptySlot>(events, kPDANotesEntryOwner, "BackPressed", this,
                                               &ZORPDANotesEntry::OnBackPressed);
  m_pNotesPressed = std::make_unique<EmptySlot>(events, kPDANotesEntryOwner, "NotesPressed", this,
                                                &ZORPDANotesEntry::OnNotesPressed);
  m_pLinkClick = std::make_unique<Gui::MessageSlot<ZORPDANotesEntry, Gui::MessageText>>(
      events, kPDANotesEntryOwner, "PDALinkClick", this, &ZORPDANotesEntry::OnLinkClick);
  m_pShowBack.reset(Gui::NewSignal<Gui::MessageBool>(gui, kPDANotesEntryOwner, "ShowBack"));
  m_pChangeImage.reset(Gui::NewSignal<Gui::MessageString>(gui, kPDANotesEntryOwner, "ChangeImage"));
  if (gui) {
    m_pStandardLayer = FindNotesLayer(gui, "PDAL_Standard_Notes", "m_pStandardLayer");
    m_pImageLayer = FindNotesLayer(gui, "PDAL_Image_Notes", "m_pImageLayer");
    m_pNavLayer = FindNotesLayer(gui, "PDAL_Nav_Notes", "m_pNavLayer");
  }
  Hide();
}

ZORPDANotesEntry::~ZORPDANotesEntry() {
  // The layers are held by plain pointer and must still exist here; without this call they would
  // stay on screen after the entry is gone.
  Hide();
}

void ZORPDANotesEntry::ShowRoot(const char16_t* title, const char16_t* text) {
  // Back passes in the characters of these very members; TextOf finishes its copy before the
  // assignment changes the member.
  m_rootTitle = TextOf(title);
  m_rootText = TextOf(text);
  SetTexts(m_rootTitle, m_rootText);
  ShowLayer(m_pImageLayer, false);
  ShowLayer(m_pNavLayer, true);
  ShowLayer(m_pStandardLayer, true);
  ShowBack(false);
  // The root is never on the stack, so Back falls through to it when no pages are left.
  m_pages.clear();
}

void ZORPDANotesEntry::PushPage(const char16_t* title, const char16_t* text, const char* image) {
  Page page{TextOf(title), TextOf(text), image ? image : ""};
  // Shown before the push, because the push moves the strings out of the local page.
  ShowPage(page);
  m_pages.push_back(std::move(page));
}

void ZORPDANotesEntry::Back() {
  // With Bank and Map pushed, the first call drops Map and shows Bank, the second empties the
  // stack and shows the root, and a third drops nothing and shows the root again.
  if (!m_pages.empty()) m_pages.pop_back();
  if (!m_pages.empty()) {
    ShowPage(m_pages.back());
  } else {
    ShowRoot(m_rootTitle.c_str(), m_rootText.c_str());
  }
}

void ZORPDANotesEntry::Hide() {
  ShowLayer(m_pNavLayer, false);
  ShowLayer(m_pStandardLayer, false);
  ShowLayer(m_pImageLayer, false);
  // A press not yet carried out is dropped, so it cannot act on a screen that is already closed.
  m_pending = kNavigateNone;
}

const Gui::GString<char16_t>& ZORPDANotesEntry::GetTitle() const {
  return m_pTitle->GetValue();
}

const Gui::GString<char16_t>& ZORPDANotesEntry::GetText() const {
  return m_pText->GetValue();
}

void ZORPDANotesEntry::ShowPage(const Page& page) {
  SetTexts(page.title, page.text);
  if (page.image.empty()) {
    ShowLayer(m_pStandardLayer, true);
    ShowLayer(m_pImageLayer, false);
  } else {
    Gui::MessageString message(page.image.c_str());
    // Sent on each showing, also on return through Back, since a later page may have changed the
    // picture in the meantime.
    m_pChangeImage->Send(message);
    ShowLayer(m_pStandardLayer, false);
    ShowLayer(m_pImageLayer, true);
  }
  ShowLayer(m_pNavLayer, true);
  ShowBack(true);
}

void ZORPDANotesEntry::SetTexts(const std::u16string& title, const std::u16string& text) {
  m_pTitle->Set(Gui::GString<char16_t>(title.c_str()));
  m_pText->Set(Gui::GString<char16_t>(text.c_str()));
}

void ZORPDANotesEntry::ShowBack(bool show) {
  Gui::MessageBool message(show);
  m_pShowBack->Send(message);
}

void ZORPDANotesEntry::OnLinkClick(Gui::MessageText& message) {
  // Replaces an earlier click not yet cleared. An empty text still counts as a link, because the
  // optional then holds a value.
  m_link = std::u16string(message.value.c_str() ? message.value.c_str() : u"");
}
