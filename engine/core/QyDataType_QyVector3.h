#pragma once
// The attribute type of three-component vectors.

#include "engine/core/QyDataTypeBase.h"

/// `QyVector3` elements (16-byte slots), written and read as "%f %f %f". Never compares equal.
class QyDataType_QyVector3 : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
