#pragma once
// What a transform node that follows an animator channel reads of the animator.

#include <cstdint>

struct QyMatrix44;

/// The channel tables of an animator, as a transform node with a channel
/// index reads them (`QySgTransformNode::UpdateWorldMatrix`). The animator
/// node implements it and answers it through `QySgNode::GetAnimatorChannels`.
class QyAnimatorChannels {
 public:
  /// The number of channels.
  virtual std::uint32_t GetChannelCount() const = 0;
  /// The number of transform channels: the first channels, those with
  /// matrices.
  virtual std::uint32_t GetTransformCount() const = 0;
  /// Reads the hidden word of `channel` (below the channel count) in buffer 0
  /// or 1 into `hidden` (0 while the channel is shown); false, `hidden` kept,
  /// when the buffer has no channel states.
  virtual bool ReadChannelHiddenWord(std::uint32_t buffer, std::uint32_t channel, std::uint32_t& hidden) = 0;
  /// The model-space matrices of buffer 0 or 1, one per transform channel;
  /// null when the buffer has none.
  virtual QyMatrix44* GetChannelMatrices(std::uint32_t buffer) = 0;
  /// True when the animator's definition flags `channel` as turned half a
  /// turn about y.
  virtual bool IsChannelHalfTurn(std::uint32_t channel) const = 0;

 protected:
  ~QyAnimatorChannels() = default;
};
