/*
 * Wraps a ZORHackingGrid, which holds the game's state, with the layers, the clock and the file
 * name around it. LoadPuzzle resets and fills the grid, Start sets it running, and Update advances
 * it and publishes the time left. The script functions at the end reach the puzzle through one
 * shared logic pointer, and do nothing or answer false while that pointer or its puzzle is null.
 */
#include "game/frontend/ZORHackingPuzzle.h"

#include <cmath>

#include "engine/audio/QyAudioManager.h"
#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyNodeBase.h"
#include "game/logic/ZORLogic.h"
#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingFile.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingPuzzleCreationGui.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/Layer.h"

namespace {

// Returns a reference so that SetHackingPuzzleScriptLogic can assign through the call.
ZORLogic*& ScriptLogic() {
  static ZORLogic* logic = nullptr;
  return logic;
}

ZORHackingPuzzle* ScriptPuzzle() {
  // The puzzle is asked for on each call and not kept, so scripts follow the logic when its puzzle
  // is replaced or removed.
  ZORLogic* logic = ScriptLogic();
  return logic ? logic->GetHackerPuzzle() : nullptr;
}

}  // namespace

// Leaves m_pGrid null, which LoadPuzzle, Start and Update take as nothing to do and the state
// queries as false.
ZORHackingPuzzle::ZORHackingPuzzle() = default;

ZORHackingPuzzle::ZORHackingPuzzle(Gui::Gui* gui) : m_pGui(gui) {
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pTimeLeft = std::make_unique<Gui::ValueOut<float>>(values, "hacking", "time_left");
  m_pTimeLeft->Set(1.0f);
  m_pTimeLeftText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, "hacking", "time_left_s");
  m_pGameBGLayer = gui ? gui->FindLayer("HACKL_Root_Layer") : nullptr;
  if (ZOR_HACKING_CHECK(m_pGameBGLayer != nullptr, "m_pGameBGLayer")) m_pGameBGLayer->Hide();
  Gui::Layer* gameLayer = gui ? gui->FindLayer("HACKL_Game") : nullptr;
  if (ZOR_HACKING_CHECK(gameLayer != nullptr, "pGameLayer")) {
    const Gui::Control* root = gameLayer->GetRootControl();
    const bool hasControl = root && root->GetChildren().GetCount() > 0;
    if (ZOR_HACKING_CHECK(hasControl, "pGameLayer->RootControl().GetControls().Size() > 0")) {
      // The first child of the game layer's root control becomes the grid's parent, so the order
      // of the children in the screen file matters.
      m_pGridRoot = root->GetChildren()[0];
    }
  }
  ZOR_HACKING_CHECK(m_pGridRoot != nullptr, "m_pGridRoot");
  m_pEditor = std::make_unique<ZORHackingPuzzleCreationGui>(this, gui);
  m_pGrid = std::make_unique<ZORHackingGrid>(m_pGridRoot, m_pGameBGLayer, gui, this);
}

ZORHackingPuzzle::~ZORHackingPuzzle() {
  // A cell still dragged belongs to this puzzle's GUI: it goes with the puzzle.
  if (m_pGrid) ZORHackingSelectedEntry::Instance().ClearEntry();
  m_pGrid.reset();
  if (m_pGameBGLayer) m_pGameBGLayer->Hide();
  if (m_pEditor) m_pEditor->HideAll();
  m_pEditor.reset();
  m_fileName.clear();
  m_pTimeLeftText.reset();
  m_pTimeLeft.reset();
}

void ZORHackingPuzzle::Init() {
  if (!m_pGui) return;
  if (m_pEditor) m_pEditor->ConnectLinks();
  QyAudioManager* audio = QyAudioManager::Find();
  // Without an audio manager the node stays empty, and RestartFailSound then does nothing.
  m_failSound = audio ? audio->FindSgByName(m_failSoundName.c_str()) : QyNodePtr();
}

void ZORHackingPuzzle::RestartFailSound() {
  if (QyNodeBase* node = m_failSound.Get()) {
    // Stopped first, so that a second failure restarts a sound that is still playing.
    node->StopTrigger();
    node->Trigger();
  }
}

void ZORHackingPuzzle::LoadPuzzle(const char* name) {
  if (!m_pGrid) return;
  // Clears the old puzzle before the file is read into the same grid.
  m_pGrid->Reset();
  // "a" becomes "a.hp"; a null name is taken as empty and gives ".hp".
  m_fileName = std::string(name ? name : "") + ".hp";
  LoadHackingPuzzleFile(*m_pGrid, m_fileName.c_str());
}

void ZORHackingPuzzle::Start() {
  if (!m_pGrid) return;
  m_pGrid->SetRunning();
  if (m_pEditor && m_pEditor->IsDebugOn()) m_pEditor->SwitchDebugOff();
  if (m_pGameBGLayer) m_pGameBGLayer->Fade(true);
  if (m_debugMode && m_pEditor) m_pEditor->Show();
}

void ZORHackingPuzzle::Hide(bool immediate) {
  m_fileName.clear();
  if (m_pGameBGLayer) {
    if (immediate) {
      m_pGameBGLayer->Hide();
    } else {
      m_pGameBGLayer->Fade(false);
    }
  }
  if (m_pEditor) m_pEditor->HideAll();
  if (m_pGrid) {
    // These three fade out in both modes; `immediate` affects the background layer alone.
    for (Gui::Layer* layer :
         {m_pGrid->GetPopupLayer(), m_pGrid->GetFailLayer(), m_pGrid->GetCompleteLayer()}) {
      if (layer) layer->Fade(false);
    }
  }
}

bool ZORHackingPuzzle::IsRunning() const {
  return m_pGrid && m_pGrid->IsRunning();
}

bool ZORHackingPuzzle::IsComplete() const {
  return m_pGrid && m_pGrid->GetState() == ZORHackingGrid::STATE_COMPLETE;
}

void ZORHackingPuzzle::Update(float seconds) {
  if (!m_pGrid) return;
  m_pGrid->Update(seconds);
  const std::int32_t limit = m_pGrid->GetTimeLimit();
  const float remaining = static_cast<float>(limit) - m_pGrid->GetElapsed();
  // A share of the limit, not seconds: with a limit of 60 and 15 elapsed it is 45 / 60 = 0.75.
  m_pTimeLeft->Set(remaining / static_cast<float>(limit));
  // nearbyint rounds halves to even in the default mode, so 1.5 left shows as 2 seconds, while 0.5
  // becomes 0 and already shows the dashes.
  const std::int32_t s = QyFloatToInt(std::nearbyint(remaining));
  std::u16string text;
  // A limit below 1 shows no clock at all, and this is tested first so that such a puzzle does not
  // show the dashes of a time run out.
  if (limit < 1) {
    text.clear();
  } else if (s < 1) {
    text = u"--:--";
  } else {
    text = ZORHackingClockText(s);
  }
  m_pTimeLeftText->Set(Gui::GString<char16_t>(text.c_str()));
}

void SetHackingPuzzleScriptLogic(ZORLogic* logic) {
  // The pointer is not owned: pass null before the logic goes away, which turns the functions
  // below into no-ops.
  ScriptLogic() = logic;
}

void HackingPuzzleScriptStart() {
  if (ZORHackingPuzzle* puzzle = ScriptPuzzle()) puzzle->Start();
}

bool HackingPuzzleScriptIsRunning() {
  const ZORHackingPuzzle* puzzle = ScriptPuzzle();
  return puzzle && puzzle->IsRunning();
}

bool HackingPuzzleScriptIsComplete() {
  const ZORHackingPuzzle* puzzle = ScriptPuzzle();
  return puzzle && puzzle->IsComplete();
}

void HackingPuzzleScriptHide() {
  // Scripts get the fading form, not the immediate one.
  if (ZORHackingPuzzle* puzzle = ScriptPuzzle()) puzzle->Hide(false);
}

void HackingPuzzleScriptLoad(const char* name) {
  if (ZORHackingPuzzle* puzzle = ScriptPuzzle()) puzzle->LoadPuzzle(name);
}
