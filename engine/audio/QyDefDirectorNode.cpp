/*
 * Publishes a director definition's settings to the editor and builds scene nodes from it. The
 * schedule method and the on/off options are all edited as bits of the one word m_uiFlags, while
 * the radius and delays are separate floats edited in place. CreateInstance runs the inherited
 * initialisers on a new node before handing it to the caller.
 */
#include "engine/audio/QyDefDirectorNode.h"

#include "engine/audio/QyAudioAttributes.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"

QyDefDirectorNode::QyDefDirectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefDirectorNode, QyDefTransformNode, "QDID", 292, QyAudioManager::Find())

void QyDefDirectorNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_AUDIO_NODE_ICON, QY_AUDIO_NODE_ICON);
  if (menu) {
    menu->AddItem(QyEditorMenuItemDesc{"Add Director Node", true, 1, 1, QyMakeTag("QDID"), nullptr});
    menu->AddItem(QyEditorMenuItemDesc{"Add Audio Node", true, 1, 1, QyMakeTag("QAUD"), nullptr});
  }
  // The menu items are added before this test, so a call with a menu but no attribute list still
  // fills the menu.
  if (!attributes) return;
  attributes->AddHeading("Trigger Strategy");
  // Three bits from bit 0 match QY_DIRDEFFLAG_SCHEDULE_MASK (0x7). The default word 3 therefore
  // selects QY_DN_ACTIVATE_RANDOM with the trigger and delay bits clear.
  QyAddFlagAttribute(attributes, "ScheduleMethod", &m_uiFlags, 0, 3);
  attributes->AddValue("m_uiFlags", QY_DATATYPE_U32, &m_uiFlags);
  attributes->AddHeading("Trigger Conditions");
  QyAddFlagAttribute(attributes, "TriggerWhenInRange", &m_uiFlags, 3);
  QyAddFlagAttribute(attributes, "TriggerWhenInParentVolume", &m_uiFlags, 4);
  QyAddFlagAttribute(attributes, "StopIfNotInParentVolume", &m_uiFlags, 5);
  QyAddFlagAttribute(attributes, "StopWhenOutOfRange", &m_uiFlags, 6);
  attributes->AddHeading("Trigger Range");
  QyAddFloatAttribute(attributes, "ActiveRadius", &m_fActiveRadius);
  attributes->AddHeading("Start Delay");
  QyAddFlagAttribute(attributes, "UseInitialDelay", &m_uiFlags, 7);
  QyAddFloatAttribute(attributes, "MinInitialDelay", &m_fMinInitialDelay);
  QyAddFloatAttribute(attributes, "MaxInitialDelay", &m_fMaxInitialDelay);
  QyAddFloatAttribute(attributes, "MinRepeatDelay", &m_fMinRepeatDelay);
  QyAddFloatAttribute(attributes, "MaxRepeatDelay", &m_fMaxRepeatDelay);
}

void QyDefDirectorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                       QySgNode* parent) {
  // The smart pointer owns the node during set-up; the raw pointer below only gives the derived
  // type.
  QyNodePtr made(new QySgDirectorNode);
  auto* node = static_cast<QySgDirectorNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = made;
}
