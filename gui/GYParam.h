#pragma once
// One parameter of a GUI script statement.

#include <cstdint>

#include "gui/GString.h"

namespace Gui {

/// A float, an int or a text, as the script wrote it.
class GYParam {
 public:
  static constexpr std::int32_t kFloat = 0;
  static constexpr std::int32_t kInt = 1;
  static constexpr std::int32_t kString = 2;

  virtual ~GYParam() = default;

  void SetFloat(float value) {
    m_type = kFloat;
    m_float = value;
  }
  void SetInt(std::int32_t value) {
    m_type = kInt;
    m_int = value;
  }
  void SetString(const char* text, std::int32_t count = -1) {
    m_type = kString;
    m_text.Assign(text, count);
  }

  std::int32_t GetType() const { return m_type; }
  float GetFloat() const { return m_float; }
  std::int32_t GetInt() const { return m_int; }
  const char* GetString() const { return m_text.c_str(); }

 private:
  std::int32_t m_type = kInt;
  float m_float = 0.0f;
  std::int32_t m_int = 0;
  GString<char> m_text;
};

}  // namespace Gui
