#pragma once
// Guards the loads of workspaces and projects against loading themselves.

#include <cstdint>

/// Deepest nesting of workspace and project loads: a file that names files
/// that name files ... stops here.
inline constexpr int QY_LOAD_NESTING_MAX = 32;

/// One workspace or project load under way, for as long as the object lives.
/// Entering fails when a load of the same name (ASCII case ignored) is
/// already under way, which would never end, or when `QY_LOAD_NESTING_MAX`
/// loads are. Main thread only (loads run there).
class QyLoadNesting {
 public:
  /// Enters the load of `name`, unless that is refused (see the class).
  explicit QyLoadNesting(const char* name);
  /// Leaves the load, when it was entered.
  ~QyLoadNesting();
  QyLoadNesting(const QyLoadNesting&) = delete;
  QyLoadNesting& operator=(const QyLoadNesting&) = delete;

  /// True when the load may go on.
  bool IsEntered() const { return m_bEntered; }
  /// The number of loads under way.
  static int GetDepth();

 private:
  bool m_bEntered = false;
};
