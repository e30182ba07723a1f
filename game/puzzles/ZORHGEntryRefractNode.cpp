/*
 * Bends a beam by one 45-degree step or stops it, and keeps the cell's picture in line with its
 * facing. OnBeam only reads the facing. Both click methods go through Turn, which changes it and
 * then redraws.
 */
#include "game/puzzles/ZORHGEntryRefractNode.h"

void ZORHGEntryRefractNode::OnBeam(ZORHackingRotation& beam) {
  if (!beam.HasDirection()) return;
  const std::int32_t c = beam.Get();
  const std::int32_t relative = ZORHackingRotation::Wrap(static_cast<std::int64_t>(c) - GetRotation().Get());
  std::int32_t bend = 0;
  // An even facing accepts relative 0 or 3, an odd one 7 or 4: facing 0, a beam moving 3 leaves 4.
  if (c % 2 == 0) {
    bend = relative == 0 ? -1 : (relative == 7 ? 1 : 0);
  } else {
    bend = relative == 4 ? -1 : (relative == 3 ? 1 : 0);
  }
  if (bend == 0) {
    beam.Clear();
  } else {
    beam.Set(ZORHackingRotation::Wrap(c + bend));
  }
}

void ZORHGEntryRefractNode::Turn(std::int32_t steps) {
  if (!MayRotate()) return;
  GetRotation().Set(ZORHackingRotation::Wrap(static_cast<std::int64_t>(GetRotation().Get()) + steps));
  UpdateDisplay();
}

void ZORHGEntryRefractNode::RotateClockwise() {
  Turn(5);
}

void ZORHGEntryRefractNode::RotateAnticlockwise() {
  Turn(3);
}

void ZORHGEntryRefractNode::ConnectExtraSignals(const char* /*owner*/, const char* /*controlName*/) {
  m_pFlip = ConnectSignal<Gui::MessageBool>("flip");
  UpdateDisplay();
}

void ZORHGEntryRefractNode::UpdateDisplay() {
  const std::int32_t direction = GetRotation().Get();
  // Direction 5 gives quarter 2, shown as 180 degrees with the flip on; a negative direction shows
  // as 0, unflipped.
  const std::int32_t quarter = direction < 0 ? 0 : direction / 2;
  SendRotate(static_cast<float>(90 * quarter));
  if (m_pFlip) {
    Gui::MessageBool message(direction >= 0 && direction % 2 == 1);
    m_pFlip->Send(message);
  }
}
