#pragma once
// The game's mouse: the cursor over the set and the GUI.

#include <cstdint>

/// The PC mouse controller. It is inactive while disabled; the cursor and
/// its pick come with the input policy. Main thread only.
class ZORMouseController {
 public:
  explicit ZORMouseController(std::int32_t mode) : m_mode(mode) {}
  virtual ~ZORMouseController() = default;
  ZORMouseController(const ZORMouseController&) = delete;
  ZORMouseController& operator=(const ZORMouseController&) = delete;

  /// Makes the mouse inactive (the logo movies take no clicks).
  virtual void Disable() { m_bActive = false; }
  virtual void Enable() { m_bActive = true; }
  bool IsActive() const { return m_bActive; }
  std::int32_t GetMode() const { return m_mode; }

 private:
  std::int32_t m_mode;
  bool m_bActive = true;
};
