#pragma once
// The runtime animator: per-channel states and matrices that transform nodes follow.

#include <cstdint>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QySgNode.h"

class QyDefAnimatorNode;

/// An animator node. For each of the two frame buffers it keeps a state
/// record per channel and, when it has them, a matrix per channel; a
/// transform node with a channel index follows that channel
/// (`QySgTransformNode::UpdateWorldMatrix`), placed in the world by the
/// animator's parent. Its class descriptor is the one a transform node looks
/// for among its ancestors.
///
/// So far it holds the channel tables the transform nodes read; animation
/// streams fill them. Main thread only.
class QySgAnimatorNode : public QySgNode, public QyAnimatorChannels {
 public:
  /// One channel's state in one frame buffer (80 bytes): the word at byte 64
  /// is 0 while the channel is shown.
  struct ChannelState {
    std::uint32_t m_aWords[16] = {};
    std::uint32_t m_uiHidden = 0;
    std::uint32_t m_aMore[3] = {};
  };
  static_assert(sizeof(ChannelState) == 80);

  QySgAnimatorNode();

  /// A new, constructed `QySgAnimatorNode`.
  QySgAnimatorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();

  /// Sets the number of channels: both buffers get that many zeroed states;
  /// channel matrices are dropped.
  void SetChannelCount(std::uint32_t count);
  std::uint32_t GetChannelCount() const final { return m_uiChannelCount; }
  /// The channel states of buffer 0 or 1; null without channels.
  ChannelState* GetChannelStates(std::uint32_t buffer);
  /// The channel matrices of buffer 0 or 1; null when the buffer has none.
  QyMatrix44* GetChannelMatrices(std::uint32_t buffer) final;
  const std::uint32_t* GetChannelHiddenWord(std::uint32_t buffer, std::uint32_t channel) final;
  bool IsChannelHalfTurn(std::uint32_t channel) const final;
  QyAnimatorChannels* GetAnimatorChannels() override { return this; }
  /// Gives buffer 0 or 1 identity channel matrices, or takes them away.
  void SetHasChannelMatrices(std::uint32_t buffer, bool has);

  /// The definition as an animator definition, or null.
  QyDefAnimatorNode* GetAnimatorDefinition() const;

 private:
  std::uint32_t m_uiChannelCount = 0;
  std::vector<ChannelState> m_aStates[2];
  std::vector<QyMatrix44> m_aMatrices[2];
};
