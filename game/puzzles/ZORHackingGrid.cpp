/*
 * Holds the cells of the hacking puzzle and decides its outcome. Adding a cell only sets the dirty
 * flag; the next Update of a running grid in play calls Retrace, which resets the cells, traces a
 * beam from each start and turns the cells' verdicts into a state. Update then runs the failure
 * delay and the result display off that state. Holders are kept row by row, and width and height
 * must change together with them.
 */
#include "game/puzzles/ZORHackingGrid.h"

#include "game/frontend/ZORHackingPuzzle.h"
#include "game/puzzles/ZORHackingBeam.h"
#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/Gui.h"
#include "gui/Layer.h"

// Reset comes last, as it builds the holders under the grid root. Without a gui the three layers
// stay null, which the checks report.
ZORHackingGrid::ZORHackingGrid(Gui::Control* gridRoot, Gui::Layer* rootLayer, Gui::Gui* gui,
                               ZORHackingPuzzle* puzzle)
    : m_pRootLayer(rootLayer),
      m_pBar(std::make_unique<Gui::ValueOut<float>>(gui ? &gui->GetValueManager() : nullptr, "hacking",
                                                    "dlbar")),
      m_pGui(gui),
      m_pPuzzle(puzzle),
      m_pGridRoot(gridRoot) {
  m_pBar->Set(1.0f);
  if (gui) {
    m_pFailLayer = gui->FindLayer("HACKL_Failed");
    m_pCompleteLayer = gui->FindLayer("HACKL_Complete");
    m_pPopupLayer = gui->FindLayer("HACKL_Popup");
  }
  if (ZOR_HACKING_CHECK(m_pFailLayer != nullptr, "m_pFailLayer")) m_pFailLayer->Hide();
  if (ZOR_HACKING_CHECK(m_pCompleteLayer != nullptr, "m_pCompleteLayer")) m_pCompleteLayer->Hide();
  if (ZOR_HACKING_CHECK(m_pPopupLayer != nullptr, "m_pPopupLayer")) m_pPopupLayer->Hide();
  Reset();
}

ZORHackingGrid::~ZORHackingGrid() {
  FadeResultLayers(false);
  m_pPopupLayer = m_pFailLayer = m_pCompleteLayer = nullptr;
  Clear();
  m_pBar.reset();
}

void ZORHackingGrid::FadeResultLayers(bool in) {
  for (Gui::Layer* layer : {m_pPopupLayer, m_pFailLayer, m_pCompleteLayer}) {
    if (layer) layer->Fade(in);
  }
}

void ZORHackingGrid::AddEntry(ZORHackingGridEntry::EntryType type, std::int32_t x, std::int32_t y,
                              std::int32_t direction) {
  m_dirty = true;
  // One -1 is enough to replace both coordinates. A full grid ends the call here without a
  // message.
  if (x == -1 || y == -1) {
    const ZORHackingGridEntryHolder* empty = FindEmptyHolder();
    if (!empty) return;
    x = empty->GetX();
    y = empty->GetY();
  }
  // Only the upper bounds are tested here; a negative such as -5 passes and is refused by
  // GetIndex, which gives -1.
  if (!ZOR_HACKING_CHECK(x < m_width && y < m_height, "FALSE")) return;
  std::unique_ptr<ZORHackingGridEntry> entry = ZORHackingGridEntry::Create(type, this);
  if (!ZOR_HACKING_CHECK(entry != nullptr, "pEntry")) return;
  entry->GetRotation().Set(direction);
  const std::int32_t index = GetIndex(x, y);
  if (index < 0) return;
  ZORHackingGridEntryHolder* holder = m_holders[static_cast<std::size_t>(index)].get();
  // A taken holder is refused before anything changes: no cell placed, none counted.
  if (!ZOR_HACKING_CHECK(holder->IsEmpty(), "IsEmpty()")) return;
  holder->Place(std::move(entry));
  ZOR_HACKING_CHECK(entry == nullptr, "pEntry==NULL");  // NOLINT(bugprone-use-after-move): the handover
  ++m_numItems;
}

// Debug mode is kept along with the time limit. The counters restart only after Clear, so a new
// control cannot take the name of a cell still in the grid.
void ZORHackingGrid::Reset() {
  m_failCountdown = 0.0f;
  m_elapsed = 0.0f;
  m_resultShown = false;
  m_running = false;
  m_state = STATE_PLAYING;
  m_dirty = true;
  Clear();
  Resize(kWidth, kHeight);
  m_controlCounter = 0;
  m_beamCounter = 0;
  ZORHackingSelectedEntry::Instance().ClearEntry();
}

// A size of 0 or less leaves the grid empty. Rows are the outer loop so that the order of
// insertion matches GetIndex: in a grid 10 wide, (4, 3) lands at index 34.
void ZORHackingGrid::Resize(std::int32_t width, std::int32_t height) {
  Clear();
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  m_holders.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      m_holders.push_back(std::make_unique<ZORHackingGridEntryHolder>(this, m_pGridRoot, x, y));
    }
  }
}

// The size goes to 0 with the holders, so GetIndex refuses every position until the next Resize. A
// cell being dragged is held by the selection and is not touched here.
void ZORHackingGrid::Clear() {
  m_holders.clear();
  m_width = 0;
  m_height = 0;
  m_beams.clear();
  m_numItems = 0;
}

std::int32_t ZORHackingGrid::GetIndex(std::int32_t x, std::int32_t y) const {
  if (!ZOR_HACKING_CHECK(x >= 0 && x < m_width && y >= 0 && y < m_height,
                         "x >= 0 && x < m_width && y >= 0 && y < m_height")) {
    return -1;
  }
  return x + y * m_width;
}

ZORHackingGridEntryHolder* ZORHackingGrid::GetHolder(std::int32_t x, std::int32_t y) const {
  const std::int32_t index = GetIndex(x, y);
  return index < 0 ? nullptr : m_holders[static_cast<std::size_t>(index)].get();
}

ZORHackingGridEntryHolder* ZORHackingGrid::GetHolder(std::int32_t index) const {
  if (!ZOR_HACKING_CHECK(index >= 0 && index < GetWidth() * GetHeight(), "i<(GetWidth()*GetHeight())")) {
    return nullptr;
  }
  return m_holders[static_cast<std::size_t>(index)].get();
}

ZORHackingGridEntryHolder* ZORHackingGrid::FindEmptyHolder() const {
  for (const auto& holder : m_holders) {
    if (holder->IsEmpty()) return holder.get();
  }
  return nullptr;
}

void ZORHackingGrid::SetDebug(bool on) {
  // The flag must be set first, as UpdateAllowDrag asks the grid for it. That call also undoes the
  // freeze of a finished puzzle.
  m_debug = on;
  for (const auto& holder : m_holders) {
    if (ZORHackingGridEntry* entry = holder->GetEntry()) entry->UpdateAllowDrag();
  }
  m_failCountdown = 0.0f;
  m_state = STATE_PLAYING;
  m_resultShown = false;
  m_dirty = true;
  FadeResultLayers(false);
}

void ZORHackingGrid::AdjustTimeLimit(std::int32_t seconds) {
  // A limit of 30 with -40 added gives -10 and so none; with no limit, 20 makes it 20 and -5
  // changes nothing. The time already used is given back.
  if (m_timeLimit != -1) {
    m_timeLimit += seconds;
  } else if (seconds > 0) {
    m_timeLimit = seconds;
  }
  m_elapsed = 0.0f;
  if (m_timeLimit <= 0) m_timeLimit = -1;
}

// Leaves the display to the next Update, which skips tracing and the clock in this state.
void ZORHackingGrid::ForceFail() {
  m_resultShown = false;
  m_resultTime = 0.0f;
  m_state = STATE_FAILED;
}

void ZORHackingGrid::ForceComplete() {
  m_resultTime = 0.0f;
  m_resultShown = false;
  m_state = STATE_COMPLETE;
}

void ZORHackingGrid::Retrace() {
  // 1.
  m_beams.clear();
  // 2.
  std::vector<const ZORHackingGridEntryHolder*> starts;
  bool hasEnd = false;
  for (const auto& holder : m_holders) {
    ZORHackingGridEntry* entry = holder->GetEntry();
    if (!entry) continue;
    if (entry->AsStart()) {
      starts.push_back(holder.get());
    } else if (entry->AsEnd()) {
      hasEnd = true;
    }
    // Every cell is reset before the first trace, so starts are only collected in this loop.
    entry->ResetTrace();
  }
  // 3.
  for (const ZORHackingGridEntryHolder* start : starts) {
    auto beam = std::make_unique<ZORHackingBeam>(this);
    beam->Trace(start->GetX(), start->GetY());
    m_beams.push_back(std::move(beam));
  }
  // 4.
  if (!hasEnd || m_debug) {
    m_state = STATE_PLAYING;
  } else {
    bool unsatisfied = false;
    bool failed = false;
    for (const auto& holder : m_holders) {
      ZORHackingGridEntry* entry = holder->GetEntry();
      if (!entry) continue;
      // Verdict 1 settles the matter at once and outranks 3, which only keeps the puzzle open. If
      // neither turns up, every beam must still be complete.
      const std::int32_t verdict = entry->Evaluate();
      if (verdict == 1) {
        failed = true;
        break;
      }
      if (verdict == 3) unsatisfied = true;
    }
    if (failed) {
      m_state = STATE_FAILING;
    } else if (unsatisfied) {
      m_state = STATE_PLAYING;
    } else {
      m_state = STATE_COMPLETE;
      for (const auto& beam : m_beams) {
        if (m_state != STATE_COMPLETE) break;
        if (!ZORHackingBeam::IsComplete(beam.get())) m_state = STATE_PLAYING;
      }
    }
  }
  // 5.
  m_dirty = false;
}

void ZORHackingGrid::Update(float seconds) {
  if (!m_running) return;
  const std::int32_t before = m_state;
  if (m_state == STATE_PLAYING || m_state == STATE_FAILING) {
    if (!m_debug) m_elapsed += seconds;
    if (m_dirty) Retrace();
    // A failure that lasts leaves its countdown running; going back to play stops it.
    if (m_state != before) {
      if (m_state == STATE_FAILING) {
        m_failCountdown = kFailDelay;
        if (m_pPuzzle) m_pPuzzle->RestartFailSound();
      } else {
        m_failCountdown = 0.0f;
        if (m_state == STATE_COMPLETE) {
          m_resultTime = 0.0f;
          m_resultShown = false;
        }
      }
    }
    if (!m_debug && m_timeLimit > 0 && m_elapsed > static_cast<float>(m_timeLimit)) {
      m_resultTime = 0.0f;
      m_resultShown = false;
      m_state = STATE_FAILED;
    }
    // The countdown loses time in the frame that started it: at 0.5 seconds a frame, 2.0 goes to
    // 1.5, 1.0, 0.5 and 0, so the fourth frame fails and the display starts in that same call.
    if (m_failCountdown > 0.0f) {
      m_failCountdown -= seconds;
      if (m_failCountdown <= 0.0f) {
        m_failCountdown = 0.0f;
        m_resultShown = false;
        m_resultTime = 0.0f;
        m_state = STATE_FAILED;
      }
    }
  }
  if (m_state == STATE_COMPLETE || m_state == STATE_FAILED) {
    // An exact 0 marks the start of a result, as each change to one writes 0. The dragged cell is
    // in no holder, so the loop misses it and it is frozen separately.
    if (m_resultTime == 0.0f) {
      for (const auto& holder : m_holders) {
        if (ZORHackingGridEntry* entry = holder->GetEntry()) entry->SetInteractive(false);
      }
      if (ZORHackingGridEntry* dragged = ZORHackingSelectedEntry::Instance().GetEntry()) {
        dragged->SetInteractive(false);
      }
    }
    m_resultTime += seconds;
    if (m_resultTime >= kResultShowDelay && !m_resultShown) {
      m_resultShown = true;
      if (m_state == STATE_COMPLETE) {
        m_pBar->Set(0.0f);
        if (m_pPopupLayer) m_pPopupLayer->Fade(true);
        if (m_pCompleteLayer) m_pCompleteLayer->Fade(true);
      } else {
        if (m_pPopupLayer) m_pPopupLayer->Fade(true);
        if (m_pFailLayer) m_pFailLayer->Fade(true);
      }
    }
    // After a completion the bar starts at 0 and gains 0.25 a second, so the 4 seconds between
    // showing at 1 and ending at 5 fill it to about 1.
    if (m_resultShown) m_pBar->Set(m_pBar->GetValue() + seconds * kBarRate);
    if (m_resultTime >= kResultEnd) {
      FadeResultLayers(false);
      m_running = false;
    }
  }
}
