#pragma once
// The attribute type of two-component vectors.

#include "engine/core/QyDataTypeBase.h"

/// `QyVector2` elements, written and read as "%f %f". Never compares equal.
class QyDataType_QyVector2 : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
