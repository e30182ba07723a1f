#pragma once
// The attribute type of packed colours.

#include "engine/core/QyDataTypeBase.h"

/// `QyRGBA` elements, written as "%08x " (no mask) and read with "%08x ". Never compares equal.
class QyDataType_QyRGBA : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
