#pragma once
// The front end's controls options screen.

#include <array>
#include <cstdint>
#include <memory>

#include "gui/GString.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/ParameterSlot.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

class ZORFrontEndManager;
class ZORInputController;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The controls options page: the names of the keys bound to the six
/// rebindable movement controls, rebinding a control to the next key the
/// player presses (a key another control has is swapped, so no key ever
/// drives two controls), running with the mouse and the default bindings.
/// The bindings belong to the input controller, which stores them. Created
/// and owned by the front-end manager. Main thread only.
class ZORFrontEndControls {
 public:
  /// The control being rebound.
  enum ZORControlsEnum : std::int32_t {
    CONTROL_NONE = 0,
    CONTROL_TOWARD = 1,
    CONTROL_AWAY = 2,
    CONTROL_LEFT = 3,
    CONTROL_RIGHT = 4,
    CONTROL_RUN = 5,
    CONTROL_CREEP = 6,
    NUM_CONTROLS = 7,
  };
  /// "GetKeySend" codes that cancel the request: no key, Escape.
  static constexpr std::int32_t kNoKey = -1;
  static constexpr std::int32_t kEscapeKey = 1;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndControls(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndControls();
  ZORFrontEndControls(const ZORFrontEndControls&) = delete;
  ZORFrontEndControls& operator=(const ZORFrontEndControls&) = delete;

  /// Takes the manager's input controller, selects the point-and-click
  /// interact map, connects "GUI"."SendNextKeyPress" to "GetKeySend" and
  /// shows the bindings and the mouse-run switch.
  virtual void Start();
  /// The next key rebinds `control`.
  void RequestKey(ZORControlsEnum control) { m_pending = control; }
  /// The key the player pressed (a DirectInput code) for the pending
  /// control: no key and Escape cancel; a key the controller cannot bind
  /// (outside 0..255, or without a name) changes nothing.
  void OnKeySend(Gui::MessageGui& message);
  /// No key is awaited any more.
  virtual void CancelKeyRequest() { m_pending = CONTROL_NONE; }
  void OnToggleMouseRun(Gui::MessageBool& message);
  void OnSetDefaults();
  /// The six key names and the mouse-run switch again.
  virtual void RefreshTexts();

  ZORControlsEnum GetPendingControl() const { return m_pending; }

 private:
  // Gives keyboard input `input` key `key`, swapping with the input that
  // had it; false, nothing changed, when the controller refuses the key.
  bool AssignKey(std::uint32_t input, std::int32_t key);

  using ControlSlot = Gui::ParameterSlot<ZORFrontEndControls, ZORControlsEnum>;
  using TextOut = Gui::ValueOut<Gui::GString<char16_t>>;
  std::array<std::unique_ptr<ControlSlot>, 6> m_requestSlots;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndControls, Gui::MessageEmpty>> m_pSetDefaults;
  // By control, 1 to 6 (0 unused).
  std::array<std::unique_ptr<TextOut>, NUM_CONTROLS> m_texts;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndControls, Gui::MessageBool>> m_pToggleMouseRun;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pSetToggleMouseRun;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pDisableMouseRun;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndControls, Gui::MessageGui>> m_pGetKeySend;
  ZORControlsEnum m_pending = CONTROL_NONE;
  ZORInputController* m_pController = nullptr;
  ZORFrontEndManager* m_pManager;
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
};
