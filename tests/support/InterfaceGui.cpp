/*
 * Supplies a GUI and localized texts from memory. The screen file is written and registered first,
 * since `Load` then asks for it by name. The texts are parsed from an in-memory file and lent to
 * the core until the destructor runs.
 */
#include "tests/support/InterfaceGui.h"

#include <stdexcept>

#include "game/logic/ZORLogicCore.h"
#include "gui/Layer.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/ScreenFileWriter.h"
#include "xq/storage/XQStreamFile.h"

InterfaceGui::InterfaceGui(const std::vector<std::string>& layers) {
  ScreenFileWriter screen;
  screen.Open("Gui").Leaf("GuiWidth", "1024").Leaf("GuiHeight", "768").Open("MainLayers");
  for (const std::string& name : layers) screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  m_files.Add("interface.xml", screen.Text());
  m_gui.Load("interface.xml");
  // At this rate a full fade over 255 alpha takes one second.
  for (const std::string& name : layers) {
    if (Gui::Layer* layer = m_gui.FindLayer(name.c_str())) layer->SetFadeRate(255.0f);
  }
}

InterfaceTexts::InterfaceTexts(ZORLogicCore& core, std::u16string_view numberedLines) : m_core(core) {
  NamedMemoryXQFile::Table files;
  files["texts"] = NumberedTextFile(numberedLines);
  NamedMemoryXQFile file(&files);
  file.SetPathAndName("texts");
  if (!file.Open(1)) throw std::runtime_error("texts do not open");
  XQStreamFile stream(&file);
  if (!m_texts.Load(stream)) throw std::runtime_error("texts do not load");
  // Comes last, so a failed open or load throws with the core untouched.
  m_core.SetGlobalText(&m_texts);
}

// Clears the core's pointer before `m_texts` is destroyed; it sets null, not whatever text was set
// earlier.
InterfaceTexts::~InterfaceTexts() {
  m_core.SetGlobalText(nullptr);
}
