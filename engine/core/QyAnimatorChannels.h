#pragma once
// What a transform node that follows an animator channel reads of the animator.

#include <cstdint>

class QyMatrix44;

/// The channel tables of an animator, as a transform node with a channel
/// index reads them (`QySgTransformNode::UpdateWorldMatrix`). The animator
/// node implements it and answers it through `QySgNode::GetAnimatorChannels`.
class QyAnimatorChannels {
 public:
  /// The number of channels.
  virtual std::uint32_t GetChannelCount() const = 0;
  /// The hidden word of `channel` (below the channel count) in buffer 0 or 1
  /// (0 while the channel is shown); null when the buffer has no channel
  /// states.
  virtual const std::uint32_t* GetChannelHiddenWord(std::uint32_t buffer, std::uint32_t channel) = 0;
  /// The channel matrices of buffer 0 or 1; null when the buffer has none.
  virtual QyMatrix44* GetChannelMatrices(std::uint32_t buffer) = 0;
  /// True when the animator's definition flags `channel` as turned half a
  /// turn about y.
  virtual bool IsChannelHalfTurn(std::uint32_t channel) const = 0;

 protected:
  ~QyAnimatorChannels() = default;
};
