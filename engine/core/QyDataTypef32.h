#pragma once
// The attribute type of 32-bit floats.

#include "engine/core/QyDataTypeBase.h"

/// Float elements, written as "%f " and read with "%f ". Never compares equal.
class QyDataTypef32 : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
