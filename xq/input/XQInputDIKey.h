#pragma once
// A key of the keyboard as a named input.

#include <cstdint>

#include "xq/input/XQInput.h"

/// A key by its DirectInput key code (0 to 255), over the range (0, 1): the
/// maximum while pressed, else the minimum.
class XQInputDIKey : public XQInput {
 public:
  XQInputDIKey(const char* name, std::uint32_t keyCode) : XQInput(name, 0.0f, 1.0f), m_keyCode(keyCode) {}

  float GetValue() override { return m_pressed ? m_maxValue : m_minValue; }
  bool IsActive(bool newlyOnly) override { return Report(m_pressed, newlyOnly); }
  /// Pressed when the value is above 0.
  void SetRaw(float value) override { m_pressed = value > 0.0f; }

  std::uint32_t GetKeyCode() const { return m_keyCode; }
  void SetKeyCode(std::uint32_t keyCode) { m_keyCode = keyCode; }
  bool IsPressed() const { return m_pressed; }
  /// Set by the keyboard controller at each update.
  void SetPressed(bool pressed) { m_pressed = pressed; }

 private:
  std::uint32_t m_keyCode;
  bool m_pressed = false;
};
