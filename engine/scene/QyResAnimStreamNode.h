#pragma once
// The resource of an animation stream: its channels' keyframe tracks.

#include "engine/core/QyResNode.h"

/// The keyframe data of an animation stream; class tag "QARN", owned by the animation manager.
///
/// So far it carries its class registration, so that the animation manager
/// lists it; its fields and behaviour come with the animation streams. Main
/// thread only.
class QyResAnimStreamNode : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyResAnimStreamNode();

  /// Registers the class (tag "QARN", instance size 104, parent
  /// `QyNodeBase`, manager the animation manager) with a new prototype.
  QY_DECLARE_CLASS(QyResAnimStreamNode);
};
