#pragma once
// The PDA's notes screen: pages, links, pictures and a back button.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/GString.h"

namespace Gui {
class Gui;
class Layer;
class MessageBool;
class MessageEmpty;
class MessageString;
class MessageText;
template <typename M>
class Signal;
template <typename T>
class ValueOut;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// The notes screen of the PDA, under the owner "PDANotes": a root page
/// and a stack of pages pushed over it, each with a title ("PDANotesTitle")
/// and a text ("NotesText"), shown on "PDAL_Standard_Notes", or with a
/// picture ("ChangeImage") on "PDAL_Image_Notes"; the navigation bar
/// "PDAL_Nav_Notes" holds the back button, shown ("ShowBack") over pushed
/// pages. The buttons reach the slots "BackPressed" and "NotesPressed",
/// which the notes reader carries out at its next update; a link click
/// reaches "PDALinkClick". Owned by the notes reader. Main thread only.
class ZORPDANotesEntry {
 public:
  /// What the buttons asked for, carried out by the notes reader.
  enum Navigation : std::int32_t { kNavigateBack = 0, kNavigateRoot = 1, kNavigateNone = 2 };

  /// Makes the outputs, the slots and the signals and finds the layers
  /// (asserted "m_pStandardLayer", "m_pImageLayer", "m_pNavLayer" when a
  /// GUI is given), hidden at once.
  explicit ZORPDANotesEntry(Gui::Gui* gui);
  /// The layers hidden.
  virtual ~ZORPDANotesEntry();
  ZORPDANotesEntry(const ZORPDANotesEntry&) = delete;
  ZORPDANotesEntry& operator=(const ZORPDANotesEntry&) = delete;

  /// The root page (null texts: empty), remembered for going back; every
  /// pushed page is dropped and the back button hidden.
  void ShowRoot(const char16_t* title, const char16_t* text);
  /// Shows the page (null texts and image: empty; an image shows on the
  /// picture layer) and pushes it over the current one.
  void PushPage(const char16_t* title, const char16_t* text, const char* image);
  /// Drops the top page and shows the one below, or the root.
  void Back();
  /// The three layers hidden; no navigation pending.
  void Hide();

  Navigation GetPendingNavigation() const { return m_pending; }
  void SetPendingNavigation(Navigation navigation) { m_pending = navigation; }

  /// The player clicks the link of the message's text (through the slot
  /// "PDALinkClick").
  void OnLinkClick(Gui::MessageText& message);
  /// The text of the last link clicked, if any.
  const std::optional<std::u16string>& GetLink() const { return m_link; }
  void ClearLink() { m_link.reset(); }

  std::size_t GetPageCount() const { return m_pages.size(); }
  const Gui::GString<char16_t>& GetTitle() const;
  const Gui::GString<char16_t>& GetText() const;
  const std::u16string& GetRootTitle() const { return m_rootTitle; }
  const std::u16string& GetRootText() const { return m_rootText; }
  Gui::Layer* GetNavLayer() const { return m_pNavLayer; }
  Gui::Layer* GetStandardLayer() const { return m_pStandardLayer; }
  Gui::Layer* GetImageLayer() const { return m_pImageLayer; }

 private:
  using Output = Gui::ValueOut<Gui::GString<char16_t>>;

  struct Page {
    std::u16string title;
    std::u16string text;
    std::string image;
  };

  void ShowPage(const Page& page);
  void SetTexts(const std::u16string& title, const std::u16string& text);
  void ShowBack(bool show);
  void OnBackPressed() { m_pending = kNavigateBack; }
  void OnNotesPressed() { m_pending = kNavigateRoot; }

  std::unique_ptr<Output> m_pTitle;
  std::unique_ptr<Output> m_pText;
  std::unique_ptr<Gui::MessageSlot<ZORPDANotesEntry, Gui::MessageEmpty>> m_pBackPressed;
  std::unique_ptr<Gui::MessageSlot<ZORPDANotesEntry, Gui::MessageEmpty>> m_pNotesPressed;
  std::unique_ptr<Gui::MessageSlot<ZORPDANotesEntry, Gui::MessageText>> m_pLinkClick;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pShowBack;
  std::unique_ptr<Gui::Signal<Gui::MessageString>> m_pChangeImage;
  Gui::Layer* m_pNavLayer = nullptr;
  Gui::Layer* m_pStandardLayer = nullptr;
  Gui::Layer* m_pImageLayer = nullptr;
  std::vector<Page> m_pages;
  std::optional<std::u16string> m_link;
  std::u16string m_rootTitle;
  std::u16string m_rootText;
  Navigation m_pending = kNavigateNone;
};
