#pragma once
// The game's filter of GUI input while the game runs.

#include <cstdint>

#include "gui/Gui.h"

/// The last handler of the GUI's mouse-input policies: every mouse-button
/// event that no GUI control took is kept as a flag for the game logic of
/// the same frame. It handles every event, so no policy after it is asked.
/// Main thread only.
class ZORInputPolicy : public Gui::InputPolicy {
 public:
  /// The nine event flags.
  enum Event : std::uint32_t {
    LEFT_PRESSED,
    MIDDLE_PRESSED,
    RIGHT_PRESSED,
    LEFT_HELD,
    MIDDLE_HELD,
    RIGHT_HELD,
    LEFT_RELEASED,
    MIDDLE_RELEASED,
    RIGHT_RELEASED,
    NUM_EVENTS,
  };

  ZORInputPolicy() = default;

  void OnLeftPressed() override { m_flags[LEFT_PRESSED] = true; }
  void OnMiddlePressed() override { m_flags[MIDDLE_PRESSED] = true; }
  void OnRightPressed() override { m_flags[RIGHT_PRESSED] = true; }
  void OnLeftHeld() override { m_flags[LEFT_HELD] = true; }
  void OnMiddleHeld() override { m_flags[MIDDLE_HELD] = true; }
  void OnRightHeld() override { m_flags[RIGHT_HELD] = true; }
  void OnLeftReleased() override { m_flags[LEFT_RELEASED] = true; }
  void OnMiddleReleased() override { m_flags[MIDDLE_RELEASED] = true; }
  void OnRightReleased() override { m_flags[RIGHT_RELEASED] = true; }
  /// The wheel is not the game's.
  void OnWheel(std::int32_t /*movement*/) override {}
  bool IsHandled() const override { return true; }
  /// Clears the nine flags, arms the click and lets the player's input
  /// through again.
  void BeginFrame() override;

  /// Whether the event happened this frame.
  bool Has(Event event) const { return event < NUM_EVENTS && m_flags[event]; }
  /// Takes an event off (the logic has handled it).
  void Clear(Event event) {
    if (event < NUM_EVENTS) m_flags[event] = false;
  }
  /// Raised at every start of a dispatch; a click is taken only while set.
  bool IsClickArmed() const { return m_bClickArmed; }
  void SetClickArmed(bool armed) { m_bClickArmed = armed; }
  /// The player-input flag: the logic clears it when it disables the
  /// player's input or has used a release, and sets it when it enables it.
  bool IsPlayerInputEnabled() const { return m_bPlayerInput; }
  void SetPlayerInputEnabled(bool enabled) { m_bPlayerInput = enabled; }

 private:
  bool m_flags[NUM_EVENTS] = {};
  bool m_bClickArmed = true;
  bool m_bPlayerInput = true;
};
