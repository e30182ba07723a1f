/*
 * Records the beams that arrive at a splitter and hands out the output directions they earn. A
 * call with a direction is an arrival and is stopped; a call without one asks for the next output.
 * ResetTrace must run before each new trace, as the counter outlives EndOutputTrace.
 */
#include "game/puzzles/ZORHGEntrySplitNode.h"

#include "game/puzzles/ZORHackingCheck.h"

void ZORHGEntrySplitNode::OnBeam(ZORHackingRotation& beam) {
  std::int32_t b = 1;
  if (GetType() == SPLIT180) {
    b = 2;
  } else if (!ZOR_HACKING_CHECK(GetType() == SPLIT45, "false")) {
    b = 1;
  }
  const std::int32_t o = GetRotation().Get();
  if (beam.HasDirection()) {
    if ((m_flags & kTracingOutputs) == 0) {
      const std::int32_t c = beam.Get();
      // The counter admits one feed per trace; at 3 both outputs are spent.
      if (m_counter == 0 && c == o) {
        m_flags |= kFed;
        m_counter = 1;
      }
      const std::int32_t relative = ZORHackingRotation::Wrap(static_cast<std::int64_t>(c) - o);
      // Facing 0 with b = 1, a beam moving 3 sets the right side and one moving 5 the left.
      if (relative == 4 - b) m_flags |= kRightSide;
      if (relative == 4 + b) m_flags |= kLeftSide;
    }
    beam.Clear();
    return;
  }
  const bool sides = (m_flags & (kLeftSide | kRightSide)) != 0;
  if ((m_flags & kFed) != 0 && !sides) {
    if (m_counter == 1) {
      beam.Set(ZORHackingRotation::Wrap(static_cast<std::int64_t>(o) + b));
      ++m_counter;
    } else if (m_counter == 2) {
      beam.Set(ZORHackingRotation::Wrap(static_cast<std::int64_t>(o) - b));
      ++m_counter;
    } else {
      beam.Clear();
    }
  } else if ((m_flags & kFed) == 0 && (m_flags & kLeftSide) != 0 && (m_flags & kRightSide) != 0) {
    beam.Set(ZORHackingRotation::Wrap(static_cast<std::int64_t>(o) + 4));
  } else {
    beam.Clear();
  }
}

void ZORHGEntrySplitNode::ResetTrace() {
  m_counter = 0;
  m_flags = 0;
  ClearBeams();
}

void ZORHGEntrySplitNode::RegisterBeam(ZORHackingBeam* beam) {
  if (!m_beams[0]) {
    m_beams[0] = beam;
  } else if (!m_beams[1]) {
    m_beams[1] = beam;
  }
}
