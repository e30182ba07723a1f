#pragma once
// The base of the hacking cells that split and combine beams.

#include <cstdint>

#include "game/puzzles/ZORHackingGridEntry.h"

class ZORHackingBeam;

/// A splitter facing o. A beam moving o (the first of a trace) is split into
/// two output beams o+b and o-b; two beams arriving from the back sides
/// (moving o+3 and o-3 for the 45-degree kind, o+2 and o-2 for the
/// 180-degree kind) combine into one output beam o+4. Every beam that
/// arrives stops here; the outputs are traced as beams starting in it
/// (b is 1 for the 45-degree kind, 2 for the 180-degree one).
class ZORHGEntrySplitNode : public ZORHackingGridEntry {
 public:
  static constexpr std::uint32_t kFed = 1;
  static constexpr std::uint32_t kLeftSide = 2;
  static constexpr std::uint32_t kRightSide = 4;
  static constexpr std::uint32_t kTracingOutputs = 8;

  ZORHGEntrySplitNode* AsSplit() override { return this; }
  void OnBeam(ZORHackingRotation& beam) override;
  void ResetTrace() override;

  bool CanSplitTwo() const {
    return (m_flags & kTracingOutputs) == 0 && (m_flags & kFed) != 0 &&
           (m_flags & (kLeftSide | kRightSide)) == 0;
  }
  bool CanSplitOne() const {
    return (m_flags & (kTracingOutputs | kFed)) == 0 && (m_flags & kLeftSide) != 0 &&
           (m_flags & kRightSide) != 0;
  }
  void BeginOutputTrace() { m_flags |= kTracingOutputs; }
  /// Clears every flag; the output counter stays.
  void EndOutputTrace() { m_flags = 0; }
  /// Keeps `beam` in the first free reference (none when both are taken).
  void RegisterBeam(ZORHackingBeam* beam);
  ZORHackingBeam* GetBeam(int index) const { return m_beams[index == 0 ? 0 : 1]; }
  void ClearBeams() { m_beams[0] = m_beams[1] = nullptr; }
  std::uint32_t GetFlags() const { return m_flags; }
  std::int32_t GetCounter() const { return m_counter; }

 protected:
  ZORHGEntrySplitNode(ZORHackingGrid* grid, EntryType type, const char* image)
      : ZORHackingGridEntry(grid, type, image) {}

 private:
  std::int32_t m_counter = 0;
  std::uint32_t m_flags = 0;
  ZORHackingBeam* m_beams[2] = {nullptr, nullptr};
};
