#pragma once
// The chunk header of a data package from which an area definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which an area definition is built.
class QyDefAreaHeader : public QyChunkHeaderBase {
 public:
  QyDefAreaHeader() = default;

  QY_DECLARE_CLASS(QyDefAreaHeader);
};
