#pragma once
// The runtime animator: one skeleton pose per frame buffer.

#include <cstdint>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyAnimChannelState.h"

class QyDefAnimatorNode;

/// An animator: the runtime instance of a `QyDefAnimatorNode`, above a
/// character's model; its child nodes are the animation streams that write
/// its channel states each frame. It turns the states into local and
/// model-space matrices, which the transform nodes following a channel
/// (`QySgTransformNode::UpdateWorldMatrix`), the skinning and the models of
/// the world objects read.
///
/// Arrays (allocated once by `AllocateArrays`, never on the per-frame path);
/// those in two copies are indexed by the frame index 0 or 1:
/// - channel states, two copies, one per channel (transform and deformer);
/// - model-space states, two copies, one per transform channel;
/// - model-space matrices, two copies, one per transform channel;
/// - overrides, one copy, one per transform channel;
/// - local matrices, two copies, one per transform channel.
/// Writers use the update frame index, readers `QyGetFrameBufferIndex`.
/// Main thread only.
class QySgAnimatorNode : public QySgNode, public QyAnimatorChannels {
 public:
  QySgAnimatorNode();

  /// Registered with tag "QAMS", parent `QySgNode`, manager the animation
  /// manager, and a new prototype; its attributes are the editor icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgAnimatorNode);

  /// Frees the arrays, then the scene node's release.
  void OnRelease() override;
  /// With a definition: the bind matrices into both model-space matrix
  /// copies, then the scene node's reset; 1. Without one: 0, nothing done.
  int Reset() override;
  /// Draws the skeleton of the frame being drawn: each channel's axes, a
  /// line to its parent and its label, and the animator's name at channel 0.
  void DebugRender() override;
  /// Nothing to draw.
  void Render() override {}
  /// Turns the written channel states of the update frame into matrices:
  /// 1. F = the update frame index; S, L, M, P the states, local matrices,
  ///    model-space matrices and model-space states of copy F.
  /// 2. Channel 0, when written: L[0] = matrix(S[0]); P[0] = S[0]; M[0] = L[0].
  /// 3. Each written channel b >= 1: L[b] = matrix(S[b]); T = L[b] x M[parent]
  ///    (T = L[b] for a channel without parent); with an active override
  ///    P[b] = decompose(T) moved towards the override by its weights and
  ///    M[b] = matrix(P[b]), else M[b] = T.
  /// 4. When some channel b >= 1 was written the pose is marked dirty; a frame
  ///    that wrote none after one that did copies the read copy's model-space
  ///    matrices and states into copy F, once.
  /// Without transform channels nothing happens.
  void Update() override;

  /// Sizes the arrays for the channel counts, zeroed, the first time (or when
  /// the counts change); later calls with the same counts keep them.
  void AllocateArrays(std::uint32_t transformCount, std::uint32_t deformerCount);
  /// States and overrides zeroed; `binds` (one per transform channel; none
  /// for identities) into both model-space and both local matrix copies.
  void ResetPose(const QyMatrix44* binds);

  std::uint32_t GetTransformCount() const final { return m_uiTransformCount; }
  std::uint32_t GetDeformerCount() const { return m_uiDeformerCount; }
  std::uint32_t GetChannelCount() const final { return m_uiTransformCount + m_uiDeformerCount; }
  /// The arrays of copy 0 or 1 (other values taken modulo 2); null before
  /// `AllocateArrays` or without such channels.
  QyAnimChannelState* GetChannelStates(std::uint32_t copy) { return Data(m_aStates[copy & 1]); }
  QyAnimChannelState* GetModelStates(std::uint32_t copy) { return Data(m_aModelStates[copy & 1]); }
  QyMatrix44* GetModelMatrices(std::uint32_t copy) { return Data(m_aModelMatrices[copy & 1]); }
  QyMatrix44* GetLocalMatrices(std::uint32_t copy) { return Data(m_aLocalMatrices[copy & 1]); }
  QyAnimChannelOverride* GetOverrides() { return Data(m_aOverrides); }
  /// 1 while the pose written last frame has not yet been copied on.
  std::uint32_t GetDirty() const { return m_uiDirty; }

  /// The channel's local matrix of the read copy times its parent's, its
  /// grandparent's and so on up to the root; the identity when the animator
  /// has no child node or `channel` is not a transform channel.
  void GetChannelMatrix(std::int32_t channel, QyMatrix44& out) const;

  // --- World matrices of channels, read by entity drawing -----------------------------------

  /// The world matrix of the skeleton's root channel (the definition's root
  /// channel), read from the current read copy. The target is the node that
  /// places the skeleton (the animator's parent). Without animation data (no
  /// definition, or no model-space matrices of the read copy) nothing is
  /// written and the result is 0. With a target: inverse bind x model-space
  /// matrix x the target's world matrix and 1 when there is a root channel,
  /// the target's world matrix and 0 without one. Without a target: inverse
  /// bind x model-space matrix, or the identity without a root channel; 0.
  /// The inverse bind matrix carries the mesh from its bind pose to the
  /// pose, so a skeleton at rest leaves the mesh where it was modelled.
  int GetRootWorldMatrix(QyMatrix44& out) const;
  /// Inverse bind x model-space matrix of transform channel `channel` from
  /// the read copy, times the target's world matrix, and 1. The identity and
  /// 0 without a target, without animation data or for a channel that is no
  /// transform channel.
  int GetChannelWorldMatrix(std::int32_t channel, QyMatrix44& out) const;

  // --- What a transform node following a channel reads --------------------------------------

  QyAnimatorChannels* GetAnimatorChannels() override { return this; }
  /// The model-space matrices of copy 0 or 1.
  QyMatrix44* GetChannelMatrices(std::uint32_t copy) final { return GetModelMatrices(copy); }
  /// Word 16 of the channel's state in copy 0 or 1.
  bool ReadChannelHiddenWord(std::uint32_t copy, std::uint32_t channel, std::uint32_t& hidden) final;
  /// The channel's flag `QY_ANIMCHANNEL_HALF_TURN` in the definition.
  bool IsChannelHalfTurn(std::uint32_t channel) const final;

  /// The definition as an animator definition, or null.
  QyDefAnimatorNode* GetAnimatorDefinition() const;

 protected:
  /// Clears the transform channel states of the update frame, then the
  /// scene node's update of this node and its subtree; an animator without
  /// definition does nothing (its streams are not updated either).
  void UpdateNode(std::uint32_t mask) override;
  void UpdateNodeOfClass(std::uint32_t mask, QySgNodeValidateBase* filter, std::uint32_t classTag) override;

 private:
  template <typename T>
  static T* Data(std::vector<T>& v) {
    return v.empty() ? nullptr : v.data();
  }
  // Zeroes the transform channel states of the update copy; false without a
  // definition.
  bool BeginFrame();

  std::uint32_t m_uiTransformCount = 0;
  std::uint32_t m_uiDeformerCount = 0;
  std::vector<QyAnimChannelState> m_aStates[2];
  std::vector<QyAnimChannelState> m_aModelStates[2];
  std::vector<QyMatrix44> m_aModelMatrices[2];
  std::vector<QyAnimChannelOverride> m_aOverrides;
  std::vector<QyMatrix44> m_aLocalMatrices[2];
  std::uint32_t m_uiDirty = 0;
};
