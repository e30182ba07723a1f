// GUI screen files: the input is read by the GUI's XML reader and built into
// a screen by the screen loader (layers, controls of every standard type,
// links, events and scripts), then the links are connected. Nothing may
// read out of bounds, recurse without limit or crash, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/Gui.h"
#include "gui/ScreenLoader.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"
#include "tests/support/ScreenFileWriter.h"

// Everything is built anew for each input, so one run leaves no screen state to the next. The GUI
// is declared last and so is destroyed first, while the files and the log still exist.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  GuiLogRecorder log;
  MemoryGuiFiles files;
  // The explicit length keeps NUL bytes in the input and needs no terminator after it.
  files.Add("data\\global\\ui\\screen.xml", std::string(reinterpret_cast<const char*>(data), size));
  Gui::Gui gui;
  // The steps below run whatever was loaded, so a refused or half-read file must still leave a GUI
  // that can be connected, updated and drawn.
  gui.Load("data\\global\\ui\\screen.xml");
  gui.AttachLoadedLayers();
  gui.ConnectGlobalEvents();
  gui.ConnectLinks(gui.GetMainRootLayer());
  gui.ConnectRootLinks();
  gui.Update(0.1f);
  gui.Render();
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  ScreenFileWriter screen;
  screen.Open("Gui").Leaf("GuiWidth", "800").Leaf("GuiHeight", "0600").Values("Fonts", {"UI\\font"});
  screen.Open("MainLayers").OpenLayer("Menu").Leaf("LayerVisible", "1").Leaf("DeltaAlpha", "255.0");
  // This signal starts the script "show", which fades in the same layer and then runs itself
  // again: a cycle through links and scripts.
  screen.Open("SignalsSent").Link("FullyFadedIn", "RunScript.show").Close();
  const char* types[] = {"Button",  "Checkbox", "DraggableIcon", "DraggableReceiverSlot",
                         "EditBox", "Entry",    "HorizSlider",   "Image",
                         "ListBox", "Movie",    "ProgressBar",   "ScrollBarV",
                         "Text",    "TextView", "Unknown"};
  int n = 0;
  for (const char* type : types) {
    ++n;
    // 010 is an octal literal, so the last two arguments are 8 and 16.
    screen.OpenControl(std::string("c") + std::to_string(n), type, n, n, 010, 0x10);
    screen.Open("ValueIn").Link("Colour", "\"C(255,128,0,255)\"").Link("Rotation", "Menu.Out").Close();
    screen.Open("Slots").Link("Clicked", "Menu.HideLayer").Close();
    // Opened before the outer control is closed, so each type also gets a child.
    screen.OpenControl("inner" + std::to_string(n), "Entry").Close();
    screen.Close();
  }
  screen.Close().Close();
  screen.Open("MouseLayer").OpenLayer("Cursor").Close().Close();
  // The signal already linked in the layer itself gets a second receiver here.
  screen.Open("GlobalEvents").Open("Event").Leaf("SignalOwner", "Menu").Leaf("SignalName", "FullyFadedIn");
  screen.Leaf("SlotOwner", "Menu").Leaf("SlotName", "HideLayer").Close().Close();
  screen.Open("Scripts").Script("show", "Layer.FadeIn(\"Menu\",255.0);sleep(1.0);Event.RunScript(\"show\");");
  screen.Close();
  std::string deep;
  // Each round leaves two elements open, so 400 rounds nest 800 deep.
  for (int i = 0; i < 400; ++i) deep += "<Layer><Control><Type>Entry</Type>";
  return {
      {"screen", FuzzBytes(screen.Text())},
      {"grid", FuzzBytes(ScreenFileWriter::Grid(2, 30, "Image"))},
      {"deep", FuzzBytes("<Gui><MainLayers>" + deep)},
      {"comments", FuzzBytes("<?xml?><!-- a > b --><Gui><!>x<GuiWidth>0</GuiWidth></Gui>")},
      {"cut", FuzzBytes("<Gui><MainLayers><Layer><Name>A")},
  };
}
