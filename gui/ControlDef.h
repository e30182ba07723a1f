#pragma once
// The definition a control is built from.

#include "gui/GString.h"
#include "gui/GuiArray.h"

namespace Gui {

class Gui;

/// Name, type, position and size (layout units), the static flag (true
/// unless told otherwise), the Data and Fonts lists and the owning GUI root
/// of a control to build; filled by the screen loader or by code. The
/// factory sets the GUI when it builds the control.
class ControlDef {
 public:
  ControlDef() = default;
  ControlDef(Gui* gui, const char* name, const char* type = "", float x = 0.0f, float y = 0.0f,
             float width = 0.0f, float height = 0.0f)
      : m_pGui(gui), m_name(name), m_type(type), m_x(x), m_y(y), m_width(width), m_height(height) {}
  ControlDef(const ControlDef&) = delete;
  ControlDef& operator=(const ControlDef&) = delete;

  Gui* GetGui() const { return m_pGui; }
  /// The factory's mark of the GUI it builds for (the definition is the
  /// caller's; only this field changes).
  void SetGui(Gui* gui) const { m_pGui = gui; }
  const GString<char>& GetName() const { return m_name; }
  const GString<char>& GetType() const { return m_type; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  bool IsStatic() const { return m_bStatic; }
  void SetStatic(bool isStatic) { m_bStatic = isStatic; }
  /// The Data list (texture names for the standard types), in file order.
  GuiArray<GString<char>>& GetData() { return m_data; }
  const GuiArray<GString<char>>& GetData() const { return m_data; }
  /// The Fonts list, in file order.
  GuiArray<GString<char>>& GetFonts() { return m_fonts; }
  const GuiArray<GString<char>>& GetFonts() const { return m_fonts; }

 private:
  mutable Gui* m_pGui = nullptr;
  GString<char> m_name;
  GString<char> m_type;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_width = 0.0f;
  float m_height = 0.0f;
  bool m_bStatic = true;
  GuiArray<GString<char>> m_fonts;
  GuiArray<GString<char>> m_data;
};

}  // namespace Gui
