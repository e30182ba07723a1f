#pragma once
// One laser beam of the hacking puzzle, traced and drawn.

#include <cstdint>
#include <memory>
#include <string>

namespace Gui {
class Control;
}
class ZORHackingGrid;

/// A beam traced from a start cell (or out of a splitter) across the grid,
/// drawn as "ZORHackingBeamControl" strips under its container ("Entry"
/// named "hack_laser_<n>", the first child of the grid root, so beams draw
/// under the cells). It owns the beams leaving a splitter where it ended.
/// Main thread only.
class ZORHackingBeam {
 public:
  /// Asserts "pGrid".
  explicit ZORHackingBeam(ZORHackingGrid* grid);
  /// Destroys the split beams and the container with its strips.
  virtual ~ZORHackingBeam();
  ZORHackingBeam(const ZORHackingBeam&) = delete;
  ZORHackingBeam& operator=(const ZORHackingBeam&) = delete;

  /// Traces this beam from the cell (x, y) and builds its strips.
  void Trace(std::int32_t x, std::int32_t y);
  /// Whether the beam and, recursively, the beams split off it are complete.
  static bool IsComplete(const ZORHackingBeam* beam);

  void SetComplete() { m_complete = true; }
  void ClearComplete() { m_complete = false; }
  bool GetCompleteFlag() const { return m_complete; }
  const std::string& GetName() const { return m_name; }
  Gui::Control* GetContainer() const { return m_pContainer; }
  ZORHackingBeam* GetLeft() const { return m_pLeft.get(); }
  ZORHackingBeam* GetRight() const { return m_pRight.get(); }

 private:
  struct Point {
    std::int32_t x;
    std::int32_t y;
    float angle;
  };

  std::string m_name;
  Gui::Control* m_pContainer = nullptr;
  ZORHackingGrid* m_pGrid;
  std::unique_ptr<ZORHackingBeam> m_pLeft;
  std::unique_ptr<ZORHackingBeam> m_pRight;
  bool m_complete = false;
};
