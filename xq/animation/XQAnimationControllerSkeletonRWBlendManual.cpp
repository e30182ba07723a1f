/*
 * Cross-fades from the previous entry to the newest by weighting their streams. The adders append
 * an entry that carries its own fade times, and Update counts those down, sets the weights and
 * drops the previous entry once the fade is over. The position in m_entries is the age, so the
 * last entry is the one that plays. Update leaves m_hierarchyUpdated for Apply to read, so it has
 * to run first.
 */
#include "xq/animation/XQAnimationControllerSkeletonRWBlendManual.h"

#include <cmath>

#include "engine/scene/QySgAnimStreamNode.h"
#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerEntryBlend.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// Unchecked cast: it relies on entries being made as XQAnimationControllerEntryBlend, as NewEntry
// and AddBlendEntry do.
XQAnimationControllerEntryBlend* Blend(XQAnimationControllerEntry* entry) {
  return static_cast<XQAnimationControllerEntryBlend*>(entry);
}

QySgAnimStreamNode* StreamOf(const XQAnimationControllerEntry* entry) {
  const XQAnimationInstance* instance = entry->GetInstance();
  return instance ? instance->GetStreamNode() : nullptr;
}

void SetWeight(const XQAnimationControllerEntry* entry, float weight) {
  if (QySgAnimStreamNode* stream = StreamOf(entry)) stream->SetBlendWeight(weight);
}

// Advances the entry's instance and counts its blend delay down; true while
// the instance still waits for its start.
bool Advance(XQAnimationControllerEntry* entry, float step) {
  XQAnimationInstance* instance = entry->GetInstance();
  instance->Update(step);
  // The fade counts down in plain step time, while AdvanceClock multiplies the step by the
  // instance's m_scalar.
  Blend(entry)->m_blendStartTimeDelay -= step;
  // A step of 0 makes GetStatusAfter return the stored status, so the instance has to be updated
  // first.
  return instance->GetStatusAfter(0.0f) == XQ_ANIMATION_INSTANCE_WAITING;
}

}  // namespace

int XQAnimationControllerSkeletonRWBlendManual::Update(float step) {
  if (m_paused) return 0;
  m_hierarchyUpdated = 0;
  const std::uint32_t n = m_numberOfEntries;
  if (n == 1) {
    if (m_entries[0]->GetInstance() && Advance(m_entries[0], step)) return 1;
  } else if (n >= 2) {
    for (std::uint32_t i = 0; i + 1 < n; ++i) SetWeight(m_entries[i], 0.0f);
    XQAnimationControllerEntry* newest = m_entries[n - 1];
    if (newest->GetInstance() && !Advance(newest, step)) {
      const XQAnimationControllerEntryBlend* blend = Blend(newest);
      float blendValue = -1.0f;
      float cappedBlend = 1.0f;
      if (blend->m_blendDuration != 0.0f) {
        // The delay goes below zero once the fade runs. With a duration of 0.4 and a delay now at
        // -0.1, the value is 0.25: the newest stream gets 0.25 and the previous one 0.75.
        blendValue = -blend->m_blendStartTimeDelay / blend->m_blendDuration;
        cappedBlend = blendValue < 1.0f ? blendValue : 1.0f;
      }
      if (!std::isfinite(cappedBlend))
        XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "_finite(cappedBlend)");
      // A NaN fails the comparison above and leaves cappedBlend at 1, so only this second check
      // notices it.
      if (!std::isfinite(blendValue))
        XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "_finite(blendValue)");
      SetWeight(newest, cappedBlend);
      SetWeight(m_entries[n - 2], 1.0f - cappedBlend);
      // Removal comes last because the weight above still needs entry n - 2. With three entries,
      // one goes in this update and the next in the following one.
      if (blendValue < 0.0f || blendValue > 1.0f) RemoveEntry(n - 2);
    }
  }
  m_hierarchyUpdated = 1;
  OnUpdated();
  return 1;
}

std::uint32_t XQAnimationControllerSkeletonRWBlendManual::AddBlendEntry(XQAnimation* animation, float delay,
                                                                        bool looping,
                                                                        float blendStartTimeDelay,
                                                                        float blendDuration) {
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i) {
    const XQAnimation* other = m_entries[i]->m_animation;
    if (other && XQStringsEqualNoCase(other->GetName(), animation->GetName())) {
      RemoveEntry(i);
      // RemoveEntry changes the array being walked, so the loop must not go on after it.
      break;
    }
  }
  auto* newEntry = new XQAnimationControllerEntryBlend(GetModel());
  XQ_ASSERT(newEntry);
  newEntry->m_animation = animation;
  newEntry->m_startTimeDelay = delay;
  newEntry->m_startAsLooping = looping ? 1u : 0u;
  newEntry->m_blendStartTimeDelay = blendStartTimeDelay;
  newEntry->m_blendDuration = blendDuration;
  // A full array refuses and deletes the entry, so newEntry must not be used after this call.
  return AddEntryWithInstance(newEntry);
}

std::uint32_t XQAnimationControllerSkeletonRWBlendManual::AddAnimation(XQAnimation* animation, float delay,
                                                                       bool looping) {
  if (!animation) return 0;
  // A duration of 0 gives full weight as soon as the instance plays.
  return AddBlendEntry(animation, delay, looping, 0.0f, 0.0f);
}

std::uint32_t XQAnimationControllerSkeletonRWBlendManual::PlayAnimation(XQAnimation* animation, float delay,
                                                                        float blendTime, bool looping) {
  const auto* engineAnimation = dynamic_cast<const XQAnimationQy*>(animation);
  if (!engineAnimation || !engineAnimation->IsValid()) return 0;
  // The delay is passed twice, so that the fade starts together with the animation.
  return AddBlendEntry(animation, delay, looping, delay, blendTime);
}

void XQAnimationControllerSkeletonRWBlendManual::SetFirstChannel(std::uint32_t index) {
  if (m_numberOfEntries == 0) return;
  if (QySgAnimStreamNode* stream = StreamOf(m_entries[m_numberOfEntries - 1])) stream->SetFirstChannel(index);
}
