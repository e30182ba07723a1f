/*
 * Keeps an engine stream node in step with the instance's own clock. The constructor makes the
 * node from the animation's definition, switches it to manual time and hangs it under the model's
 * animator; from then on updates, jumps and loading write its local time, offset by the
 * definition's start time. Without a definition there is no node, and the instance runs on as a
 * bare clock with duration 0.
 */
#include "xq/animation/XQAnimationInstanceQy.h"

#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQAnimationInstanceQy::XQAnimationInstanceQy(XQAnimationQy* animation, XQModel* model)
    : XQAnimationInstance(animation) {
  QyDefAnimStreamNode* definition = animation->GetStreamDefinition();
  // Both references stay null here and the model is never looked at, so it may be null for an
  // animation without a stream.
  if (!definition) return;
  XQ_ASSERT(model);
  if (!model) return;
  definition->CreateInstance(m_pSgAnim, 0, nullptr, nullptr);
  QySgAnimStreamNode* stream = GetStreamNode();
  if (!stream) return;
  stream->SetFlag(QY_ANIMSTREAM_MANUAL, true);
  const QyNodePtr animator = model->GetAnimator();
  if (!animator) {
    XQFatalError(__FILE__, __LINE__, " %s: \"%s\": missing model and/or animator.",
                 "XQAnimationInstanceQy::XQAnimationInstanceQy", model->GetName() ? model->GetName() : "");
    return;
  }
  static_cast<QySgNode*>(animator.Get())->AddChildFirst(stream);
  m_entity = model->GetEntity();
}

XQAnimationInstanceQy::~XQAnimationInstanceQy() {
  // The node is unlinked while this reference still keeps it alive; after the reset there would be
  // no pointer left to detach through.
  if (m_pSgAnim) m_pSgAnim->Detach();
  m_pSgAnim.Reset();
  m_entity.Reset();
}

QySgAnimStreamNode* XQAnimationInstanceQy::GetStreamNode() const {
  return static_cast<QySgAnimStreamNode*>(m_pSgAnim.Get());
}

QyDefAnimStreamNode* XQAnimationInstanceQy::StreamDefinition() const {
  const QySgAnimStreamNode* stream = GetStreamNode();
  return stream ? stream->GetStreamDefinition() : nullptr;
}

void XQAnimationInstanceQy::SetStreamTime(float time) {
  QySgAnimStreamNode* stream = GetStreamNode();
  const QyDefAnimStreamNode* definition = StreamDefinition();
  if (stream && definition) stream->SetLocalTime(definition->GetStartTime() + time);
}

int XQAnimationInstanceQy::Update(float step) {
  // The stream and its definition are looked up once: this runs for every
  // playing entry of every controller each frame.
  QySgAnimStreamNode* stream = GetStreamNode();
  const QyDefAnimStreamNode* definition = stream ? stream->GetStreamDefinition() : nullptr;
  // With a duration of 0, a non-looping instance finishes at the first update whose play time
  // reaches 0.
  const float duration = definition ? definition->GetDuration() : 0.0f;
  if (!AdvanceClock(step, duration)) return 1;
  if (definition) {
    // A looping step longer than twice the duration leaves the current time
    // past the end after its one wrap: the stream stops at its end.
    if (m_currentTime > duration) m_currentTime = duration;
    XQ_ASSERT(m_currentTime >= 0.f && m_currentTime <= duration);
    stream->SetLocalTime(definition->GetStartTime() + m_currentTime);
    if (m_pSgAnim && !(m_currentTime >= 0.f && m_currentTime <= duration))
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "!m_pSgAnim.IsValid() || ( m_currentTime >= 0.f && m_currentTime <= duration )");
  }
  return 1;
}

void XQAnimationInstanceQy::SetPosition(float position) {
  MoveClockTo(position);
  SetStreamTime(position);
}

void XQAnimationInstanceQy::SetPositionNormalised(float position) {
  XQ_ASSERT(position >= 0.0f && position <= 1.0f);
  // The current time is left alone until the next update, although the stream moves at once.
  m_zeroTime = position * GetAnimation()->GetDuration();
  m_zeroTimeStorage = 0.0f;
  m_startTimeDelay = 0.0f;
  const QyDefAnimStreamNode* definition = StreamDefinition();
  if (definition) {
    SetStreamTime(position * definition->GetDuration());
  } else {
    // Without a stream the clock takes the fraction itself, replacing the seconds written above.
    m_zeroTime = position;
  }
}

void XQAnimationInstanceQy::ResyncAfterLoad() {
  SetStreamTime(m_currentTime);
}

XQSaveItems& XQAnimationInstanceQy::GetSaveItems() {
  using Items = XQSaveItemsT<XQAnimationInstanceQy>;
  // One list serves all instances of the class. The base list is named with its class because a
  // plain virtual call would come back into this function.
  static Items items(&XQAnimationInstance::GetSaveItems(), "XQAnimationInstanceQy");
  // The item is added on the first call only; adding it again would lengthen the record beyond 36
  // + 4 = 40 bytes.
  if (!items.HasItems())
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&XQAnimationInstanceQy::m_lockedCurrentFrame,
                                                     "m_lockedCurrentFrame", -1);
  return items;
}
