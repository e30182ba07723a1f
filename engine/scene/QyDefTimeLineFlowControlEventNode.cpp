/*
 * Defines the event that loops its timeline and exposes its loop settings through a helper that
 * takes pointers to the flag word and loop count. New instances get the common set-up, lose the
 * active-render flag and then receive both settings by value.
 */
#include "engine/scene/QyDefTimeLineFlowControlEventNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QySgTimeLineFlowControlEventNode.h"
#include "engine/scene/QyTimelineManager.h"

// Does not test the list, so callers must pass a non-null one. The attributes keep referring to
// the caller's storage.
void QyAddFlowControlAttributes(QyAttributeList* attributes, std::uint32_t* flags,
                                std::int32_t* loopedCount) {
  // The two bit entries are views of the word that "m_uiFlags" exposes whole, so they are marked
  // as not collected and the raw word as saved. A word of 2 shows "Looped" off and
  // "AutoLoopCountReset" on.
  constexpr std::uint32_t kBitType = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG, QY_ATTRFLAG_NOCOLLECT);
  attributes->AddValue("Looped", kBitType, flags)->SetBitIndex(0);
  attributes->AddValue("AutoLoopCountReset", kBitType, flags)->SetBitIndex(1);
  attributes->AddValue("LoopedCount", QY_DATATYPE_U32_B, loopedCount);
  attributes->AddValue("m_uiFlags", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED), flags);
}

QyDefTimeLineFlowControlEventNode::QyDefTimeLineFlowControlEventNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTimeLineFlowControlEventNode, QyDefTimeLineEventNodeBase, "QEFD", 200,
                QyTimelineManager::Find())

void QyDefTimeLineFlowControlEventNode::RegisterAttributes(QyAttributeList* attributes,
                                                           QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_TIMELINE_ICON, QY_TIMELINE_ICON);
  if (!attributes) return;
  attributes->AddHeading("Flow Control");
  QyAddFlowControlAttributes(attributes, &m_uiFlags, &m_iLoopedCount);
}

void QyDefTimeLineFlowControlEventNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                       QySgNode* parent) {
  QyNodePtr made(new QySgTimeLineFlowControlEventNode);
  auto* event = static_cast<QySgTimeLineFlowControlEventNode*>(made.Get());
  InitInstance(event, uid, name, parent);
  // Masks out one bit and keeps the other base flags as the common set-up left them, so it must
  // come after InitInstance.
  event->SetBaseFlags(event->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
  event->SetFlags(m_uiFlags);
  event->SetLoopedCount(m_iLoopedCount);
  out = made;
}
