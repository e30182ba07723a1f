#pragma once
// The attribute type of 4x4 matrices.

#include "engine/core/QyDataTypeBase.h"

/// `QyMatrix44` elements: the 16 floats row by row, each written as "%f ". Read one float at a time with "%f
/// ", continuing behind the next blank, so the numbers must be separated by blanks; a text with fewer than 16
/// numbers sets only those. Never compares equal.
class QyDataType_QyMatrix44 : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
