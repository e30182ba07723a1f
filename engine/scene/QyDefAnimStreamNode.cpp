/*
 * Holds the play settings and channel index array of an animation stream and makes scene instances
 * from them. SetChannelIndices ties the stream count to the array, but the count is also exposed
 * as an attribute and can drift from it. GetStreamResource therefore compares both with the
 * resource each time, and CreateInstance sizes the new stream from its result.
 */
#include "engine/scene/QyDefAnimStreamNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"

QyDefAnimStreamNode::QyDefAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAnimStreamNode, QyDefNode, "QADN", 216, QyAnimationManager::Find())

void QyDefAnimStreamNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_ANIMSTREAM_ICON, QY_ANIMSTREAM_ICON);
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add TimeLine", true, 1, 1, QyMakeTag("QTLD"), 0});
  // The icons and the menu entry do not depend on an attribute list, so they are set up before
  // this exit.
  if (!attributes) return;
  attributes->AddValue("StartTime", QY_DATATYPE_F32, &m_fStartTime);
  attributes->AddValue("EndTime", QY_DATATYPE_F32, &m_fEndTime);
  attributes->AddValue("Duration", QY_DATATYPE_F32, &m_fDuration);
  attributes->AddValue("LoopTime", QY_DATATYPE_F32, &m_fLoopTime);
  attributes->AddValue("AnimStreamTotal", QY_DATATYPE_U32, &m_uiStreamTotal);
  attributes->AddValue("m_uiFlags", QY_DATATYPE_U32, &m_uiFlags);
  const std::uint32_t bit = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG);
  // PlayLooped and AutoPlay are single-bit views of the m_uiFlags word registered above; the bit
  // indexes must match the QY_ANIMSTREAMDEF masks, 1 << 0 and 1 << 1.
  attributes->AddValue("PlayLooped", bit, &m_uiFlags)->SetBitIndex(0);
  attributes->AddValue("AutoPlay", bit, &m_uiFlags)->SetBitIndex(1);
}

void QyDefAnimStreamNode::OnRelease() {
  m_aChannelIndices = {};
  m_uiStreamTotal = 0;
  QyDefNode::OnRelease();
}

void QyDefAnimStreamNode::SetTimes(float startTime, float endTime, float duration, float loopTime) {
  m_fStartTime = startTime;
  m_fEndTime = endTime;
  m_fDuration = duration;
  m_fLoopTime = loopTime;
}

void QyDefAnimStreamNode::SetChannelIndices(std::vector<std::uint16_t> indices) {
  m_aChannelIndices = std::move(indices);
  m_uiStreamTotal = static_cast<std::uint32_t>(m_aChannelIndices.size());
}

bool QyDefAnimStreamNode::AttachResource(QyResAnimStreamNode* resource) {
  // The resource stays set even when Accept turns it down; GetStreamResource then keeps it from
  // being used.
  SetResource(resource);
  return resource && resource->Accept(m_uiStreamTotal);
}

QyResAnimStreamNode* QyDefAnimStreamNode::GetStreamResource() const {
  auto* resource = dynamic_cast<QyResAnimStreamNode*>(GetResource());
  // With three indices and a count edited to 4, the array test fails even if the resource holds
  // four streams.
  if (!resource || !resource->IsAccepted() || resource->GetChannelStreamCount() != m_uiStreamTotal ||
      m_aChannelIndices.size() != m_uiStreamTotal) {
    return nullptr;
  }
  return resource;
}

void QyDefAnimStreamNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                         QySgNode* parent) {
  QyNodePtr made(new QySgAnimStreamNode);
  auto* stream = static_cast<QySgAnimStreamNode*>(made.Get());
  // A null resource is passed on when none is usable, and the instance is still made.
  stream->AllocateStreams(GetStreamResource());
  InitInstance(stream, uid, name, parent);
  stream->SetLocalTime(m_fStartTime);
  // AUTOPLAY has to be stored before PLAYING is worked out, because one branch below reads it back
  // from the instance.
  stream->SetFlag(QY_ANIMSTREAM_AUTOPLAY, GetAutoPlay());
  stream->SetFlag(QY_ANIMSTREAM_LOOP, GetPlayLooped());
  stream->SetFlag(QY_ANIMSTREAM_PLAYING, stream->HasFlag(QY_ANIMSTREAM_AUTOPLAY_FROM_DEF)
                                             ? GetAutoPlay()
                                             : stream->HasFlag(QY_ANIMSTREAM_AUTOPLAY));
  out = made;
}
