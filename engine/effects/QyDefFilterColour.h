#pragma once
// The definition of a filter colour.

#include "engine/core/QyDefNode.h"

/// The definition of a filter colour.
class QyDefFilterColour : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFilterColour();

  QY_DECLARE_CLASS(QyDefFilterColour);
};
