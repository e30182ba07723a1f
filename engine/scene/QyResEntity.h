#pragma once
// The entity resource.

#include "engine/scene/QyResEntityBase.h"

/// The entity resource.
class QyResEntity : public QyResEntityBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyResEntity();

  QY_DECLARE_CLASS(QyResEntity);
};
