#pragma once
// The table of attribute data types, indexed by data type code.

#include <cstdint>

#include "engine/core/QyDataTypeBase.h"

class QyNodeBase;

/// The one table of attribute data types: 18 entries, found by the low byte
/// of an attribute's type word. Codes 0, 3, 7, 9 and 11 have no type; the
/// table object itself is the raw-byte type of code 1:
///
///   | code | type                          | code | type                     |
///   |------|-------------------------------|------|--------------------------|
///   | 1    | raw bytes (the table itself)  | 12   | `QyDataType_QyMatrix44`  |
///   | 2    | `QyDataTypeNodeNameString`    | 13   | `QyDataType_QyVector2`   |
///   | 4, 5 | `QyDataTypeu32` (two objects) | 14   | `QyDataType_QyVector3`   |
///   | 6    | `QyDataTypef32`               | 15   | `QyDataType_QyVector4`   |
///   | 8    | `QyDataType_QyClassId`        | 16   | `QyDataType_QyfRGBA`     |
///   | 10   | `QyDataType_QyString`         | 17   | `QyDataType_QyRGBA`      |
///
/// Built on first use and kept for the whole run; read-only after that.
class QyDataTypeTable : public QyDataTypeBase {
 public:
  /// Number of entries.
  static constexpr std::uint32_t ENTRY_COUNT = 18;

  /// The table.
  static const QyDataTypeTable& Get();

  /// The data type of a code (the low byte of a type word is taken), or null
  /// when the code has none.
  const QyDataTypeBase* Find(std::uint32_t typeWord) const;

  /// Sets the node's field from the entry's text through the attribute's
  /// data type, at the node's address plus the attribute's offset. An
  /// attribute without a data type or without an offset is skipped.
  void SetFromText(QyNodeBase* node, const QyAttribute& attribute, const QyAttribute& entry) const;

 private:
  QyDataTypeTable();

  const QyDataTypeBase* m_apTypes[ENTRY_COUNT] = {};
};
