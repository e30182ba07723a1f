#pragma once
// The attribute type of four-component vectors.

#include "engine/core/QyDataTypeBase.h"

/// `QyVector4` elements, written and read as "%f %f %f %f". Never compares equal.
class QyDataType_QyVector4 : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
