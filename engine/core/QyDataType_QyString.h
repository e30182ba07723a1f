#pragma once
// The attribute type of engine strings.

#include "engine/core/QyDataTypeBase.h"

/// `QyString` elements, written as their characters ("%s") and read by assigning the whole text (an entry
/// without text gives the empty string). Never compares equal.
class QyDataType_QyString : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
