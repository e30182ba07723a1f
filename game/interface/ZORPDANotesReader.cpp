/*
 * Drives the notes screen for the game: fills it from the current notepad and carries out the
 * navigation that its buttons only record. Update has to run after a press for anything to change
 * on screen. Link clicks stay in the entry until ClearLink, and callers ask about them by text.
 */
#include "game/interface/ZORPDANotesReader.h"

#include <string>

#include "game/interface/ZORNotepad.h"
#include "game/interface/ZORPDANotesEntry.h"
#include "game/logic/ZORLogic.h"
#include "gui/GString.h"
#include "gui/GuiString.h"

ZORPDANotesReader::ZORPDANotesReader(Gui::Gui* gui, ZORLogic* logic)
    : m_pEntry(std::make_unique<ZORPDANotesEntry>(gui)), m_pLogic(logic) {}

ZORPDANotesReader::~ZORPDANotesReader() = default;

void ZORPDANotesReader::Hide() {
  m_pEntry->Hide();
}

void ZORPDANotesReader::Update() {
  // One value is pending at most, so of several presses between two updates the last one counts.
  switch (m_pEntry->GetPendingNavigation()) {
    case ZORPDANotesEntry::kNavigateBack:
      m_pEntry->Back();
      break;
    case ZORPDANotesEntry::kNavigateRoot:
      m_pEntry->ShowRoot(m_pEntry->GetRootTitle().c_str(), m_pEntry->GetRootText().c_str());
      break;
    default:
      break;
  }
  // Back and ShowRoot leave the pending value alone; without this reset one press would be
  // repeated at each update.
  m_pEntry->SetPendingNavigation(ZORPDANotesEntry::kNavigateNone);
}

void ZORPDANotesReader::ShowNotes(const char16_t* title) {
  std::u16string text;
  // Without a logic or a current notepad the root still shows, with an empty text.
  if (const ZORNotepad* notepad = m_pLogic ? m_pLogic->GetCurrentNotepad() : nullptr)
    notepad->BuildText(text);
  m_pEntry->ShowRoot(title, text.c_str());
}

void ZORPDANotesReader::ShowNotepadEntry(const char16_t* title, const char* name) {
  const ZORNotepad* notepad = m_pLogic ? m_pLogic->GetCurrentNotepad() : nullptr;
  std::u16string text;
  // When the notepad yields no text for the name, the page on screen stays as it is.
  if (notepad && name && notepad->BuildExternalText(text, name))
    m_pEntry->PushPage(title, text.c_str(), nullptr);
}

void ZORPDANotesReader::PushPage(const char16_t* title, const char16_t* text, const char* image) {
  m_pEntry->PushPage(title, text, image);
}

void ZORPDANotesReader::ClearLink() {
  m_pEntry->ClearLink();
}

bool ZORPDANotesReader::HasLink() const {
  return m_pEntry->GetLink().has_value();
}

bool ZORPDANotesReader::IsLink(const char* text) const {
  const auto& link = m_pEntry->GetLink();
  if (!link || !text) return false;
  Gui::GString<char> narrow;
  // The link is kept as UTF-16, so it is narrowed first and then compared exactly.
  Gui::ToNarrow(link->c_str(), narrow);
  return std::string(narrow.c_str()) == text;
}
