/*
 * Registers the base class of timeline events and exposes its time window, start and duration, as
 * two floats under one heading. The attributes point at the members, so the definition must supply
 * its own storage for both.
 */
#include "engine/scene/QyDefTimeLineEventNodeBase.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyTimelineManager.h"

QyDefTimeLineEventNodeBase::QyDefTimeLineEventNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTimeLineEventNodeBase, QyDefNode, "QEVB", 192, QyTimelineManager::Find())

void QyDefTimeLineEventNodeBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_TIMED_EVENT_ICON, QY_TIMED_EVENT_ICON);
  if (!attributes) return;
  attributes->AddHeading("Event Time");
  attributes->AddValue("Start", QY_DATATYPE_F32, &m_fStart);
  attributes->AddValue("Duration", QY_DATATYPE_F32, &m_fDuration);
}
