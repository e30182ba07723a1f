#pragma once
// Where debug labels at world points are drawn.

#include <cstdint>

#include "engine/common/QyVector3.h"

/// Draws debug text at world points. The run-time object overlay is one: it
/// registers itself when made and withdraws when destroyed, so that nodes of
/// the core can label themselves without knowing the overlay. Without one,
/// labels are not drawn. Main thread only.
class QyDebugTextTarget {
 public:
  virtual ~QyDebugTextTarget();

  /// Draws `text` at a world point in the packed colour; `alignment` places
  /// the text against the point as the overlay's alignments do.
  virtual void DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment,
                          const char* text) = 0;

  /// The target in force, or null.
  static QyDebugTextTarget* Find() { return ms_pTarget; }

 protected:
  /// Makes this target the one in force unless another is already.
  void RegisterAsDebugTextTarget();

 private:
  static QyDebugTextTarget* ms_pTarget;
};
