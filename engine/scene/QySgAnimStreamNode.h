#pragma once
// A playing animation stream: a child of the animator it drives.

#include "engine/core/QySgNode.h"

/// A runtime animation stream; class tag "QASN", owned by the animation manager.
///
/// So far it carries its class registration, so that the animation manager
/// lists it; its fields and behaviour come with the animation streams. Main
/// thread only.
class QySgAnimStreamNode : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAnimStreamNode();

  /// Registers the class (tag "QASN", instance size 256, parent
  /// `QySgNode`, manager the animation manager) with a new prototype.
  QY_DECLARE_CLASS(QySgAnimStreamNode);
};
