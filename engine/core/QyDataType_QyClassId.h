#pragma once
// The attribute type of a class identity.

#include "engine/core/QyDataTypeBase.h"

/// `QyClassId` elements, of which only the four tag characters are written ("%c%c%c%c ", memory order: first
/// character in the lowest byte) and read (exactly four characters, white space included; a shorter text sets
/// only the characters it holds). Never compares equal.
class QyDataType_QyClassId : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
