#pragma once
// The dialogue choice menu.

#include <cstdint>

/// The menu of lines the player chooses from in a dialogue. Its lines and
/// their screen come with the in-game interface. Owned by the game logic.
/// Main thread only.
class ZORSpeechMenu {
 public:
  ZORSpeechMenu() = default;
  virtual ~ZORSpeechMenu() = default;
  ZORSpeechMenu(const ZORSpeechMenu&) = delete;
  ZORSpeechMenu& operator=(const ZORSpeechMenu&) = delete;

  virtual void Open() { m_open = true; }
  virtual void Close() { m_open = false; }
  bool IsOpen() const { return m_open; }
  /// One logic step with a command (2: choose the highlighted line).
  virtual void Update(std::int32_t /*command*/, float /*dt*/) {}

 private:
  bool m_open = false;
};
