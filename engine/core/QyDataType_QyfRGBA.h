#pragma once
// The attribute type of float colours.

#include "engine/core/QyDataTypeBase.h"

/// `QyfRGBA` elements, red, green, blue and alpha written and read as "%f %f %f %f". Never compares equal.
class QyDataType_QyfRGBA : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
