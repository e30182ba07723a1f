#include "engine/scene/QyAnimTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/QyAnimChannelState.h"

namespace {

constexpr std::uint32_t kComponentCount = 20;
constexpr std::uint32_t kFlagsWord = 7;
constexpr std::size_t kMaxKeys = 0xFFFF;

}  // namespace

QyAnimTrack::QyAnimTrack(std::uint16_t component, std::uint32_t type, std::vector<QyAnimKey> keys)
    : m_usComponent(component), m_uiType(type), m_aKeys(std::move(keys)), m_aReciprocals(m_aKeys.size()) {
  for (std::size_t i = 1; i < m_aKeys.size(); ++i) {
    // Written so that a NaN time counts as out of order.
    if (!(m_aKeys[i - 1].m_fTime <= m_aKeys[i].m_fTime)) m_bSorted = false;
    // Only keys whose times rise bracket a time.
    const float span = m_aKeys[i].m_fTime - m_aKeys[i - 1].m_fTime;
    m_aReciprocals[i] = span > 0.0f ? 1.0f / span : 0.0f;
  }
}

const char* QyAnimTrack::Check() const {
  if (m_usComponent >= kComponentCount) return "a track's component is beyond the channel state";
  if (m_usComponent == kFlagsWord) return "a track targets the channel state's flags word";
  if (m_aKeys.empty()) return "a track has no keys";
  if (m_aKeys.size() > kMaxKeys) return "a track has more keys than its count can hold";
  return nullptr;
}

float QyAnimTrack::Evaluate(QyAnimChannelState& state, std::uint16_t& previous, std::uint16_t& next,
                            float t) const {
  state.m_uiFlags |= 1u << (m_usComponent % 32);
  const std::size_t count = m_aKeys.size();
  previous = 0;
  next = 0;
  if (count == 0) return 0.0f;
  const QyAnimKey* keys = m_aKeys.data();

  // The first i with key[i-1].time <= t < key[i].time; count when none.
  std::size_t i = count;
  if (m_bSorted && !std::isnan(t)) {
    // In ascending keys the first key later than t is that i, unless it is
    // the first key or there is none.
    const QyAnimKey* later = std::upper_bound(
        keys, keys + count, t, [](float time, const QyAnimKey& key) { return time < key.m_fTime; });
    const auto at = static_cast<std::size_t>(later - keys);
    if (at > 0 && at < count) i = at;
  } else {
    for (std::size_t k = 1; k < count; ++k) {
      if (keys[k - 1].m_fTime <= t && keys[k].m_fTime > t) {
        i = k;
        break;
      }
    }
  }

  if (i < count) {
    const QyAnimKey& a = keys[i - 1];
    const QyAnimKey& b = keys[i];
    const float f = (t - a.m_fTime) * m_aReciprocals[i];
    state.SetComponent(m_usComponent, (1.0f - f) * a.m_fValue + f * b.m_fValue);
    previous = static_cast<std::uint16_t>(i - 1);
    next = static_cast<std::uint16_t>(i);
    return f;
  }
  const auto last = static_cast<std::uint16_t>(count - 1);
  if (keys[last].m_fTime <= t) {
    state.SetComponent(m_usComponent, keys[last].m_fValue);
    previous = last;
    next = last;
  } else {
    state.SetComponent(m_usComponent, keys[0].m_fValue);
    next = count > 1 ? 1 : 0;
  }
  return 0.0f;
}
