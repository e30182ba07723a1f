/*
 * Runs the layout editor: GUI signals under one owner name reach member functions that change the
 * puzzle's grid, and two text values report the debug switch and the time limit back to the GUI.
 * The constructor registers the slots from two tables, one of plain commands and one that ties a
 * cell kind to each add button. Handlers fetch the grid from the puzzle at each call and do
 * nothing to it when there is none. After the time buttons change the limit, the text is read back
 * from the grid, which decides what the limit really becomes.
 */
#include "game/puzzles/ZORHackingPuzzleCreationGui.h"

#include <cstdio>

#include "game/frontend/ZORHackingPuzzle.h"
#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingFile.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/Gui.h"
#include "gui/Layer.h"

namespace {

constexpr const char* kOwner = "hc";
// Seconds added or taken per press.
constexpr std::int32_t kTimeStep = 10;

struct AddSlot {
  const char* name;
  ZORHackingGridEntry::EntryType type;
};

// One row per cell kind, all 13 but `NONE`. The constructor makes a slot from each row, so a new
// kind needs only a row here to get its button's slot.
constexpr AddSlot kAddSlots[] = {
    {"add_start", ZORHackingGridEntry::START},
    {"add_route", ZORHackingGridEntry::ROUTE},
    {"add_end", ZORHackingGridEntry::END},
    {"add_wall", ZORHackingGridEntry::WALL},
    {"add_fail", ZORHackingGridEntry::FAILER},
    {"add_mirror", ZORHackingGridEntry::MIRROR},
    {"add_double_mirror", ZORHackingGridEntry::DOUBLE_MIRROR},
    {"add_fixed_double_mirror", ZORHackingGridEntry::FIXED_DOUBLE_MIRROR},
    {"add_double_slit_mirror", ZORHackingGridEntry::DOUBLE_SLIT_MIRROR},
    {"add_refract", ZORHackingGridEntry::REFRACT},
    {"add_oneway", ZORHackingGridEntry::ONE_WAY},
    {"add_split180", ZORHackingGridEntry::SPLIT180},
    {"add_split45", ZORHackingGridEntry::SPLIT45},
};

Gui::GString<char16_t> Text(const std::u16string& text) {
  return Gui::GString<char16_t>(text.c_str());
}

}  // namespace

// Pads by choosing among four formats, one for each mix of short and long fields: 65 seconds is 1
// and 5 and gives "01:05", 610 is 10 and 10 and gives "10:10". Expects zero or more; the grid's -1
// for no limit is handled by `RefreshMaxTime`.
std::u16string ZORHackingClockText(std::int32_t seconds) {
  const std::int32_t minutes = seconds / 60;
  const std::int32_t rest = seconds % 60;
  const char* format = "0%d:0%d";
  if (minutes >= 10) {
    format = rest >= 10 ? "%d:%d" : "%d:0%d";
  } else if (rest >= 10) {
    format = "0%d:%d";
  }
  char text[32];
  std::snprintf(text, sizeof text, format, minutes, rest);
  std::u16string wide;
  // The text holds only digits and a colon, so each byte is the same character in UTF-16.
  for (const char* c = text; *c; ++c) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  return wide;
}

ZORHackingPuzzleCreationGui::ZORHackingPuzzleCreationGui(ZORHackingPuzzle* puzzle, Gui::Gui* gui)
    : m_pHackingPuzzle(puzzle), m_pGui(gui) {
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pDebugText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, kOwner, "debug_str");
  m_pDebugText->Set(Text(u"Off"));
  m_pMaxTime = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, kOwner, "max_time");
  m_pMaxTime->Set(Text(u"00:00"));
  ZOR_HACKING_CHECK(m_pHackingPuzzle != nullptr, "m_pHackingPuzzle");
  if (gui) {
    m_pRootLayer = gui->FindLayer("HACK_Create_Root_Layer");
    m_pCreationButtons = gui->FindLayer("HACKL_Creation_Opts");
  }
  // Hidden at once here, while `Show` and `HideAll` fade. If the check returns, the layer stays
  // null, and later uses test for that.
  if (ZOR_HACKING_CHECK(m_pRootLayer != nullptr, "m_pRootLayer")) m_pRootLayer->Hide();
  if (ZOR_HACKING_CHECK(m_pCreationButtons != nullptr, "m_pCreationButtons")) m_pCreationButtons->Hide();

  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using Plain = void (ZORHackingPuzzleCreationGui::*)();
  const struct {
    const char* name;
    Plain handler;
  } plain[] = {
      {"toggle_debug", &ZORHackingPuzzleCreationGui::OnToggleDebug},
      {"force_fail", &ZORHackingPuzzleCreationGui::OnForceFail},
      {"force_complete", &ZORHackingPuzzleCreationGui::OnForceComplete},
      {"save", &ZORHackingPuzzleCreationGui::OnSave},
      {"bin", &ZORHackingPuzzleCreationGui::OnBin},
      {"reset", &ZORHackingPuzzleCreationGui::OnReset},
      {"remove_time", &ZORHackingPuzzleCreationGui::OnRemoveTime},
      {"add_time", &ZORHackingPuzzleCreationGui::OnAddTime},
  };
  // Both slot kinds are kept through their common base, so one vector owns them and one clear ends
  // them all.
  for (const auto& slot : plain) {
    m_slots.push_back(std::make_unique<Gui::MessageSlot<ZORHackingPuzzleCreationGui, Gui::MessageEmpty>>(
        events, kOwner, slot.name, this, slot.handler));
  }
  // The cell kind is bound into the slot, so a single handler serves all the add buttons.
  for (const AddSlot& slot : kAddSlots) {
    m_slots.push_back(
        std::make_unique<Gui::ParameterSlot<ZORHackingPuzzleCreationGui, ZORHackingGridEntry::EntryType>>(
            events, kOwner, slot.name, this, &ZORHackingPuzzleCreationGui::OnAdd, slot.type));
  }
}

ZORHackingPuzzleCreationGui::~ZORHackingPuzzleCreationGui() {
  // `m_slots` is the first member and would otherwise be destroyed last, after the text values its
  // handlers write to.
  m_slots.clear();
}

void ZORHackingPuzzleCreationGui::ConnectLinks() {
  if (m_pGui && m_pRootLayer) m_pGui->ConnectLinks(m_pRootLayer);
}

void ZORHackingPuzzleCreationGui::Show() {
  if (m_pRootLayer) m_pRootLayer->Fade(true);
  if (m_debug && m_pCreationButtons) m_pCreationButtons->Fade(true);
  // Read again on showing, since the limit may have changed while the editor was hidden.
  RefreshMaxTime();
}

void ZORHackingPuzzleCreationGui::HideAll() {
  if (m_pRootLayer) m_pRootLayer->Fade(false);
  if (m_pCreationButtons) m_pCreationButtons->Fade(false);
}

void ZORHackingPuzzleCreationGui::SwitchDebugOff() {
  // Goes through the toggle so that the text, the buttons and the grid follow the flag; when it is
  // already off, nothing is touched.
  if (m_debug) OnToggleDebug();
}

void ZORHackingPuzzleCreationGui::RefreshMaxTime() {
  const ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr;
  const std::int32_t limit = grid ? grid->GetTimeLimit() : -1;
  // -1 stands for no limit, and is also used above when there is no grid; both read "00:00".
  m_pMaxTime->Set(Text(limit == -1 ? std::u16string(u"00:00") : ZORHackingClockText(limit)));
}

void ZORHackingPuzzleCreationGui::OnToggleDebug() {
  // Flipped first, since the text, the fade and the grid's mode below all take the new value.
  m_debug = !m_debug;
  m_pDebugText->Set(Text(m_debug ? u"On" : u"Off"));
  if (m_pCreationButtons) m_pCreationButtons->Fade(m_debug);
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr)
    grid->SetDebug(m_debug);
}

void ZORHackingPuzzleCreationGui::OnForceFail() {
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) grid->ForceFail();
}

void ZORHackingPuzzleCreationGui::OnForceComplete() {
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) grid->ForceComplete();
}

void ZORHackingPuzzleCreationGui::OnSave() {
  const ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr;
  // A grid implies a puzzle, so the file name can be read without another test. The layout goes to
  // the file the puzzle currently names.
  if (grid) WriteHackingPuzzleFile(*grid, m_pHackingPuzzle->GetFileName().c_str());
}

void ZORHackingPuzzleCreationGui::OnBin() {
  ZORHackingSelectedEntry& selected = ZORHackingSelectedEntry::Instance();
  // A cell can be binned only while it is dragged, when it belongs to no holder.
  if (!ZOR_HACKING_CHECK(selected.HasEntry(), "ZORHackingSelectedEntry::Instance().HasEntry()")) return;
  selected.ClearEntry();
  // A dragged cell still counts as one of the grid's items, so deleting it has to be reported to
  // the grid, or the count would stay one too high.
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) grid->ForgetItem();
}

void ZORHackingPuzzleCreationGui::OnReset() {
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) {
    grid->Reset();
    // Comes after the reset, so that the emptied grid runs and can be edited further.
    grid->SetRunning();
  }
}

void ZORHackingPuzzleCreationGui::OnRemoveTime() {
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) {
    grid->AdjustTimeLimit(-kTimeStep);
  }
  // Shows what the grid made of the step: 10 less 10 becomes no limit, not 0.
  RefreshMaxTime();
}

void ZORHackingPuzzleCreationGui::OnAddTime() {
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) {
    grid->AdjustTimeLimit(kTimeStep);
  }
  RefreshMaxTime();
}

void ZORHackingPuzzleCreationGui::OnAdd(ZORHackingGridEntry::EntryType type) {
  if (ZORHackingGrid* grid = m_pHackingPuzzle ? m_pHackingPuzzle->GetGrid() : nullptr) {
    // (-1, -1) lets the grid pick the first free holder; the cell starts at rotation 0. A full
    // grid adds nothing.
    grid->AddEntry(type, -1, -1, 0);
  }
}
