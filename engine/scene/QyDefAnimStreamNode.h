#pragma once
// The definition of an animation stream.

#include "engine/core/QyDefNode.h"

/// The definition of an animation stream; class tag "QADN", owned by the animation manager.
///
/// So far it carries its class registration, so that the animation manager
/// lists it; its fields and behaviour come with the animation streams. Main
/// thread only.
class QyDefAnimStreamNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefAnimStreamNode();

  /// Registers the class (tag "QADN", instance size 216, parent
  /// `QyDefNode`, manager the animation manager) with a new prototype.
  QY_DECLARE_CLASS(QyDefAnimStreamNode);
};
