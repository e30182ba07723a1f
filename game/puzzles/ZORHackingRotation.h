#pragma once
// A direction on the hacking puzzle's grid.

#include <cstdint>

/// A direction 0..7 in 45-degree steps clockwise from up on screen, or -1
/// for none (a stopped beam, a cell without a direction). Values are clamped
/// into -1..7 when set; stepping wraps. Plain value, any thread.
class ZORHackingRotation {
 public:
  static constexpr std::int32_t kNone = -1;

  explicit ZORHackingRotation(std::int32_t direction = 0) { Set(direction); }
  virtual ~ZORHackingRotation() = default;
  ZORHackingRotation(const ZORHackingRotation&) = default;
  ZORHackingRotation& operator=(const ZORHackingRotation&) = default;

  /// Clamps into -1..7 (12 gives 7, -4 gives -1).
  void Set(std::int32_t direction);
  /// No direction: the beam stops.
  void Clear() { m_direction = kNone; }
  /// One step clockwise: 7 and -1 give 0.
  void Next();
  /// One step anticlockwise: 0 and -1 give 7.
  void Previous();
  std::int32_t Get() const { return m_direction; }
  bool HasDirection() const { return m_direction != kNone; }
  /// 45 x the direction, or -1 for none.
  std::int32_t GetDegrees() const;
  /// The direction x pi / 4, or -1.0 for none.
  float GetRadians() const;

  /// Any integer brought into 0..7.
  static std::int32_t Wrap(std::int64_t direction);
  /// The column and row one step in `direction` (none: no move).
  static void Step(std::int32_t direction, std::int32_t& x, std::int32_t& y);

 private:
  std::int32_t m_direction = 0;
};
