/*
 * Keeps the clock of one playing animation and its share in the animation's lifetime. The position
 * is m_zeroTime - m_zeroTimeStorage - m_startTimeDelay; below zero the instance waits for its
 * start. Start and MoveClockTo set these three, AdvanceClock moves m_zeroTime and derives
 * m_currentTime and m_status, and GetStatusAfter looks ahead without changing anything. Whoever
 * changes one of the three has to keep the difference right.
 */
#include "xq/animation/XQAnimationInstance.h"

#include "xq/animation/XQAnimation.h"
#include "xq/logic/XQLogic.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveItemsT.h"

XQAnimationInstance::XQAnimationInstance(XQAnimation* animation) : m_animation(animation) {
  XQ_ASSERT(m_animation);
  m_animation->Hold();
  // A negative count is treated as 0, so the first instance brings it to 1 from there.
  if (m_animation->m_referencedByInstances < 0) {
    m_animation->m_referencedByInstances = 1;
  } else {
    ++m_animation->m_referencedByInstances;
  }
  m_animation->m_timeOfLastUse = XQAnimationCurrentTime();
}

XQAnimationInstance::~XQAnimationInstance() {
  XQ_ASSERT(m_animation->m_referencedByInstances > 0);
  // The count goes down before Release, since the animation must not be touched once the hold is
  // given up.
  --m_animation->m_referencedByInstances;
  XQAnimation::Release(m_animation);
}

XQSaveItems& XQAnimationInstance::GetSaveItems() {
  using Instance = XQAnimationInstance;
  using Items = XQSaveItemsT<Instance>;
  static Items items(nullptr, "XQAnimationInstance");
  if (!items.HasItems()) {
    // The order and types of these items form the saved record, so changing them changes the
    // format.
    items.AddSingleItem<Items::TypeT<float>>(&Instance::m_currentTime, "m_currentTime", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Instance::m_startTimeDelay, "m_startTimeDelay", -1);
    items.AddSingleItem<Items::TypeEnum<XQAnimationInstanceStatus>>(&Instance::m_status, "m_status", -1);
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Instance::m_paused, "m_paused", -1);
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Instance::m_looping, "m_looping", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Instance::m_scalar, "m_scalar", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Instance::m_zeroTime, "m_zeroTime", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Instance::m_zeroTimeStorage, "m_zeroTimeStorage", -1);
    items.AddHackItem(&Instance::SaveFurtherChunk, &Instance::LoadFurtherChunk, "Custom(Hack)", -1);
  }
  return items;
}

std::uint32_t XQAnimationInstance::SaveFurtherChunk(const XQSaveItemsWriteContext& /*context*/) {
  return 0;
}

bool XQAnimationInstance::LoadFurtherChunk(const XQSaveItemsReadContext& /*context*/,
                                           const XQSaveGameChunkHeader& /*chunk*/) {
  return true;
}

void XQAnimationInstance::Start(float delay) {
  m_startTimeDelay = delay;
  m_currentTime = 0.0f;
  // Both start at the same clock value, so the position begins at minus the delay: a delay of 0.5
  // gives -0.5.
  m_zeroTimeStorage = g_logicClock;
  m_zeroTime = g_logicClock;
}

void XQAnimationInstance::MoveClockTo(float position) {
  // Written as a negated range, so a NaN position fails too.
  if (!(position >= 0.0f && position <= m_animation->GetDuration()))
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "position >= 0.0f && position <= m_animation->GetDuration()");
  m_currentTime = position;
  m_zeroTime = position;
  // With storage and delay at 0, the position formula yields exactly the given value.
  m_zeroTimeStorage = 0.0f;
  m_startTimeDelay = 0.0f;
}

float XQAnimationInstance::GetScaledDuration() const {
  return m_animation->GetDuration() * m_scalar;
}

float XQAnimationInstance::GetProgress() const {
  const float duration = m_animation->GetDuration();
  // An animation without length counts as not begun, which avoids a division by zero.
  return duration == 0.0f ? 0.0f : m_currentTime / duration;
}

XQAnimationInstanceStatus XQAnimationInstance::GetStatusAfter(float step, float* overrun) const {
  // On this path, as for waiting and playing, overrun is not written; the caller has to initialise
  // it.
  if (step == 0.0f || m_looping) return m_status;
  const float t = step + m_zeroTime - m_zeroTimeStorage - m_startTimeDelay;
  if (t < 0.0f) return XQ_ANIMATION_INSTANCE_WAITING;
  const float duration = m_animation->GetDuration();
  if (t < duration) return XQ_ANIMATION_INSTANCE_PLAYING;
  if (overrun) *overrun = t - duration;
  return XQ_ANIMATION_INSTANCE_FINISHED;
}

bool XQAnimationInstance::AdvanceClock(float step, float duration) {
  if (m_paused || step < 0.0f) return false;
  const float scaled = step * m_scalar;
  // The time is added before the waiting test, since this is what uses up the delay. The delay
  // thus runs in scaled time: 1 s at a scalar of 2 takes 0.5 s.
  m_zeroTime += scaled;
  const float elapsed = m_zeroTime - m_zeroTimeStorage - m_startTimeDelay;
  if (elapsed < 0.0f) return false;
  m_status = XQ_ANIMATION_INSTANCE_PLAYING;
  if (m_currentTime + scaled >= duration) {
    if (m_looping) {
      // One wrap per update, however long the step.
      const float wrapped = elapsed - duration;
      m_currentTime = wrapped < 0.0f ? 0.0f : wrapped;
      // Takes the wrapped length off the clock too. With a duration of 2 and 2.2 elapsed, the time
      // becomes 0.2 and the next step continues from there.
      m_zeroTime -= duration;
    } else {
      m_currentTime = duration;
      m_status = XQ_ANIMATION_INSTANCE_FINISHED;
    }
  } else {
    m_currentTime = elapsed < 0.0f ? 0.0f : elapsed;
  }
  return true;
}

std::uint32_t XQAnimationInstance::SaveToChunk(XQAnimationInstance* instance, XQSaveGame* saveGame,
                                               std::uint32_t instanceNumber) {
  XQSaveGameChunkWriter writer("ANIMINST", instanceNumber);
  instance->GetSaveItems().WriteToChunk(instance, XQSaveItemsWriteContext{saveGame, &writer});
  // Added after its items are written, so chunks that the items save on the way come earlier.
  return saveGame->AddChunk(writer);
}
