#pragma once
// The inventory's view on the GUI.

#include <cstdint>
#include <memory>

#include "game/interface/ZORInterfaceView.h"
#include "gui/GString.h"

class ZORLinearMenu;
class ZORLogic;

namespace Gui {
class Gui;
class Layer;
class MessageBool;
class MessageInt;
class MessageLinear;
template <typename M>
class Signal;
template <typename T>
class ValueOut;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// The GUI side of the inventory on the layer "INV_Root_Layer": it sends the
/// strip's items to the linear-menu control ("INV.ItemsMessage"), the
/// selection marker ("INV.SetSelected", only on change) and the examining
/// state ("INV.ChangeExamine"), publishes the text ("INV.Text"), asks the
/// control for its middle item ("INV.GetMiddleArrayId"), and turns the
/// control's clicks ("INV.LeftSelect", "INV.RightSelect", "INV.Highlight")
/// into requests of the current inventory, carried out by the next logic
/// step. Without a GUI it keeps its state but shows nothing. Owned by the
/// game logic. Main thread only.
class ZORInventoryUI : public ZORInterfaceView {
 public:
  ZORInventoryUI();
  ~ZORInventoryUI() override;

  /// Finds the layer (asserted "m_pInventoryLayer" when a GUI is given) and
  /// hides it; makes the signals, slots and the text output.
  void Init(Gui::Gui* gui, ZORLogic* logic);
  void ConnectLinks() override;
  void SetHidden(bool hidden) override;
  /// Fades the layer in and the flashing icon out.
  void ShowLayer();
  void HideLayer();
  /// The control's items become the menu's (kind 2, then one kind 0 each),
  /// without a selection marker.
  void RefreshItems(ZORLinearMenu* menu);
  /// Sends the selection's strip index when it changed.
  void UpdateSelection();
  void SetText(const char16_t* text);
  /// The control's middle visible index; 0 without a control.
  std::int32_t GetMiddleArrayId();
  /// "ChangeExamine" takes the opposite of `examining`.
  void SetExamining(bool examining);
  void ResetExamine() { SetExamining(false); }
  /// Back to its state at the start of a game: nothing examined.
  void Reset() { ResetExamine(); }

  const Gui::GString<char16_t>& GetText() const;
  std::int32_t GetLastSelected() const { return m_lastSelected; }
  Gui::Layer* GetLayer() const { return m_pInventoryLayer; }

 private:
  void OnLeftSelect(Gui::MessageInt& message);
  void OnRightSelect(Gui::MessageInt& message);
  void OnHighlight(Gui::MessageInt& message);

  Gui::Layer* m_pInventoryLayer = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageLinear>> m_pItems;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSetSelected;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pGetMiddleArrayId;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pChangeExamine;
  std::int32_t m_lastSelected = -1;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pText;
  std::unique_ptr<Gui::MessageSlot<ZORInventoryUI, Gui::MessageInt>> m_pLeftSelect;
  std::unique_ptr<Gui::MessageSlot<ZORInventoryUI, Gui::MessageInt>> m_pRightSelect;
  std::unique_ptr<Gui::MessageSlot<ZORInventoryUI, Gui::MessageInt>> m_pHighlight;
  ZORLogic* m_pLogic = nullptr;
  Gui::Gui* m_pGui = nullptr;
};
