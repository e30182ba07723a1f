#pragma once
// The definition of a branched lightning effect.

#include <cstdint>

#include "engine/effects/QyDefSfxLightningNode.h"

/// A lightning definition with a tree of side branches.
///
/// Stored form after the lightning part (little-endian, 452 bytes in all):
/// "BranchesPerBeam" at 420, "BranchLevels" 424, "BranchLengthMultiplier"
/// 428, the orientation weight 432, the ground-strike flag 436,
/// "FadeBranches" 440, "MinBranchGroundStrikeDist" 444, "NumBranchNodes"
/// 448 (derived, not read). Main thread only.
class QyDefSfxBranchedLightningNode : public QyDefSfxLightningNode {
 public:
  enum StoredBranchOffset : std::uint32_t {
    STORED_BRANCHES_PER_BEAM = 420,
    STORED_BRANCH_LEVELS = 424,
    STORED_LENGTH_MULTIPLIER = 428,
    STORED_ORIENT_WEIGHT = 432,
    STORED_GROUND_STRIKE = 436,
    STORED_FADE_BRANCHES = 440,
    STORED_MIN_GROUND_DIST = 444,
    STORED_NUM_BRANCH_NODES = 448,
    STORED_BRANCHED_SIZE = 452,
  };
  /// The most branches a node makes: levels are taken while the total stays
  /// within this.
  static constexpr std::uint32_t MAX_BRANCHES = 1024;

  /// The lightning defaults ("Iterations" 3, "StrikeRepeat" 1) and the
  /// branch defaults.
  QyDefSfxBranchedLightningNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxBranchedLightningNode);

  /// The lightning part, then the fields above; false for a block short of
  /// 452 bytes.
  bool LoadStoredFields() override;
  /// A new `QySgSfxBranchedLightningNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// The branch levels used: the first levels of "BranchLevels" whose
  /// branches (BranchesPerBeam^1 + ... ) stay within `MAX_BRANCHES`.
  std::uint32_t UsedLevels() const;
  /// Stores and returns the total number of branches of the used levels
  /// ("NumBranchNodes").
  std::uint32_t RecountBranches();

  std::uint32_t m_uiBranchesPerBeam = 3;
  std::uint32_t m_uiBranchLevels = 3;
  float m_fBranchLengthMultiplier = 0.33f;
  float m_fBranchOrientToParent = 0.25f;
  std::uint32_t m_uiGroundStrike = 0;
  std::uint32_t m_uiFadeBranches = 0;
  float m_fMinBranchGroundStrikeDist = 0.0f;
  std::uint32_t m_uiNumBranchNodes = 0;
};
