#pragma once
// One keyframed track of an animation stream: the keys of one channel-state
// component.

#include <cstdint>
#include <type_traits>
#include <vector>

struct QyAnimChannelState;

/// One key of a track: time in seconds and value (8 bytes, as stored).
struct QyAnimKey {
  float m_fTime = 0.0f;
  float m_fValue = 0.0f;
};

static_assert(sizeof(QyAnimKey) == 8 && std::is_trivially_copyable_v<QyAnimKey>);

/// Track type (low 6 bits of the type word) whose value is copied when
/// blending instead of interpolated towards.
inline constexpr std::uint32_t QY_ANIMTRACK_TYPE_COPY = 4;

/// The keys of one component (word 0-19 of a `QyAnimChannelState`) of a
/// channel, in ascending time. The track owns its keys.
///
/// A track is usable once `Check` finds nothing wrong: a component below 20
/// and other than the flags word 7, and between 1 and 65,535 keys. Main
/// thread only.
class QyAnimTrack {
 public:
  QyAnimTrack() = default;
  QyAnimTrack(std::uint16_t component, std::uint32_t type, std::vector<QyAnimKey> keys);

  std::uint16_t GetComponent() const { return m_usComponent; }
  std::uint32_t GetType() const { return m_uiType; }
  /// True when the type's low 6 bits are `QY_ANIMTRACK_TYPE_COPY`.
  bool IsCopied() const { return (m_uiType & 0x3F) == QY_ANIMTRACK_TYPE_COPY; }
  std::uint32_t GetKeyCount() const { return static_cast<std::uint32_t>(m_aKeys.size()); }
  const QyAnimKey* GetKeys() const { return m_aKeys.data(); }

  /// Why the track is unusable, or null when it is usable.
  const char* Check() const;

  /// Samples the track at `t` into `state` and returns the interpolation
  /// fraction:
  /// 1. bit (component mod 32) of the state's flags is set;
  /// 2. at the first i with key[i-1].time <= t < key[i].time the component
  ///    is (1 - f) key[i-1].value + f key[i].value, f = (t - key[i-1].time)
  ///    times the reciprocal of the keys' time difference; the indices are
  ///    i-1 and i and f is returned;
  /// 3. otherwise at or after the last key: its value, both indices the last
  ///    key's; before the first key (or for a NaN time): the first key's
  ///    value, indices 0 and 1 (0 with one key, so that the next index names
  ///    a key). 0 is returned.
  /// Keys in ascending order are found by binary search, others by the scan
  /// that step 2 describes; both find the same key. A track without keys
  /// writes nothing and gives indices 0.
  float Evaluate(QyAnimChannelState& state, std::uint16_t& previous, std::uint16_t& next, float t) const;

 private:
  std::uint16_t m_usComponent = 0;
  std::uint32_t m_uiType = 0;
  std::vector<QyAnimKey> m_aKeys;
  // Entry i (from 1): the reciprocal of key i's time minus key i-1's,
  // worked out once as the interpolation works it out.
  std::vector<float> m_aReciprocals;
  // Every key's time at most the next one's (and none NaN).
  bool m_bSorted = true;
};
