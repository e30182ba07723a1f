/*
 * Sets up a GUI holding the puzzle's screen and drives the puzzle through it as a player would.
 * The constructor prepares files, textures and the screen; the puzzle itself is built on first
 * use, because `Frame`, and `Picture` through `Grid`, go by way of `Make`. Mouse actions call the
 * control's handlers directly, with the mouse state set by hand for a drag, while `Signal` reaches
 * a slot without any control. Some of the state is static and outlives the object, so the
 * destructor resets it.
 */
#include "tests/support/HackingPuzzleWorld.h"

#include "game/frontend/ZORControlFactory.h"
#include "game/puzzles/ZORHackingGridEntry.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/CapturedControl.h"
#include "gui/DraggableControl.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MouseState.h"
#include "gui/Slot.h"
#include "tests/support/ScreenFileWriter.h"
#include "xq/storage/XQFile.h"

// Each Close ends the innermost open element, so the order of the calls is the nesting. The popup,
// failed and complete layers are written before the root layer closes, which makes them its
// children, next to the game layer.
std::string HackingPuzzleScreen() {
  ScreenFileWriter writer;
  writer.Open("Gui").Leaf("GuiWidth", "1000").Leaf("GuiHeight", "1000").Open("MainLayers");
  writer.OpenLayer("HACKL_Root_Layer").Leaf("LayerVisible", "1");
  writer.OpenLayer("HACKL_Game").Leaf("LayerVisible", "1");
  writer.OpenControl("hack_grid", "Entry", 0, 0, 320, 384).Close();
  writer.Close();
  for (const char* name : {"HACKL_Popup", "HACKL_Failed", "HACKL_Complete"}) {
    writer.OpenLayer(name).Leaf("LayerVisible", "1").Close();
  }
  writer.Close();
  writer.OpenLayer("HACK_Create_Root_Layer").Leaf("LayerVisible", "1");
  writer.OpenLayer("HACKL_Creation_Opts").Leaf("LayerVisible", "1");
  writer.OpenControl("hack_bin", "ZORHackingDeleteEntryControl", 400, 0, 64, 64);
  writer.Values("Data", {"hacking_bin"});
  writer.Open("Slots").Link("receive_drag", "hc.bin").Close();
  writer.Close();
  writer.Close();
  writer.Close();
  return writer.Close().Close().Text();
}

HackingPuzzleWorld::HackingPuzzleWorld() {
  XQFile::SetDefaultPathPrefix(temp.Path().c_str());
  for (const char* name :
       {"hacking_start", "hacking_route", "hacking_end", "hacking_mirror", "hacking_double_mirror",
        "hacking_double_slit_mirror", "hacking_refract", "hacking_oneway_arrow", "hacking_oneway",
        "hacking_split180", "hacking_split45", "hacking_failer", "hacking_fixed_double_mirror"}) {
    world.AddTexture(name, 32, 32);
  }
  // The wall is drawn smaller than its holder, as some of the game's pictures are.
  world.AddTexture("hacking_wall", 20, 20);
  world.AddTexture("hacking_beam", 8, 32);
  world.AddTexture("hacking_bin", 64, 64);
  // Set before the load, since the screen names a control type of the game,
  // "ZORHackingDeleteEntryControl".
  world.gui.SetControlFactory(&ZORControlFactory::Instance());
  world.files.Add("hacking.xml", HackingPuzzleScreen());
  world.gui.Load("hacking.xml");
  world.gui.AttachLoadedLayers();
  // Mouse positions are layout units.
  world.gui.SetReferenceSize(1000, 1000);
  // Equal to the reference size, so one screen pixel is one layout unit.
  world.gui.SetScreenSize(1000, 1000);
  world.gui.Update(0.0f);
}

// The puzzle goes first, while the GUI it was given still exists. The calls after it clear static
// state that would otherwise carry over into the next test.
HackingPuzzleWorld::~HackingPuzzleWorld() {
  puzzle.reset();
  ZORHackingSelectedEntry::ResetForTests();
  Gui::CapturedControl::Reset();
  XQFile::ClearPathPrefixes();
}

// A test can write layouts or change the GUI before the first call; later calls return the same
// puzzle without another Init.
ZORHackingPuzzle& HackingPuzzleWorld::Make() {
  if (!puzzle) {
    puzzle = std::make_unique<ZORHackingPuzzle>(&world.gui);
    puzzle->Init();
    world.gui.Update(0.0f);
  }
  return *puzzle;
}

std::string HackingPuzzleWorld::LayoutPath(const std::string& fileName) const {
  return temp.Path() + "/Data/Global/Logic/HackGame/" + fileName;
}

void HackingPuzzleWorld::WriteLayout(const std::string& name, const HackingLayoutWriter& layout) const {
  layout.WriteTo(LayoutPath(name + ".hp"));
}

// Input comes first, so the puzzle's update sees this frame's mouse events, and the GUI updates
// last, after the puzzle has made its changes.
void HackingPuzzleWorld::Frame(float seconds) {
  world.gui.ProcessInput();
  Make().Update(seconds);
  world.gui.Update(seconds);
}

// Null both when the grid has no holder at (x, y) and when the holder is empty.
Gui::Control* HackingPuzzleWorld::Picture(std::int32_t x, std::int32_t y) {
  ZORHackingGridEntryHolder* holder = Grid().GetHolder(x, y);
  ZORHackingGridEntry* entry = holder ? holder->GetEntry() : nullptr;
  return entry ? entry->GetControl() : nullptr;
}

// Does nothing, without a failure, when the control is null or not draggable, so a test should
// check the outcome of the drag.
void HackingPuzzleWorld::Drag(Gui::Control* control, std::int32_t x, std::int32_t y) {
  auto* draggable = dynamic_cast<Gui::DraggableControl*>(control);
  if (!draggable) return;
  world.gui.Update(0.0f);
  const Gui::Vector2 at = control->GetAbsolutePosition();
  // The press lands 4 units inside the top left corner: a control at (400, 0) is pressed at (404,
  // 4) and first dragged to (424, 24).
  const auto sx = static_cast<std::int32_t>(at.x) + 4;
  const auto sy = static_cast<std::int32_t>(at.y) + 4;
  world.MoveMouse(control, sx, sy, 0, 0);
  draggable->OnLeftPressed();
  world.MoveMouse(control, sx + 20, sy + 20, 0, 1);
  // The drop point has to be in the mouse state before the release, as the receiver is the control
  // under it.
  world.gui.GetMouseState().Update(true, x, y, 0, 0);
  draggable->OnLeftReleased();
  // The GUI's own input pass must not see the release again.
  world.gui.GetMouseState().Update(true, x, y, 0, 0);
  world.gui.GetMouseState().SetActive(false);
}

// A right click sends only the release; a left click sends the press and the release.
void HackingPuzzleWorld::Click(Gui::Control* control, bool right) {
  auto* draggable = dynamic_cast<Gui::DraggableControl*>(control);
  if (!draggable) return;
  if (right) {
    draggable->OnRightReleased();
    return;
  }
  draggable->OnLeftPressed();
  draggable->OnLeftReleased();
}

// Runs the slot at once, before returning; false means that no slot was found and nothing ran.
bool HackingPuzzleWorld::Signal(const char* owner, const char* name) {
  Gui::Slot<Gui::MessageEmpty>* slot =
      Gui::AsSlot<Gui::MessageEmpty>(world.gui.GetEventManager().FindSlot(owner, name));
  if (!slot) return false;
  Gui::MessageEmpty message;
  slot->Invoke(message);
  return true;
}
