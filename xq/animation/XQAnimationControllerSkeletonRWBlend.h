#pragma once
// The skeletal controller whose entries blend.

#include <cstdint>

#include "xq/animation/XQAnimationControllerSkeletonRW.h"

/// Entries carry blend times (`XQAnimationControllerEntryBlend`); its pose
/// update runs every stream of the animator and refreshes the entity's
/// world matrix. `m_hierarchyUpdated` tells whether the last update changed
/// the pose. Saved through the controller's list and that flag (24 bytes).
class XQAnimationControllerSkeletonRWBlend : public XQAnimationControllerSkeletonRW {
 public:
  using XQAnimationControllerSkeletonRW::XQAnimationControllerSkeletonRW;

  /// Paused or no change: 0. No entries: 1. Otherwise the first entry's
  /// stream node's animator updates its stream subtree (`QyJovBranshValidate`)
  /// and its parent, the entity, recomputes its world matrix; 1.
  int Apply(XQModel* model) override;
  /// The list "XQAnimationControllerSkeletonRWBlend" (parent
  /// "XQAnimationController").
  XQSaveItems& GetSaveItems() override;
  /// A new blend entry.
  XQAnimationControllerEntry* NewEntry() override;

  std::uint32_t m_hierarchyUpdated = 0;
};
