#pragma once
// The definition of a director.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a director.
class QyDefDirectorNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefDirectorNode();

  QY_DECLARE_CLASS(QyDefDirectorNode);
};
