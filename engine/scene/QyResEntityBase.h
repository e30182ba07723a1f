#pragma once
// The base of entity resources.

#include "engine/core/QyResNode.h"

/// The base of entity resources.
class QyResEntityBase : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyResEntityBase();

  QY_DECLARE_CLASS(QyResEntityBase);
};
