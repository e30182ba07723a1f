#pragma once
// The chunk header of an animator instance in a data package.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of an animator instance: it carries only the common head and builds nothing; class tag
/// "QMAI", owned by the animation manager.
///
/// Its `CreateDefNode` is the base's, which does nothing. Main thread only.
class QySgAnimatorHeader : public QyChunkHeaderBase {
 public:
  QySgAnimatorHeader() = default;

  /// Registers the header class (tag "QMAI", instance size 88, manager
  /// the animation manager) with a new prototype.
  QY_DECLARE_CLASS(QySgAnimatorHeader);
};
