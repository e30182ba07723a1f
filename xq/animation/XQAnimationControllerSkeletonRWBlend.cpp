/*
 * Poses the model from the blended streams and supplies the entry type and save list for that.
 * Apply depends on m_hierarchyUpdated, so a paused controller, or one whose last update changed
 * nothing, skips the tree update. The first entry only serves to find the animator.
 */
#include "xq/animation/XQAnimationControllerSkeletonRWBlend.h"

#include "engine/scene/QySgAnimStreamNode.h"
#include "xq/animation/QyJovBranshValidate.h"
#include "xq/animation/XQAnimationControllerEntryBlend.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/util/XQSaveItemsT.h"

int XQAnimationControllerSkeletonRWBlend::Apply(XQModel* /*model*/) {
  if (m_paused || !m_hierarchyUpdated) return 0;
  if (m_numberOfEntries == 0) return 1;
  const XQAnimationInstance* instance = m_entries[0]->GetInstance();
  QySgAnimStreamNode* stream = instance ? instance->GetStreamNode() : nullptr;
  if (!stream) return 1;
  // The world matrix is refreshed after the streams have been updated, not before.
  if (QySgNode* animator = stream->GetParent()) {
    animator->UpdateTreeOfClass(kXQPoseUpdateMask, &QyJovBranshValidate::ms_instance, kXQAnimationStreamTag);
    if (QySgNode* entity = animator->GetParent()) entity->UpdateWorldMatrix();
  }
  return 1;
}

XQSaveItems& XQAnimationControllerSkeletonRWBlend::GetSaveItems() {
  using Controller = XQAnimationControllerSkeletonRWBlend;
  using Items = XQSaveItemsT<Controller>;
  static Items items(&XQAnimationController::GetSaveItems(), "XQAnimationControllerSkeletonRWBlend");
  // The list is static and shared, so this guard adds the field just once; without it each call
  // would append another.
  if (!items.HasItems())
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Controller::m_hierarchyUpdated, "m_hierarchyUpdated",
                                                     -1);
  return items;
}

XQAnimationControllerEntry* XQAnimationControllerSkeletonRWBlend::NewEntry() {
  return new XQAnimationControllerEntryBlend(GetModel());
}
