#pragma once
// The definition of an audio.

#include "engine/core/QyDefTransformNode.h"

/// The definition of an audio.
class QyDefAudioNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefAudioNode();

  QY_DECLARE_CLASS(QyDefAudioNode);
};
