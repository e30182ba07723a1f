#include "engine/particles/QySgDeathTriggerParticleNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QySgTransformNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A death-trigger type in a system, and named nodes among the particle
// manager's runtime nodes for its triggers to find.
class QySgDeathTriggerParticleNodeTest : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    made = &Build(EmitterKind::Generic, 0, [](ParticleScene& built) {
      auto* type = new QyDefDeathTriggerParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
    });
  }
  void TearDown() override {
    for (QyNodePtr& node : listed)
      QyParticleManager::Find()->RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    listed.clear();
    ParticleWorld::TearDown();
  }
  template <class Node = QySgTransformNode>
  Node* Named(const char* name) {
    auto* node = new Node;
    listed.emplace_back(node);
    node->SetName(name);
    QyParticleManager::Find()->AppendSgNode(node);
    return node;
  }
  QySgDeathTriggerParticleNode& Type() const {
    return *static_cast<QySgDeathTriggerParticleNode*>(made->Type());
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* made = nullptr;
  std::vector<QyNodePtr> listed;
};

// Each of the five names finds a transform node of that exact name, held
// from then on; a name finding nothing, or a node of another kind, finds it
// once it is there; indices outside 0..4 have none.
TEST_F(QySgDeathTriggerParticleNodeTest, EachNameFindsATransformNodeAndHoldsIt) {
  QySgTransformNode* spark = Named("Spark");
  Named<QySgNode>("Plain");
  QySgDeathTriggerParticleNode& type = Type();
  type.m_strTriggerNodes[0] = "Spark";
  type.m_strTriggerNodes[2] = "Plain";
  type.m_strTriggerNodes[4] = "Later";
  EXPECT_EQ(type.GetTriggerNode(0).Get(), spark);
  EXPECT_EQ(type.GetTriggerNode(1).Get(), nullptr) << "no name";
  EXPECT_EQ(type.GetTriggerNode(2).Get(), nullptr) << "not a transform node";
  EXPECT_EQ(type.GetTriggerNode(3).Get(), nullptr);
  EXPECT_EQ(type.GetTriggerNode(4).Get(), nullptr) << "not there yet";
  EXPECT_EQ(type.GetTriggerNode(-1).Get(), nullptr);
  EXPECT_EQ(type.GetTriggerNode(5).Get(), nullptr);
  QySgTransformNode* later = Named("Later");
  EXPECT_EQ(type.GetTriggerNode(4).Get(), later) << "looked up again";
  type.m_strTriggerNodes[3] = "SPARK";
  EXPECT_EQ(type.GetTriggerNode(3).Get(), nullptr) << "exact names only";

  // Held: renaming the trigger, or the scene letting the node go, keeps it.
  type.m_strTriggerNodes[0] = "Later";
  EXPECT_EQ(type.GetTriggerNode(0).Get(), spark);
  QyParticleManager::Find()->RemoveSgNode(spark);
  EXPECT_EQ(type.GetTriggerNode(0).Get(), spark);
}

// A post-create and a reset (one of every node the manager resets) forget
// the nodes held and find the five names afresh; the reset also forgets the
// live count.
TEST_F(QySgDeathTriggerParticleNodeTest, PostCreateAndResetFindTheNamesAfresh) {
  QySgTransformNode* first = Named("First");
  QySgTransformNode* second = Named("Second");
  QySgDeathTriggerParticleNode& type = Type();
  type.m_strTriggerNodes[1] = "First";
  ASSERT_EQ(type.GetTriggerNode(1).Get(), first);
  type.m_strTriggerNodes[1] = "Second";
  EXPECT_EQ(type.PostCreate(), 1);
  EXPECT_EQ(type.GetTriggerNode(1).Get(), second);

  type.m_strTriggerNodes[1] = "First";
  made->Emitter()->Spawn(2);
  ASSERT_EQ(type.GetLiveCount(), 2);
  QyParticleManager::Find()->ResetAll();
  EXPECT_EQ(type.GetTriggerNode(1).Get(), first);
  EXPECT_EQ(type.GetLiveCount(), 0);

  type.m_strTriggerNodes[1] = "";
  EXPECT_EQ(type.Reset(), 1);
  EXPECT_EQ(type.GetTriggerNode(1).Get(), nullptr) << "a cleared name holds nothing";
}

}  // namespace
