#pragma once
// The chunk header of a data package from which an animation stream definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of an animation stream definition; class tag "QADH", owned by the animation manager.
///
/// So far it carries its class registration; its fields and the definition it builds come with the animation
/// streams. Main thread only.
class QyDefAnimHeader : public QyChunkHeaderBase {
 public:
  QyDefAnimHeader() = default;

  /// Registers the header class (tag "QADH", instance size 120, manager
  /// the animation manager) with a new prototype.
  QY_DECLARE_CLASS(QyDefAnimHeader);
};
