/*
 * Runs both filters over one table of nodes and masks inside a headless engine, with a stream, an
 * animator, a plain transform and no node at all, and expects the same result from each.
 */
#include "xq/animation/QyJovBranshValidate.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Both filters decide alike: the update flag (0x100) is set for a node whose
// class the engine's animation manager registers and cleared for any other
// node; every other bit of the mask passes unchanged.
TEST(QyJovBranshValidateTest, TheUpdateFlagFollowsTheNodesClassAndOtherBitsPass) {
  HeadlessEngine engine;
  // The managers must exist before the filters run: without an animation manager every node would
  // have its flag cleared.
  engine.App().InitManagers();
  ASSERT_NE(QyAnimationManager::Find(), nullptr);
  const QyNodePtr stream(new QySgAnimStreamNode);
  const QyNodePtr animator(new QySgAnimatorNode);
  const QyNodePtr plain(new QySgTransformNode);
  auto* streamNode = static_cast<QySgNode*>(stream.Get());
  auto* animatorNode = static_cast<QySgNode*>(animator.Get());
  auto* plainNode = static_cast<QySgNode*>(plain.Get());
  // Checks the premise first, so that a stream class registered elsewhere shows up here and not as
  // a wrong mask below.
  ASSERT_EQ(streamNode->GetClassDesc()->GetManager(), QyAnimationManager::Find());

  struct Case {
    const char* what;
    QySgNode* node;
    std::uint32_t mask;
    std::uint32_t expected;
  };
  // The masks show both directions: 0x80000002 gains the flag and becomes 0x80000102, while
  // 0xFFFFFFFF loses only that bit and becomes 0xFFFFFEFF.
  const Case cases[] = {
      {"stream, pose mask", streamNode, kXQPoseUpdateMask, kXQPoseUpdateMask},
      {"stream, enabled only", streamNode, 0x1u, 0x101u},
      {"animator, pose mask", animatorNode, kXQPoseUpdateMask, kXQPoseUpdateMask},
      {"animator, other bits", animatorNode, 0x80000002u, 0x80000102u},
      {"transform, pose mask", plainNode, kXQPoseUpdateMask, 0x1u},
      {"transform, update only", plainNode, 0x100u, 0u},
      {"transform, every bit", plainNode, 0xFFFFFFFFu, 0xFFFFFEFFu},
      {"no node", nullptr, kXQPoseUpdateMask, 0x1u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QyJovBranshValidate::ms_instance.Validate(c.node, c.mask), c.expected) << c.what;
    EXPECT_EQ(QyJovBranshValidateb::ms_instance.Validate(c.node, c.mask), c.expected) << c.what;
  }
}

}  // namespace
