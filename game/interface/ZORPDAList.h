#pragma once
// The PDA's list menu.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/GString.h"

namespace Gui {
class Gui;
class Layer;
class MessageListBoxEntry;
class MessageText;
template <typename M>
class Signal;
template <typename T>
class ValueOut;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// The titled list menu of the PDA on the layer "PDAL_Connect_List". Its
/// rows go to the screen's list control on "PDAList"."SendMessage" (the
/// text twice, the bullet pictures "pda_list_bullet" and
/// "pda_list_bullet_highlight"); the control sends the chosen row's text to
/// "PDAList"."ListBoxSelect"; the title is the output "PDAListTitle". The
/// layer shows only while the list is in use and not covered by the PDA's
/// dialog: once it has rows, or when it is activated again. Created and
/// owned by the PDA. Main thread only.
class ZORPDAList {
 public:
  /// List-box entry commands.
  static constexpr std::int32_t kCommandRemoveAll = 1;
  static constexpr std::int32_t kCommandAdd = 2;

  /// Makes the title output, the signal and the slot and finds the layer
  /// (asserted "m_pLayer" when a GUI is given), hidden at once.
  explicit ZORPDAList(Gui::Gui* gui);
  virtual ~ZORPDAList();
  ZORPDAList(const ZORPDAList&) = delete;
  ZORPDAList& operator=(const ZORPDAList&) = delete;

  /// The list comes into use; called again while in use and uncovered, it
  /// shows the layer.
  void Activate();
  /// Out of use: not waiting, the layer hidden.
  void Hide();
  /// The dialog covers the list (its layer hidden) or leaves it (shown
  /// again when the list is in use and has rows).
  void SetCovered(bool covered);
  /// No rows, here and in the control; the layer hidden.
  void Clear();
  /// One more row; shows the layer while in use and uncovered.
  void AddEntry(const char16_t* text);
  void SetTitle(const char16_t* text);
  void SetTitle(const std::u16string& text) { SetTitle(text.c_str()); }
  /// The selection emptied; waiting for a choice.
  void StartWaiting();
  /// The player chooses the row of the message's text (through the slot
  /// "ListBoxSelect"): no longer waiting.
  void OnSelect(Gui::MessageText& message);
  /// Whether the last choice is `text`.
  bool IsSelection(const char16_t* text) const;

  std::int32_t GetEntryCount() const { return m_entryCount; }
  bool IsWaiting() const { return m_waiting; }
  bool IsActive() const { return m_active; }
  bool IsCovered() const { return m_covered; }
  const Gui::GString<char16_t>& GetSelection() const { return m_selection; }
  const Gui::GString<char16_t>& GetTitle() const;
  Gui::Layer* GetLayer() const { return m_pLayer; }

 private:
  void Send(Gui::MessageListBoxEntry& message);
  void ShowLayer(bool show);

  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pTitle;
  std::unique_ptr<Gui::Signal<Gui::MessageListBoxEntry>> m_pEntries;
  std::unique_ptr<Gui::MessageSlot<ZORPDAList, Gui::MessageText>> m_pSelect;
  Gui::Layer* m_pLayer = nullptr;
  Gui::GString<char16_t> m_selection;
  std::int32_t m_entryCount = 0;
  bool m_waiting = false;
  bool m_active = false;
  bool m_covered = false;
};
