#pragma once
// The attribute type of a node's name.

#include "engine/core/QyDataTypeBase.h"

/// The node's name (a pointer to a zero-terminated text). Written as its characters ("%c" each, the element
/// count unused); read by renaming the entry's owner node (`QyNodeBase::SetName`), which an entry without an
/// owner leaves alone. Never compares equal.
class QyDataTypeNodeNameString : public QyDataTypeBase {
 public:
  void ToText(QyFile& file, const QyAttribute& entry) const override;
  void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const override;
};
