#include "game/characters/ZORFacialAnimationControllerQy.h"

#include <algorithm>
#include <iterator>

#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

constexpr int kChannels = ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS;
// Where a facial animation's channel k goes among the controller's.
constexpr int kAnimationChannelOrder[kChannels] = {4,  5,  6,  7,  8,  21, 22, 1,  0,  2,  3, 9,
                                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr bool IsLipSyncChannel(int channel) {
  return (channel >= 4 && channel <= 8) || channel == 21 || channel == 22;
}
// The short mood form: value i goes to channel kShortMoodOrder[i].
constexpr int kShortMoodChannels = 17;
constexpr int kShortMoodOrder[kShortMoodChannels] = {1, 0,  2,  3,  4,  5,  6,  7, 8,
                                                     9, 10, 11, 12, 13, 14, 15, 16};
constexpr float kRevertBlendTime = 0.5f;

}  // namespace

ZORFacialAnimationControllerQy::ZORFacialAnimationControllerQy(XQModel* model)
    : XQAnimationControllerDMorph(model, 2) {}

XQSaveItems& ZORFacialAnimationControllerQy::GetSaveItems() {
  using Controller = ZORFacialAnimationControllerQy;
  using Items = XQSaveItemsT<Controller>;
  static Items items(&XQAnimationController::GetSaveItems(), "ZORFacialAnimationControllerQy");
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
  if (!values) return;
  std::copy(std::begin(m_md), std::end(m_md), std::begin(m_mdFrom));
  std::fill(std::begin(m_mdTo), std::end(m_mdTo), 0.0f);
  if (count == ZOR_SHORT_MOOD_VALUES) {
    for (int i = 0; i < kShortMoodChannels; ++i) m_mdTo[kShortMoodOrder[i]] = values[i] * amount;
  } else {
    for (int i = 0; i < kChannels; ++i) m_mdTo[i] = values[i] * amount;
  }
  m_moodTimer = revertTime;
  m_mdt = 0.0f;
  m_mdtmax = blendTime;
  if (revertTime != 0.0f) std::copy(std::begin(m_md), std::end(m_md), std::begin(m_mdRevertAfterTime));
}

std::uint32_t ZORFacialAnimationControllerQy::AddAnimation(XQAnimation* animation, float delay,
                                                           bool looping) {
  for (std::uint32_t i = m_numberOfEntries; i > 0; --i) {
    XQAnimationControllerEntry* entry = m_entries[i - 1];
    if (entry && animation && entry->m_animation == animation) RemoveEntry(i - 1);
  }
  return XQAnimationControllerDMorph::AddAnimation(animation, delay, looping);
}

int ZORFacialAnimationControllerQy::Update(float step) {
  const int result = XQAnimationControllerDMorph::Update(step);

  if (m_moodTimer > 0.0f) {
    m_moodTimer -= step;
    if (m_moodTimer < 0.0f) {
      Channels revert;
      std::copy(std::begin(m_mdRevertAfterTime), std::end(m_mdRevertAfterTime), std::begin(revert));
      SetMood(revert, kChannels, 1.0f, kRevertBlendTime, 0.0f);
      m_moodTimer = 0.0f;
    }
  }

  std::fill(std::begin(m_chans), std::end(m_chans), 0.0f);
  float factor = 1.0f;
  if (m_mdt < m_mdtmax) {
    m_mdt = std::min(m_mdt + step, m_mdtmax);
    factor = m_mdt / m_mdtmax;
  }
  for (int i = 0; i < kChannels; ++i) m_md[i] = m_mdFrom[i] + factor * (m_mdTo[i] - m_mdFrom[i]);

  const XQAnimationControllerEntry* newest = GetNewestEntryWithInstance();
  if (newest) {
    const auto* instance = dynamic_cast<const XQAnimationInstanceKeyed*>(newest->GetInstance());
    const std::uint32_t channels = instance ? instance->GetChannelCount() : 0;
    if (channels != static_cast<std::uint32_t>(ZOR_NUMBER_OF_FACIAL_ANIMATION_CHANNELS)) {
      // The animation's weights stay unread: `m_anim` keeps the last ones.
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "inst->GetNumberOfChannels()==ZOR_NUMBER_OF_FACIAL_ANIMATION_CHANNELS");
    } else {
      std::fill(std::begin(m_anim), std::end(m_anim), 0.0f);
      const float* weights = instance->GetWeights();
      for (int k = 0; k < kChannels; ++k) m_anim[kAnimationChannelOrder[k]] = weights[k];
    }
  }

  for (int i = 0; i < kChannels; ++i)
    m_chans[i] = IsLipSyncChannel(i) ? m_anim[i] : std::max(m_anim[i], m_md[i]);
  return result;
}

int ZORFacialAnimationControllerQy::Apply(XQModel* model) {
  if (m_paused || !model) return 0;
  model->SetFacialChannels(m_chans);
  return 1;
}
