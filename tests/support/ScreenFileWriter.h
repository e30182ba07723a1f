#pragma once
// Writes GUI screen files (the GUI's element-only XML) for tests and seeds.

#include <string>
#include <vector>

/// Builds the text of a screen file element by element: `Open` and `Close`
/// bracket an element with children, `Leaf` writes an element with a text.
/// Helpers write the screen format's Link, Value, Layer and Control parts.
class ScreenFileWriter {
 public:
  ScreenFileWriter& Open(const std::string& name);
  ScreenFileWriter& Close();
  ScreenFileWriter& Leaf(const std::string& name, const std::string& text);
  /// A "Link" with Name and Value.
  ScreenFileWriter& Link(const std::string& name, const std::string& value);
  /// A list element holding one "Value" per item.
  ScreenFileWriter& Values(const std::string& list, const std::vector<std::string>& items);
  /// A "Control" with Name, Type, PosX, PosY, Width, Height and Static 0,
  /// left open for further keys and children.
  ScreenFileWriter& OpenControl(const std::string& name, const std::string& type, int x = 0, int y = 0,
                                int width = 10, int height = 10);
  /// A "Layer" with its Name, left open.
  ScreenFileWriter& OpenLayer(const std::string& name);
  /// A "Script" with Name and Value.
  ScreenFileWriter& Script(const std::string& name, const std::string& text);

  /// The text so far, with every open element closed.
  std::string Text() const;

  /// A whole screen: `Gui` root with `layers` main layers of `controls`
  /// controls of `type` each, laid out in rows.
  static std::string Grid(int layers, int controls, const std::string& type);
  /// The game's start-up screen as the application's tests need it: the
  /// fade, logo and cut-scene layers the application drives, and the empty
  /// layers of the speech line, the inventory and the speech menu.
  static std::string GameScreen();

 private:
  std::string m_text;
  std::vector<std::string> m_open;
};
