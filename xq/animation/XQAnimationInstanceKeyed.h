#pragma once
// A playing lip-sync animation: one weight per facial channel.

#include <cstdint>
#include <vector>

#include "xq/animation/XQAnimationInstance.h"

class XQAnimationKeyed;

/// An instance of an `XQAnimationKeyed`: after construction, every update
/// and every position change it samples its file at the current time into
/// one weight per channel, read by the game's facial controller. Saved
/// through the base list alone (36 bytes).
class XQAnimationInstanceKeyed : public XQAnimationInstance {
 public:
  /// The weights sized once for the file's channels, then sampled.
  explicit XQAnimationInstanceKeyed(XQAnimationKeyed* animation);

  /// The clock steps, then sampling; 1.
  int Update(float step) override;
  /// Asserts "position >= 0.0f && position <= 1.0f"; the current time and
  /// the clock go to that fraction of the duration; sampled.
  void SetPositionNormalised(float position) override;
  /// Asserts "position >= 0.0f && position <= m_animation->GetDuration()";
  /// current time and clock = position; sampled.
  void SetPosition(float position) override;
  /// Samples at the restored current time.
  void ResyncAfterLoad() override { Sample(); }

  std::uint32_t GetChannelCount() const { return static_cast<std::uint32_t>(m_weights.size()); }
  const float* GetWeights() const { return m_weights.data(); }

  /// Key index = (whole milliseconds of the current time, from a single
  /// precision product - start offset) / 40, computed in 64 bits and truncated toward zero; outside the
  /// keys (or for a time that is not finite) every weight is 0, else weight
  /// c = byte c of that key / 255.
  void Sample();

 private:
  XQAnimationKeyed* m_keyed;
  std::vector<float> m_weights;
};
