#pragma once
// The attribute type of 32-bit unsigned values.

#include "engine/core/QyDataTypeBase.h"

/// u32 elements, written as "%08x " after ANDing with the entry's mask, read with "%08x "; the only type
/// whose values compare equal: every element of the two values must match.
class QyDataTypeu32 : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
  int Compare(const QyAttribute& attribute, const QyAttribute& entry) const override;
};
