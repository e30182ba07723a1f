/*
 * Appends XML text as calls arrive, with a stack of open element names supplying both the
 * indentation and the closing tags. The larger helpers are chains of Open, Leaf and Close, so the
 * stack stays right without any work of their own. Names and texts are written verbatim, so markup
 * characters must be escaped by the caller.
 */
#include "tests/support/ScreenFileWriter.h"

ScreenFileWriter& ScreenFileWriter::Open(const std::string& name) {
  // The indent is taken before the push, which puts the tag at its parent's child level.
  m_text += std::string(m_open.size() * 2, ' ') + "<" + name + ">\n";
  m_open.push_back(name);
  return *this;
}

ScreenFileWriter& ScreenFileWriter::Close() {
  // A surplus Close is ignored.
  if (m_open.empty()) return *this;
  // Copied, because pop_back destroys the string. Popping before the indent is computed lines the
  // closing tag up with its opening one.
  const std::string name = m_open.back();
  m_open.pop_back();
  m_text += std::string(m_open.size() * 2, ' ') + "</" + name + ">\n";
  return *this;
}

ScreenFileWriter& ScreenFileWriter::Leaf(const std::string& name, const std::string& text) {
  m_text += std::string(m_open.size() * 2, ' ') + "<" + name + ">" + text + "</" + name + ">\n";
  return *this;
}

ScreenFileWriter& ScreenFileWriter::Link(const std::string& name, const std::string& value) {
  return Open("Link").Leaf("Name", name).Leaf("Value", value).Close();
}

ScreenFileWriter& ScreenFileWriter::Values(const std::string& list, const std::vector<std::string>& items) {
  Open(list);
  for (const std::string& item : items) Leaf("Value", item);
  return Close();
}

ScreenFileWriter& ScreenFileWriter::OpenControl(const std::string& name, const std::string& type, int x,
                                                int y, int width, int height) {
  return Open("Control")
      .Leaf("Name", name)
      .Leaf("Type", type)
      .Leaf("PosX", std::to_string(x))
      .Leaf("PosY", std::to_string(y))
      .Leaf("Width", std::to_string(width))
      .Leaf("Height", std::to_string(height))
      .Leaf("Static", "0");
}

ScreenFileWriter& ScreenFileWriter::OpenLayer(const std::string& name) {
  return Open("Layer").Leaf("Name", name);
}

ScreenFileWriter& ScreenFileWriter::Script(const std::string& name, const std::string& text) {
  return Open("Script").Leaf("Name", name).Leaf("Value", text).Close();
}

std::string ScreenFileWriter::Text() const {
  std::string text = m_text;
  // Closes the innermost element first and works on a copy, so writing can go on afterwards. With
  // two elements open, i runs 1, 0 and the indents are two and zero spaces.
  for (std::size_t i = m_open.size(); i-- > 0;) text += std::string(i * 2, ' ') + "</" + m_open[i] + ">\n";
  return text;
}

std::string ScreenFileWriter::Grid(int layers, int controls, const std::string& type) {
  ScreenFileWriter writer;
  writer.Open("Gui").Leaf("GuiWidth", "1024").Leaf("GuiHeight", "768").Open("MainLayers");
  for (int l = 0; l < layers; ++l) {
    writer.OpenLayer("Layer" + std::to_string(l)).Leaf("LayerVisible", "1");
    for (int c = 0; c < controls; ++c) {
      // Rows hold 25 controls, 40 apart across and 30 down: control 27 is in column 2 of row 1, at
      // x 80, y 30.
      writer.OpenControl("C" + std::to_string(l) + "_" + std::to_string(c), type, (c % 25) * 40,
                         (c / 25) * 30, 30, 20);
      // OpenControl leaves its element open; without this the next control would become a child
      // instead of a sibling.
      writer.Close();
    }
    writer.Close();
  }
  return writer.Close().Close().Text();
}

std::string ScreenFileWriter::GameScreen() {
  ScreenFileWriter writer;
  writer.Open("Gui").Leaf("GuiWidth", "1024").Leaf("GuiHeight", "768").Open("MainLayers");
  for (const char* name : {"FADEL_Root_Layer", "CN_LogoLayer", "SCENEL_Root_Layer", "SPEECHL_Root_Layer",
                           "INV_Root_Layer", "TALK_Root_Layer"}) {
    writer.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  }
  return writer.Close().Close().Text();
}
