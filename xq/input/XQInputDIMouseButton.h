#pragma once
// A mouse button as a named input.

#include <cstdint>

#include "xq/input/XQInput.h"

/// A mouse button (0 left, 1 right, 2 middle, up to 7), over the range
/// (-1, 1): the maximum while pressed, else the minimum.
class XQInputDIMouseButton : public XQInput {
 public:
  XQInputDIMouseButton(const char* name, std::uint32_t buttonId)
      : XQInput(name, -1.0f, 1.0f), m_buttonId(buttonId) {}

  float GetValue() override { return m_pressed ? m_maxValue : m_minValue; }
  bool IsActive(bool newlyOnly) override { return Report(m_pressed, newlyOnly); }
  /// Pressed when the value is above 0.
  void SetRaw(float value) override { m_pressed = value > 0.0f; }

  std::uint32_t GetButtonId() const { return m_buttonId; }
  bool IsPressed() const { return m_pressed; }
  /// Set by the mouse controller at each update.
  void SetPressed(bool pressed) { m_pressed = pressed; }

 private:
  std::uint32_t m_buttonId;
  bool m_pressed = false;
};
