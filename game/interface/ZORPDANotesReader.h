#pragma once
// The PDA's notes reader.

#include <memory>

class ZORLogic;
class ZORPDANotesEntry;

namespace Gui {
class Gui;
}  // namespace Gui

/// Feeds the PDA's notes screen from the current notepad: the whole
/// notepad as the root page, an external notepad's text as a pushed page,
/// or pages the scripts make. Carries out the screen's back and notes
/// buttons at each update and tells the scripts which link the player
/// clicked. Created and owned by the PDA, which updates it every in-game
/// frame. Main thread only.
class ZORPDANotesReader {
 public:
  /// Makes the notes screen (`gui` may be null: nothing shows). `logic`
  /// (not owned; may be null) gives the current notepad.
  ZORPDANotesReader(Gui::Gui* gui, ZORLogic* logic);
  ~ZORPDANotesReader();
  ZORPDANotesReader(const ZORPDANotesReader&) = delete;
  ZORPDANotesReader& operator=(const ZORPDANotesReader&) = delete;

  /// The screen's layers hidden; no navigation pending.
  void Hide();
  /// Carries out a pending back (one page back) or notes (the root page
  /// again) press.
  void Update();
  /// The current notepad's text under `title` as the root page (no
  /// notepad: an empty text).
  void ShowNotes(const char16_t* title);
  /// The text of the current notepad's external notepad `name` pushed as a
  /// page under `title`; nothing when there is none.
  void ShowNotepadEntry(const char16_t* title, const char* name);
  /// Pushes a page (null texts, image: empty; an image shows the picture).
  void PushPage(const char16_t* title, const char16_t* text, const char* image);

  void ClearLink();
  bool HasLink() const;
  /// Whether the last link clicked is `text` (false without one).
  bool IsLink(const char* text) const;

  ZORPDANotesEntry& GetEntry() { return *m_pEntry; }
  const ZORPDANotesEntry& GetEntry() const { return *m_pEntry; }

 private:
  std::unique_ptr<ZORPDANotesEntry> m_pEntry;
  ZORLogic* m_pLogic;
};
