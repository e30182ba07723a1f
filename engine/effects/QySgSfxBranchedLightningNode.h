#pragma once
// The runtime branched lightning effect node.

#include <cstdint>
#include <vector>

#include "engine/effects/QySgSfxLightningNode.h"

class QyDefSfxBranchedLightningNode;

/// A lightning node whose every strike also grows levels of thinner, shorter
/// branches from the bolts of the level above; first-level branches may
/// strike the ground near "EndPoint". The branches are laid out level by
/// level; branch k of a level grows from entry k / "BranchesPerBeam" of the
/// level above. Main thread only.
class QySgSfxBranchedLightningNode : public QySgSfxLightningNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxBranchedLightningNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxBranchedLightningNode);

  /// The lightning node's, then `Setup` once more (which returns at once); 1.
  int PostCreate() override;
  /// Frees the branches, then the lightning node's reset (whose `Setup`
  /// builds them again).
  int Reset() override;
  /// The lightning node's set-up, then the branches: "Thickness" and
  /// "Jitter" divided by 3, 9, 27, ... per level; 0 when already set up.
  int Setup() override;
  /// The main bolt, then every branch from its parent.
  void Strike() override;
  /// Nothing while paused; else the lightning node's update and a new
  /// tremble of every branch.
  void Update() override;
  /// The main bolt, then each branch in array order.
  void Render() override;

  const std::vector<QySfxLightningBolt>& GetBranches() const { return m_aBranches; }
  /// How many times a strike found more branches wanted than built and
  /// rebuilt the node.
  std::uint32_t GetRebuildCount() const { return m_uiRebuilds; }

 private:
  QyDefSfxBranchedLightningNode* GetBranchedDef() const;
  /// Grows branch `branch` (level `level`, k-th of it) from `parent`.
  void GrowBranch(QyDefSfxBranchedLightningNode& definition, QySfxLightningBolt& branch,
                  const QySfxLightningBolt& parent, std::uint32_t level, std::uint32_t k);

  std::vector<QySfxLightningBolt> m_aBranches;
  std::uint32_t m_uiRebuilds = 0;
};
