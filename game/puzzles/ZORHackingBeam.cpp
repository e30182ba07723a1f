/*
 * Walks a laser beam from cell to cell, letting the entries change its direction, and then draws
 * the path as rotated strips. Trace notes a point where a leg ends, and the strips join successive
 * points. A beam ends at a splitter, and the beams that leave it are owned by this one and traced
 * from the same cell. Completion is set during the walk and read through IsComplete. The grid must
 * outlive the beam, as the destructor asks it for its root.
 */
#include "game/puzzles/ZORHackingBeam.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/common/QyFloatToInt.h"
#include "game/puzzles/ZORHGEntrySplitNode.h"
#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/puzzles/ZORHackingRotation.h"
#include "game/puzzles/ZORPuzzleAngles.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Gui.h"

namespace {

using ZORPuzzleAngles::kPi;
constexpr std::int32_t kCell = ZORHackingGridEntryHolder::kCellSize;

}  // namespace

ZORHackingBeam::ZORHackingBeam(ZORHackingGrid* grid) : m_pGrid(grid) {
  if (!ZOR_HACKING_CHECK(grid != nullptr, "pGrid")) return;
  char name[48];
  std::snprintf(name, sizeof name, "%s_%d", "hack_laser", grid->NextBeamNumber());
  m_name = name;
  Gui::Control* root = grid->GetGridRoot();
  // Without a root or a GUI there is no container: Trace still walks and sets completion but draws
  // nothing.
  if (root && grid->GetGui()) {
    Gui::ControlDef definition(grid->GetGui(), name, "Entry");
    definition.SetStatic(false);
    m_pContainer = root->CreateChildAtFront(definition);
  }
}

ZORHackingBeam::~ZORHackingBeam() {
  m_pLeft.reset();
  m_pRight.reset();
  if (m_pContainer) {
    if (Gui::Control* root = m_pGrid ? m_pGrid->GetGridRoot() : nullptr) root->RemoveChild(m_pContainer);
    delete m_pContainer;
    m_pContainer = nullptr;
  }
}

bool ZORHackingBeam::IsComplete(const ZORHackingBeam* beam) {
  if (!beam || !beam->m_complete) return false;
  // A split whose right output ends at a wall is incomplete, although the splitting beam's own
  // flag is set.
  if (beam->m_pLeft && !IsComplete(beam->m_pLeft.get())) return false;
  if (beam->m_pRight && !IsComplete(beam->m_pRight.get())) return false;
  return true;
}

void ZORHackingBeam::Trace(std::int32_t x, std::int32_t y) {
  if (!m_pGrid) return;
  // 1.
  m_complete = false;
  std::vector<Point> points{{x, y, 0.0f}};
  // The first cell supplies the direction: a start its own, a splitter its next output.
  ZORHackingRotation r(ZORHackingRotation::kNone);
  const std::int32_t width = m_pGrid->GetWidth();
  const std::int32_t height = m_pGrid->GetHeight();
  // Every kind maps entering directions one to one and start cells stop
  // beams, so no walk can come back to a cell in the same direction: it
  // visits each (cell, direction) at most once.
  const std::int64_t cap = static_cast<std::int64_t>(width) * height * 8;
  std::int64_t steps = 0;
  // 2.
  for (;;) {
    if (!ZOR_HACKING_CHECK(steps++ <= cap, "steps <= width * height * 8")) break;
    ZORHackingGridEntryHolder* holder = m_pGrid->GetHolder(x, y);
    if (!ZOR_HACKING_CHECK(holder != nullptr, "pHolder")) break;
    const ZORHackingRotation prev = r;
    if (ZORHackingGridEntry* entry = holder->GetEntry()) {
      entry->OnBeam(r);
      ZORHGEntrySplitNode* split = entry->AsSplit();
      // Registering comes before the split tests, so that the beam bringing the second side is
      // already known when both are marked complete below.
      if (split && !r.HasDirection()) split->RegisterBeam(this);
      if (entry->IsTarget()) m_complete = true;
      if (split && !r.HasDirection()) {
        if (split->CanSplitTwo()) {
          m_pLeft = std::make_unique<ZORHackingBeam>(m_pGrid);
          m_pRight = std::make_unique<ZORHackingBeam>(m_pGrid);
          // This must precede the child traces: they start in this same cell, and one running back
          // into it would otherwise find CanSplitTwo still true. The left beam takes o+b and the
          // right one o-b.
          split->BeginOutputTrace();
          m_pLeft->Trace(x, y);
          m_pRight->Trace(x, y);
          split->EndOutputTrace();
          m_complete = true;
        } else if (split->CanSplitOne()) {
          // The beam that brings the second side owns the combined output, held as its left beam.
          m_pLeft = std::make_unique<ZORHackingBeam>(m_pGrid);
          split->BeginOutputTrace();
          m_pLeft->Trace(x, y);
          split->EndOutputTrace();
          ZORHackingBeam* first = split->GetBeam(0);
          ZORHackingBeam* second = split->GetBeam(1);
          if (first && second) {
            first->SetComplete();
            second->SetComplete();
            split->ClearBeams();
          }
        }
        points.push_back({x, y, prev.GetRadians()});
        break;
      }
    }
    // 3.
    std::int32_t nx = x;
    std::int32_t ny = y;
    ZORHackingRotation::Step(r.Get(), nx, ny);
    const bool inside = nx >= 0 && nx < width && ny >= 0 && ny < height;
    // 4.
    if ((prev.HasDirection() && r.Get() != prev.Get()) || !r.HasDirection()) {
      // The angle is that of the leg ending here: a beam moving 3 into a mirror facing 0 leaves 1,
      // but the corner keeps the angle of 3.
      points.push_back({x, y, prev.GetRadians()});
    }
    // 5.
    if (!inside) points.push_back({nx, ny, r.GetRadians()});
    // 6.
    if (!inside || !r.HasDirection()) break;
    x = nx;
    y = ny;
  }
  // 3. The strips.
  Gui::Gui* gui = m_pGrid->GetGui();
  if (!m_pContainer || !gui) return;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point& from = points[i - 1];
    const Point& to = points[i];
    // A beam that stops in its first cell has two points in one place and needs no strip.
    if (from.x == to.x && from.y == to.y) continue;
    const float ax = static_cast<float>(kCell * from.x);
    const float ay = static_cast<float>(kCell * from.y);
    const float dx = static_cast<float>(kCell * to.x) - ax;
    const float dy = static_cast<float>(kCell * to.y) - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    Gui::ControlDef definition(gui, "hacking_beam_1", "ZORHackingBeamControl", ax + 16.0f, ay + 16.0f, 0.0f,
                               static_cast<float>(QyFloatToInt(length)));
    definition.SetStatic(false);
    definition.GetData().Append(Gui::GString<char>("hacking_beam"));
    // The end point's angle is the leg's direction of travel, and the strip is turned half a
    // circle from it.
    if (Gui::Control* strip = m_pContainer->CreateChild(definition)) strip->SetRotation(to.angle + kPi);
  }
}
