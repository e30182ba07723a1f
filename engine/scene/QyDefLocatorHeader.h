#pragma once
// The chunk header of a data package from which a locator definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a locator definition is built.
class QyDefLocatorHeader : public QyChunkHeaderBase {
 public:
  QyDefLocatorHeader() = default;

  QY_DECLARE_CLASS(QyDefLocatorHeader);
};
