/*
 * Ties an animation's destruction to two conditions: the manager has discarded it and no holds
 * remain. Whichever of Discard and the last Release comes second deletes it, so the pointer must
 * not be used after either call.
 */
#include "xq/animation/XQAnimation.h"

#include "xq/platform/XQPlatform.h"
#include "xq/util/XQHashStr.h"

float XQAnimationCurrentTime() {
  return XQPlatform::GetPlatform()->GetTime();
}

// A null name is hashed as the empty string.
XQAnimation::XQAnimation(const char* name)
    : m_timeOfLastUse(XQAnimationCurrentTime()),
      m_name(name),
      m_nameHash(XQHashStr::Hash(name ? name : "")) {}

XQAnimation::~XQAnimation() = default;

void XQAnimation::Release(XQAnimation* animation) {
  if (!animation) return;
  --animation->m_holds;
  if (animation->m_holds <= 0 && animation->m_discarded) delete animation;
}

void XQAnimation::Discard(XQAnimation* animation) {
  if (!animation) return;
  if (animation->m_holds <= 0) {
    delete animation;
  } else {
    animation->m_discarded = true;
  }
}
