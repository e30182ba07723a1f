#pragma once
// A reader of one input device that updates its named inputs once per frame.

#include <cstdint>

/// Base of the framework's controllers: whether some input was active at the
/// last update, and how long none has been. Main thread only.
class XQController {
 public:
  XQController() = default;
  virtual ~XQController() = default;
  XQController(const XQController&) = delete;
  XQController& operator=(const XQController&) = delete;

  /// Reads the device and updates the inputs; `seconds` is the frame time.
  virtual void Update(float seconds) = 0;
  /// The idle time becomes 0.
  virtual void ResetIdleTime() { m_idleTime = 0.0f; }

  /// Some input was active at the last update.
  bool IsActive() const { return m_active != 0; }
  /// Seconds since the last update with an active input.
  float GetIdleTime() const { return m_idleTime; }

 protected:
  std::uint32_t m_active = 0;
  float m_idleTime = 0.0f;
};
