#pragma once
// The animator definition: a skeleton of channels with parents, bind matrices and names.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyDefNode.h"
#include "engine/scene/QyAnimChannelState.h"

/// The definition of an animator: a skeleton. Channels are numbered
/// transform channels first, then deformer channels; each has an info record
/// (flags and parent) and a name; each transform channel has a bind matrix
/// and its inverse. The root channel is the last transform channel whose
/// short name (after the last '|') contains "hip", ignoring case.
///
/// A skeleton is only ever set whole by `SetSkeleton`, which refuses one
/// whose parents do not precede their children, so every parent chain ends
/// at -1 within the transform channels. Main thread only.
class QyDefAnimatorNode : public QyDefNode {
 public:
  QyDefAnimatorNode();

  /// The editor icon only.
  /// Registers the class (tag "QAMD", parent `QyDefNode`, manager the
  /// animation manager) with a new prototype.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAnimatorNode);

  /// Frees the skeleton, then the definition's release.
  void OnRelease() override;
  /// Makes a `QySgAnimatorNode`: it is the animation manager's current
  /// animator while the child definitions are instanced (so their transform
  /// nodes follow it); its arrays are allocated and zeroed, the bind matrices
  /// copied into both model-space and both local matrix copies; a transform
  /// parent takes it as its animator. The previous current animator is
  /// restored.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// Sets the skeleton: `binds` holds one matrix per transform channel,
  /// `infos` and `names` one entry per channel (transform channels first);
  /// the deformer count is what `infos` holds beyond the binds. Refused
  /// (false, nothing changed) when the sizes disagree or a transform
  /// channel's parent is outside -1 .. its own index - 1.
  bool SetSkeleton(std::vector<QyMatrix44> binds, std::vector<QyAnimChannelInfo> infos,
                   std::vector<std::string> names);
  /// Why `SetSkeleton` would refuse these; null when it would not.
  static const char* CheckSkeleton(std::size_t bindCount, const std::vector<QyAnimChannelInfo>& infos,
                                   std::size_t nameCount);

  std::uint32_t GetTransformCount() const { return m_uiTransformCount; }
  std::uint32_t GetDeformerCount() const { return m_uiDeformerCount; }
  std::uint32_t GetChannelCount() const { return m_uiTransformCount + m_uiDeformerCount; }
  const QyMatrix44* GetBindMatrices() const { return m_aBind.data(); }
  const QyMatrix44* GetInverseBindMatrices() const { return m_aInverseBind.data(); }
  const std::vector<QyAnimChannelInfo>& GetChannelInfos() const { return m_aInfos; }
  /// Flags may change after loading (the half-turn bit); parents may not.
  void SetChannelFlags(std::uint32_t channel, std::uint32_t flags) {
    if (channel < m_aInfos.size()) m_aInfos[channel].m_uiFlags = flags;
  }
  /// Channel `channel`'s full name; empty outside.
  const std::string& GetChannelName(std::uint32_t channel) const;
  /// The part of a channel name after its last '|' (the whole name without one).
  static const char* ShortName(const std::string& name);
  /// The root channel, -1 when none.
  std::int32_t GetRootChannel() const { return m_iRootChannel; }

 private:
  std::uint32_t m_uiTransformCount = 0;
  std::uint32_t m_uiDeformerCount = 0;
  std::vector<QyMatrix44> m_aBind;
  std::vector<QyMatrix44> m_aInverseBind;
  std::vector<QyAnimChannelInfo> m_aInfos;
  std::vector<std::string> m_aNames;
  std::int32_t m_iRootChannel = -1;
};
