#pragma once
// The definition a control is built from.

#include "gui/GString.h"

namespace Gui {

class Gui;

/// Name, type, position and size (layout units), the static flag and the
/// owning GUI root of a control to build; filled by the screen loader or by
/// code.
class ControlDef {
 public:
  ControlDef() = default;
  ControlDef(Gui* gui, const char* name, const char* type = "", float x = 0.0f, float y = 0.0f,
             float width = 0.0f, float height = 0.0f)
      : m_pGui(gui), m_name(name), m_type(type), m_x(x), m_y(y), m_width(width), m_height(height) {}

  Gui* GetGui() const { return m_pGui; }
  const GString<char>& GetName() const { return m_name; }
  const GString<char>& GetType() const { return m_type; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  bool IsStatic() const { return m_bStatic; }
  void SetStatic(bool isStatic) { m_bStatic = isStatic; }

 private:
  Gui* m_pGui = nullptr;
  GString<char> m_name;
  GString<char> m_type;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_width = 0.0f;
  float m_height = 0.0f;
  bool m_bStatic = false;
};

}  // namespace Gui
