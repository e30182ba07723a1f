/*
 * Works out the 23 facial weights a model shows from two sources, a scripted mood and the newest
 * facial animation. SetMood only prepares a blend from the mood now shown to the new one; Update
 * moves that blend on, runs the revert timer and combines the result with the animation's weights.
 * Apply then hands the combined weights to the model, so a new mood becomes visible only after an
 * Update. The animation's last weights are kept and still count while no entry has an instance.
 */
#include "game/characters/ZORFacialAnimationControllerQy.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

constexpr int kChannels = ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS;
// The short mood form: value i goes to channel kShortMoodOrder[i].
constexpr int kShortMoodChannels = 17;
// Only the first two values trade places. Channels 17 to 22 do not appear here and keep the 0 that
// SetMood fills in first.
constexpr int kShortMoodOrder[kShortMoodChannels] = {1, 0,  2,  3,  4,  5,  6,  7, 8,
                                                     9, 10, 11, 12, 13, 14, 15, 16};
// In the same time unit as the `step` given to Update.
constexpr float kRevertBlendTime = 0.5f;

}  // namespace

ZORFacialAnimationControllerQy::ZORFacialAnimationControllerQy(XQModel* model)
    : XQAnimationControllerDMorph(model, 2) {}

XQSaveItems& ZORFacialAnimationControllerQy::GetSaveItems() {
  using Controller = ZORFacialAnimationControllerQy;
  using Items = XQSaveItemsT<Controller>;
  // One list serves all controllers. The qualified call is not virtual; a plain GetSaveItems()
  // would come back into this function while `items` is still being initialised.
  static Items items(&XQAnimationController::GetSaveItems(), "ZORFacialAnimationControllerQy");
  // The items are added on the first call only, otherwise each call would append them again.
  if (!items.HasItems()) {
    items.AddArrayItem<Items::TypeT<float>>(&Controller::m_anim, "m_anim", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Controller::m_mdt, "m_mdt", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Controller::m_moodTimer, "m_moodTimer", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Controller::m_mdtmax, "m_mdtmax", -1);
    items.AddArrayItem<Items::TypeT<float>>(&Controller::m_mdFrom, "m_mdFrom", -1);
    items.AddArrayItem<Items::TypeT<float>>(&Controller::m_mdRevertAfterTime, "m_mdRevertAfterTime", -1);
    items.AddArrayItem<Items::TypeT<float>>(&Controller::m_mdTo, "m_mdTo", -1);
    items.AddArrayItem<Items::TypeT<float>>(&Controller::m_md, "m_md", -1);
    items.AddArrayItem<Items::TypeT<float>>(&Controller::m_chans, "m_chans", -1);
  }
  return items;
}

void ZORFacialAnimationControllerQy::SetMood(const float* values, std::int32_t count, float amount,
                                             float blendTime, float revertTime) {
  if (count != ZOR_SHORT_MOOD_VALUES) {
    if (count != kChannels) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "numMoodChannels==ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS");
      return;
    }
  }
  // Null values leave the running mood, its blend and its timer untouched.
  if (!values) return;
  // The blend starts from the weights shown at this moment, so a mood set halfway through another
  // blend goes on from there without a jump.
  std::copy(std::begin(m_md), std::end(m_md), std::begin(m_mdFrom));
  std::fill(std::begin(m_mdTo), std::end(m_mdTo), 0.0f);
  if (count == ZOR_SHORT_MOOD_VALUES) {
    for (int i = 0; i < kShortMoodChannels; ++i) m_mdTo[kShortMoodOrder[i]] = values[i] * amount;
  } else {
    for (int i = 0; i < kChannels; ++i) m_mdTo[i] = values[i] * amount;
  }
  // This replaces any revert still pending: a mood set with a time of 0 stays until another is
  // set.
  m_moodTimer = revertTime;
  m_mdt = 0.0f;
  m_mdtmax = blendTime;
  m_moodSettled = false;
  // `m_md` changes only in Update, so it still holds the mood shown before this call. If that one
  // was still blending, its intermediate weights are what comes back.
  if (revertTime != 0.0f) std::copy(std::begin(m_md), std::end(m_md), std::begin(m_mdRevertAfterTime));
}

std::uint32_t ZORFacialAnimationControllerQy::AddAnimation(XQAnimation* animation, float delay,
                                                           bool looping) {
  // Counting down keeps the lower indices, which are still to be checked, independent of what a
  // removal does to the later entries. A null animation removes nothing.
  for (std::uint32_t i = m_numberOfEntries; i > 0; --i) {
    XQAnimationControllerEntry* entry = m_entries[i - 1];
    if (entry && animation && entry->m_animation == animation) RemoveEntry(i - 1);
  }
  return XQAnimationControllerDMorph::AddAnimation(animation, delay, looping);
}

int ZORFacialAnimationControllerQy::Update(float step) {
  // The entries advance first, so that the weights read further down belong to this step.
  const int result = XQAnimationControllerDMorph::Update(step);

  if (m_moodTimer > 0.0f) {
    m_moodTimer -= step;
    if (m_moodTimer < 0.0f) {
      Channels revert;
      std::copy(std::begin(m_mdRevertAfterTime), std::end(m_mdRevertAfterTime), std::begin(revert));
      // The stored weights already include their amount, hence 1 here. The revert time 0 keeps the
      // revert from scheduling another one and from overwriting the stored weights.
      SetMood(revert, kChannels, 1.0f, kRevertBlendTime, 0.0f);
      m_moodTimer = 0.0f;
    }
  }

  // Every channel is written below: no clearing is needed. A settled mood
  // stays as it is until the next one is set.
  if (!m_moodSettled) {
    // The factor stays 1 when there is no blend time left, which also keeps a blend time of 0 out
    // of the division.
    float factor = 1.0f;
    if (m_mdt < m_mdtmax) {
      // Capped at the blend time, so that a long step ends at factor 1 and does not overshoot.
      // From 0.5 to 0.8 over 1, a first step of 0.25 gives 0.5 + 0.25 * 0.3 = 0.575.
      m_mdt = std::min(m_mdt + step, m_mdtmax);
      factor = m_mdt / m_mdtmax;
    }
    for (int i = 0; i < kChannels; ++i) m_md[i] = m_mdFrom[i] + factor * (m_mdTo[i] - m_mdFrom[i]);
    m_moodSettled = !(m_mdt < m_mdtmax);
  }

  const XQAnimationControllerEntry* newest = GetNewestEntryWithInstance();
  if (newest) {
    const XQAnimationInstance* instance = newest->GetInstance();
    if (instance != m_lastInstance) {
      m_lastInstance = instance;
      m_lastKeyed = dynamic_cast<const XQAnimationInstanceKeyed*>(instance);
    }
    // An instance of another kind counts as 0 channels and so takes the same error branch as a
    // keyed one with a wrong count.
    const std::uint32_t channels = m_lastKeyed ? m_lastKeyed->GetChannelCount() : 0;
    if (channels == static_cast<std::uint32_t>(ZOR_NUMBER_OF_FACIAL_ANIMATION_CHANNELS)) {
      // This writes both `m_anim` and `m_chans`, so the combining loops at the end are not needed
      // after it.
      PlaceAnimationChannels(m_lastKeyed->GetWeights());
      return result;
    } else {
      // The animation's weights stay unread: `m_anim` keeps the last ones.
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "inst->GetNumberOfChannels()==ZOR_NUMBER_OF_FACIAL_ANIMATION_CHANNELS");
    }
  }

  // Without a new animation frame: lip-sync channels from the last one
  // alone, the others the stronger of it and the mood.
  for (int c = 0; c < kChannels; ++c) m_chans[c] = m_anim[c];
  // Channels 4 to 8 and 21 to 22 are left out of these two loops and keep the plain animation
  // weight copied above.
  for (int c = 0; c < 4; ++c) m_chans[c] = std::max(m_anim[c], m_md[c]);
  for (int c = 9; c < 21; ++c) m_chans[c] = std::max(m_anim[c], m_md[c]);
  return result;
}

// The caller must have checked the channel count: this reads up to weights[22].
void ZORFacialAnimationControllerQy::PlaceAnimationChannels(const float* weights) {
  // The channel order in runs: 8, 7, 9, 10 to 0-3, 0-4 to 4-8, 11-22 to
  // 9-20, 5-6 to 21-22. Each run is read once into values of its own (the
  // weights could lie anywhere), written to `m_anim` and, merged with the
  // mood where the mood counts, to `m_chans`: whole runs of four a move,
  // and nothing just written is read back.
  float head[4];
  float lips[5];
  float rest[12];
  float tail[2];
  head[0] = weights[8];
  head[1] = weights[7];
  head[2] = weights[9];
  head[3] = weights[10];
  std::memcpy(lips, weights, sizeof lips);
  std::memcpy(rest, weights + 11, sizeof rest);
  std::memcpy(tail, weights + 5, sizeof tail);
  std::memcpy(&m_anim[0], head, sizeof head);
  std::memcpy(&m_anim[4], lips, sizeof lips);
  std::memcpy(&m_anim[9], rest, sizeof rest);
  std::memcpy(&m_anim[21], tail, sizeof tail);
  // An animation weight of 0.2 under a mood of 0.5 shows 0.5, and one of 0.7 shows 0.7. `m_anim`
  // keeps the unmerged weight, so a mood that fades later does not leave its trace there.
  for (int i = 0; i < 4; ++i) m_chans[i] = std::max(head[i], m_md[i]);
  std::memcpy(&m_chans[4], lips, sizeof lips);
  for (int i = 0; i < 12; ++i) m_chans[9 + i] = std::max(rest[i], m_md[9 + i]);
  std::memcpy(&m_chans[21], tail, sizeof tail);
}

// Sends the weights as the last Update left them. While paused the model is not touched and keeps
// what it was given before.
int ZORFacialAnimationControllerQy::Apply(XQModel* model) {
  if (m_paused || !model) return 0;
  model->SetFacialChannels(m_chans);
  return 1;
}
