/*
 * Supplies the default category, falloff and values for placed ambient sources. They come from a
 * stored block, the attributes or SetSource, and each scene node made here reads them again
 * whenever it refills its device record, so an edit to the definition reaches existing instances
 * without re-creating them.
 */
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteObjectNode.h"
#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"

QyDefAmBXLiteObjectNode::QyDefAmBXLiteObjectNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAmBXLiteObjectNode, QyDefTransformNode, "QABO", 296, QyAmBXLiteManager::Find())

void QyDefAmBXLiteObjectNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
  // The icon is set before this test, so a call without a list still gets that far.
  if (!attributes) return;
  static const char* const kCategories[] = {"AMBXL_CAT_UNKNOWN", "AMBXL_CAT_CAMERA", "AMBXL_CAT_LIGHT",
                                            "AMBXL_CAT_RUMBLE", "AMBXL_CAT_WIND"};
  static const char* const kFalloffTypes[] = {"AMB", "PNT", "DIR"};
  QyAttribute* category =
      attributes->AddValue("Category", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_ENUM), &m_uiCategory);
  // The position in the list is the value kept in m_uiCategory, so the order has to stay: light is
  // 2 and wind is 4.
  for (const char* text : kCategories) category->GetTexts().Add(QyString(text));
  QyAttribute* type =
      attributes->AddValue("FalloffType", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_ENUM), &m_uiFalloffType);
  for (const char* text : kFalloffTypes) type->GetTexts().Add(QyString(text));
  attributes->AddValue("FalloffPower", QY_DATATYPE_U32, &m_uiFalloffPower);
  // Three attributes share one name and the same four floats. This one is marked as saved; the
  // next two offer the same memory as a colour and as a vector.
  attributes->AddValue("Values", QyAttrType(QY_DATATYPE_FRGBA, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED),
                       &m_Values);
  attributes->AddValue("Values", QY_AMBX_COLOUR_VIEW, &m_Values);
  attributes->AddValue("Values", QyAttrType(QY_DATATYPE_VECTOR4, QY_ATTRKIND_VALUE, QY_ATTRFLAG_NOCOLLECT),
                       &m_Values);
}

void QyDefAmBXLiteObjectNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  // A local pointer holds the node during setup, so `out` changes only after both init steps have
  // run.
  QyNodePtr made(new QySgAmBXLiteObjectNode);
  auto* node = static_cast<QySgAmBXLiteObjectNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = made;
}

bool QyDefAmBXLiteObjectNode::LoadStoredFields() {
  // Blocks under 296 bytes are turned away before the transform part is read, which keeps the
  // unchecked reads below in range: the last one ends at 280 + 12 + 4 = 296.
  if (GetStoredBytes().Size() < STORED_OBJECT_SIZE) return false;
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  const QyByteReader bytes = GetStoredBytes();
  m_uiFalloffType = *bytes.ReadU32LE(STORED_FALLOFF_TYPE);
  m_uiFalloffPower = *bytes.ReadU32LE(STORED_FALLOFF_POWER);
  m_uiCategory = *bytes.ReadU32LE(STORED_CATEGORY);
  m_Values = QyfRGBA(*bytes.ReadF32LE(STORED_VALUES), *bytes.ReadF32LE(STORED_VALUES + 4),
                     *bytes.ReadF32LE(STORED_VALUES + 8), *bytes.ReadF32LE(STORED_VALUES + 12));
  return true;
}
