/*
 * Feeds one positioned source into the device layer by keeping an object record up to date.
 * PostCreate makes the record, Update refills it from the definition, the overrides and the world
 * matrix, and OnRelease or the destructor gives it back. The record is looked up by handle at each
 * refill, so one lost to a device shutdown is simply replaced. Whether it counts in the mix is set
 * separately through SetContribution.
 */
#include "engine/ambient/QySgAmBXLiteObjectNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"

QySgAmBXLiteObjectNode::QySgAmBXLiteObjectNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAmBXLiteObjectNode::~QySgAmBXLiteObjectNode() {
  ReleaseRecord();
}

QY_DEFINE_CLASS(QySgAmBXLiteObjectNode, QySgTransformNode, "QABo", 576, QyAmBXLiteManager::Find())

void QySgAmBXLiteObjectNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
  if (!attributes) return;
  attributes->AddValue("FalloffTypeOverride", QY_DATATYPE_U32_B, &m_iFalloffTypeOverride);
  attributes->AddValue("FalloffPowerOverride", QY_DATATYPE_U32_B, &m_iFalloffPowerOverride);
  attributes->AddValue("CategoryOverride", QY_DATATYPE_U32_B, &m_iCategoryOverride);
  const std::uint32_t saved = QyAttrType(QY_DATATYPE_FRGBA, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED);
  attributes->AddValue("ValuesMul", saved, &m_ValuesMul);
  // The same four floats again, offered as a colour; the single-component attributes below point
  // into them too, so an edit through one view shows in the others.
  attributes->AddValue("ValuesMul", QY_AMBX_COLOUR_VIEW, &m_ValuesMul);
  attributes->AddValue("ValuesAdd", saved, &m_ValuesAdd);
  attributes->AddValue("ValuesAdd", QY_AMBX_COLOUR_VIEW, &m_ValuesAdd);
  const std::uint32_t single = QyAttrType(QY_DATATYPE_F32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_NOCOLLECT);
  attributes->AddValue("ValuesMulR", single, &m_ValuesMul.r);
  attributes->AddValue("ValuesMulG", single, &m_ValuesMul.g);
  attributes->AddValue("ValuesMulB", single, &m_ValuesMul.b);
  attributes->AddValue("ValuesMulA", single, &m_ValuesMul.a);
  attributes->AddValue("ValuesAddR", single, &m_ValuesAdd.r);
  attributes->AddValue("ValuesAddG", single, &m_ValuesAdd.g);
  attributes->AddValue("ValuesAddB", single, &m_ValuesAdd.b);
  attributes->AddValue("ValuesAddA", single, &m_ValuesAdd.a);
  const std::uint32_t flag = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG);
  attributes->AddValue("DisableOutsideCameraArea", flag, &m_uiDisableOutsideCameraArea);
  attributes->AddValue("DisableWithArea", flag, &m_uiDisableWithArea);
}

void QySgAmBXLiteObjectNode::ReleaseRecord() {
  amBXL_ReleaseObject(m_hRecord);
  // Resetting the handle lets OnRelease and the destructor both come through here without giving
  // the same record back twice.
  m_hRecord = amBXL_ObjectHandle();
}

int QySgAmBXLiteObjectNode::PostCreate() {
  m_hRecord = amBXL_CreateObject();
  return 1;
}

void QySgAmBXLiteObjectNode::OnRelease() {
  ReleaseRecord();
  QySgTransformNode::OnRelease();
}

void QySgAmBXLiteObjectNode::SetContribution(std::uint32_t on) {
  // The mark lives in the record and Update never writes it, so refills keep it; a re-created
  // record starts with the mark amBXL_CreateObject gives it.
  amBXL_SetObjectEnabled(m_hRecord, on);
}

void QySgAmBXLiteObjectNode::Update() {
  // Comes before the manager check, so a minimised application keeps its record and last values
  // even if the output is switched off meanwhile.
  if (QyApp::GetMinimised()) return;
  const QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  if (!manager || !manager->IsEnabled()) {
    ReleaseRecord();
    return;
  }
  // A handle the device layer no longer knows (it shut down since) counts as
  // no record.
  amBXL_Object* record = amBXL_GetObject(m_hRecord);
  if (!record) {
    m_hRecord = amBXL_CreateObject();
    record = amBXL_GetObject(m_hRecord);
  }
  const auto* definition = dynamic_cast<const QyDefAmBXLiteObjectNode*>(GetDefinition());
  // Zero is a real override, which is why the test is >= 0 and a negative number means none. With
  // neither override nor definition the result is 0.
  const std::uint32_t category = m_iCategoryOverride >= 0 ? static_cast<std::uint32_t>(m_iCategoryOverride)
                                 : definition             ? definition->GetCategory()
                                                          : 0;
  const std::uint32_t type = m_iFalloffTypeOverride >= 0 ? static_cast<std::uint32_t>(m_iFalloffTypeOverride)
                             : definition                ? definition->GetFalloffType()
                                                         : 0;
  const std::uint32_t power = m_iFalloffPowerOverride >= 0
                                  ? static_cast<std::uint32_t>(m_iFalloffPowerOverride)
                              : definition ? definition->GetFalloffPower()
                                           : 0;
  const QyfRGBA values = definition ? definition->GetValues() : QyfRGBA();
  record->category = category;
  // The falloff type sits in the low byte and the power in the next: type 2 with power 3 gives
  // 0x302. Both are cut to eight bits so that neither runs into the other.
  record->type = ((power & 0xFFu) << 8) | (type & 0xFFu);
  // A value of 0.8 with multiplier 0.5 and addend 0.1 gives 0.5. Nothing is clamped here.
  record->values[0] = m_ValuesMul.r * values.r + m_ValuesAdd.r;
  record->values[1] = m_ValuesMul.g * values.g + m_ValuesAdd.g;
  record->values[2] = m_ValuesMul.b * values.b + m_ValuesAdd.b;
  const QyMatrix44& world = GetWorldMatrix();
  // Row 3 holds the translation and row 2 the local z axis. The axis is copied without
  // normalising, so any scale in the matrix stays in the direction.
  record->position = QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
  record->direction = QyVector3(world.m[2][0], world.m[2][1], world.m[2][2]);
}
