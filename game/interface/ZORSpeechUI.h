#pragma once
// The speech menu's view on the GUI.

#include <cstdint>
#include <memory>

#include "game/interface/ZORInterfaceView.h"
#include "gui/GString.h"

class ZORLogic;
class ZORSpeechMenu;

namespace Gui {
class Gui;
class Layer;
class MessageInt;
class MessageLinear;
template <typename M>
class Signal;
template <typename T>
class ValueOut;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// The GUI side of the speech menu on the layer "TALK_Root_Layer", built
/// like the inventory's view under the owner "TALK": the items go to the
/// linear-menu control on "ItemsMessage", the text on "Text", and the
/// control's "LeftSelect", "RightSelect" and "Highlight" reach the speech
/// menu. Without a GUI it keeps its state but shows nothing. Owned by the
/// game logic. Main thread only.
class ZORSpeechUI : public ZORInterfaceView {
 public:
  ZORSpeechUI();
  ~ZORSpeechUI() override;

  /// Finds the layer (asserted "m_pSpeechLayer" when a GUI is given) and
  /// hides it; makes the signals, slots and the text output.
  void Init(Gui::Gui* gui, ZORLogic* logic);
  void ConnectLinks() override;
  void SetHidden(bool hidden) override;
  void ShowLayer();
  void HideLayer();
  void SetText(const char16_t* text);
  /// Back to its state at the start of a game: nothing to do.
  void Reset() {}
  /// The control's items become the menu's: kind 1, then one kind 0 each.
  void RefreshItems(ZORSpeechMenu* menu);

  const Gui::GString<char16_t>& GetText() const;
  Gui::Layer* GetLayer() const { return m_pSpeechLayer; }

 private:
  void OnLeftSelect(Gui::MessageInt& message);
  void OnRightSelect(Gui::MessageInt& message);
  void OnHighlight(Gui::MessageInt& message);
  ZORSpeechMenu* Menu() const;

  Gui::Layer* m_pSpeechLayer = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageLinear>> m_pItems;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSetSelected;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pText;
  std::unique_ptr<Gui::MessageSlot<ZORSpeechUI, Gui::MessageInt>> m_pLeftSelect;
  std::unique_ptr<Gui::MessageSlot<ZORSpeechUI, Gui::MessageInt>> m_pRightSelect;
  std::unique_ptr<Gui::MessageSlot<ZORSpeechUI, Gui::MessageInt>> m_pHighlight;
  ZORLogic* m_pLogic = nullptr;
  Gui::Gui* m_pGui = nullptr;
};
