/*
 * Both filters hand their node and mask to one helper, which compares the manager of the node's
 * class with the current animation manager and rewrites a single bit.
 */
#include "xq/animation/QyJovBranshValidate.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyAnimationManager.h"

namespace {

std::uint32_t KeepUpdateForAnimationNodes(QySgNode* node, std::uint32_t mask) {
  const QyManagerBase* animations = QyAnimationManager::Find();
  const QyClassDesc* desc = node ? node->GetClassDesc() : nullptr;
  const bool animationClass = animations && desc && desc->GetManager() == animations;
  // The flag is set as well as kept: 0x1 becomes 0x101 for an animation node. A null node, or no
  // manager, clears it.
  return animationClass ? (mask | 0x100u) : (mask & ~0x100u);
}

}  // namespace

QyJovBranshValidate QyJovBranshValidate::ms_instance;
QyJovBranshValidateb QyJovBranshValidateb::ms_instance;

std::uint32_t QyJovBranshValidate::Validate(QySgNode* node, std::uint32_t mask) {
  return KeepUpdateForAnimationNodes(node, mask);
}

std::uint32_t QyJovBranshValidateb::Validate(QySgNode* node, std::uint32_t mask) {
  return KeepUpdateForAnimationNodes(node, mask);
}
