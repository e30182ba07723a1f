/*
 * Resolves the low byte of an attribute's type word to a shared type object and uses that object
 * to read text into a node's field. The constructor fills the slots once, Get hands out that
 * single table, and SetFromText goes through Find before it calls the type's FromText. Slots the
 * constructor does not assign stay null from the member initializer.
 */
#include "engine/core/QyDataTypeTable.h"

#include "engine/core/QyAttribute.h"
#include "engine/core/QyDataTypeNodeNameString.h"
#include "engine/core/QyDataType_QyClassId.h"
#include "engine/core/QyDataType_QyMatrix44.h"
#include "engine/core/QyDataType_QyRGBA.h"
#include "engine/core/QyDataType_QyString.h"
#include "engine/core/QyDataType_QyVector2.h"
#include "engine/core/QyDataType_QyVector3.h"
#include "engine/core/QyDataType_QyVector4.h"
#include "engine/core/QyDataType_QyfRGBA.h"
#include "engine/core/QyDataTypef32.h"
#include "engine/core/QyDataTypeu32.h"
#include "engine/core/QyNodeBase.h"

namespace {

// The type objects; they hold no state.
const QyDataTypeNodeNameString kNodeName;
const QyDataTypeu32 kU32;
// A separate object, so codes 4 and 5 behave alike but give different pointers.
const QyDataTypeu32 kU32Second;
const QyDataTypef32 kF32;
const QyDataType_QyClassId kClassId;
const QyDataType_QyString kString;
const QyDataType_QyMatrix44 kMatrix44;
const QyDataType_QyVector2 kVector2;
const QyDataType_QyVector3 kVector3;
const QyDataType_QyVector4 kVector4;
const QyDataType_QyfRGBA kfRGBA;
const QyDataType_QyRGBA kRGBA;

}  // namespace

QyDataTypeTable::QyDataTypeTable() {
  m_apTypes[QY_DATATYPE_BYTES] = this;
  m_apTypes[QY_DATATYPE_NODENAME] = &kNodeName;
  m_apTypes[QY_DATATYPE_U32] = &kU32;
  m_apTypes[QY_DATATYPE_U32_B] = &kU32Second;
  m_apTypes[QY_DATATYPE_F32] = &kF32;
  m_apTypes[QY_DATATYPE_CLASSID] = &kClassId;
  m_apTypes[QY_DATATYPE_STRING] = &kString;
  m_apTypes[QY_DATATYPE_MATRIX44] = &kMatrix44;
  m_apTypes[QY_DATATYPE_VECTOR2] = &kVector2;
  m_apTypes[QY_DATATYPE_VECTOR3] = &kVector3;
  m_apTypes[QY_DATATYPE_VECTOR4] = &kVector4;
  m_apTypes[QY_DATATYPE_FRGBA] = &kfRGBA;
  m_apTypes[QY_DATATYPE_RGBA] = &kRGBA;
}

const QyDataTypeTable& QyDataTypeTable::Get() {
  static const QyDataTypeTable table;
  return table;
}

const QyDataTypeBase* QyDataTypeTable::Find(std::uint32_t typeWord) const {
  // Drops the higher bits: 0x50404 gives code 4. A low byte of 18 or more fails the bound check
  // below.
  const std::uint32_t code = typeWord & 0xFFu;
  return code < ENTRY_COUNT ? m_apTypes[code] : nullptr;
}

void QyDataTypeTable::SetFromText(QyNodeBase* node, const QyAttribute& attribute,
                                  const QyAttribute& entry) const {
  const QyDataTypeBase* type = Find(attribute.GetType());
  if (!type || !node || attribute.GetOffset() < 0) return;
  // The offset counts bytes from the QyNodeBase part of the object, hence the cast to char before
  // the addition.
  type->FromText(attribute, entry, reinterpret_cast<char*>(node) + attribute.GetOffset());
}
