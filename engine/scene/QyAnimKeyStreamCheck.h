#pragma once
// The first or final pose of one bone of an animation, from its key streams.

#include <cstdint>

#include "engine/scene/QyAnimTrack.h"

struct QyMatrix44;

/// What the check reads of an animation: per bone (channel) its key
/// streams, in order; each stream is a track of the animation, its type the
/// channel-state component it drives, its keys (time, value) in time order.
class QyAnimKeyStreamSource {
 public:
  /// A key as tracks store it: time, value.
  using Key = QyAnimKey;

  /// The number of bones.
  virtual std::uint32_t GetBoneCount() const = 0;
  /// The number of key streams of a bone below the bone count.
  virtual std::uint32_t GetStreamCount(std::uint32_t bone) const = 0;
  /// Stream `stream` of `bone`: its type, and its keys and their count
  /// (streams without keys are refused when an animation loads).
  virtual std::uint16_t GetStreamType(std::uint32_t bone, std::uint32_t stream) const = 0;
  virtual const Key* GetStreamKeys(std::uint32_t bone, std::uint32_t stream, std::uint32_t& count) const = 0;

 protected:
  ~QyAnimKeyStreamSource() = default;
};

/// Stream types of a bone's first ten streams, in this order: the rotation
/// quaternion x, y, z, w (0-3), the scale x, y, z (4-6) and the translation
/// x, y, z (8-10).
inline constexpr std::uint16_t QY_ANIM_KEY_STREAM_TYPES[10] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};

/// Fills `out` with the matrix of `bone` from the first keys (`final` false)
/// or the final keys (`final` true: each stream's last key whose time is not
/// 0, searching back to the first key) of `animation`: scale x rotation x
/// translation, row vectors. Without an animation, the identity. A bone
/// outside the animation, fewer than ten streams, a stream of the wrong type
/// or one without keys is an assertion; after it the result is the
/// identity, and nothing past the streams or keys is read.
void QyAnimKeyStreamCheck(const QyAnimKeyStreamSource* animation, std::int32_t bone, bool final,
                          QyMatrix44& out);
