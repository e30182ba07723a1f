#pragma once
// The PDA's phone book.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Gui {
class Gui;
class Layer;
class MessageListBoxEntry;
class MessageText;
template <typename M>
class Signal;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// The phone screen of the PDA on the layer "PDAL_Phone": a book of up to
/// seven contacts that the scripts fill after the player chose Phone. Each
/// contact goes to the screen's list control on "PDA_PHONE"."SendMessage"
/// (its name, its display text from "icon_text".<name> and its picture of
/// the same name); the control sends a picked contact's name back to
/// "PDA_PHONE"."OnPhone". Without a GUI it keeps its book but shows
/// nothing. Created and owned by the PDA. Main thread only.
class ZORPDAPhone {
 public:
  /// The book holds at most this many contacts.
  static constexpr std::size_t kMaxEntries = 7;
  /// List-box entry commands.
  static constexpr std::int32_t kCommandRemoveAll = 1;
  static constexpr std::int32_t kCommandAdd = 2;

  /// Makes the signal and the slot and finds the layer (asserted
  /// "m_pPhoneLayer" when a GUI is given), hidden at once.
  explicit ZORPDAPhone(Gui::Gui* gui);
  ~ZORPDAPhone();
  ZORPDAPhone(const ZORPDAPhone&) = delete;
  ZORPDAPhone& operator=(const ZORPDAPhone&) = delete;

  /// The layer shown (the PDA's phone screen).
  void Show();
  /// The layer hidden.
  void Hide();
  bool IsShown() const { return m_shown; }

  /// Adds a contact unless the book holds that name in any letter case. A
  /// full book reports "Phone Menu now full, trying to add '%s'"; the name
  /// (asserted "itemName"), its text index "icon_text".<name> (asserted
  /// "textID >= 0") and its display text (asserted "displayName") must be
  /// good. Nothing is added after a report.
  void AddEntry(const char* name);
  /// Empties the book and the screen's control.
  void ClearEntries();

  /// The player picks the contact whose name is the message's text
  /// (through the slot "OnPhone").
  void OnPhone(Gui::MessageText& message);
  /// Whether a contact was picked since the last `ClearPicked`.
  bool IsPicked() const { return m_picked; }
  /// The name of the last pick ("" before the first).
  const std::string& GetPickedName() const { return m_pickedName; }
  /// Whether the pick not yet consumed names `name`, letter case aside.
  bool IsPickedName(const char* name) const;
  void ClearPicked() { m_picked = false; }

  const std::vector<std::string>& GetEntries() const { return m_entries; }
  Gui::Layer* GetLayer() const { return m_pPhoneLayer; }

 private:
  void Send(Gui::MessageListBoxEntry& message);

  std::unique_ptr<Gui::Signal<Gui::MessageListBoxEntry>> m_pEntries;
  std::unique_ptr<Gui::MessageSlot<ZORPDAPhone, Gui::MessageText>> m_pOnPhone;
  Gui::Layer* m_pPhoneLayer = nullptr;
  std::vector<std::string> m_entries;
  std::string m_pickedName;
  bool m_shown = false;
  bool m_picked = false;
};
