/*
 * Checks the particle manager against a headless engine: what Init registers, what the class
 * descriptor holds, and how the global affector lists are filled and emptied. The fixture finds
 * the engine's manager and offers helpers to append named nodes and to read a list back as names.
 * Several checks go by position, so the order of registration in the manager is part of what they
 * fix.
 */
#include "engine/particles/QyParticleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/particles/QySgParticleAntiCollisionBase.h"
#include "engine/particles/QySgParticleAttributeVolumeBase.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyParticleManagerTest : public ::testing::Test {
 protected:
  // Appends to the runtime list, so nodes stand there in the order the test creates them. The raw
  // pointer is returned for further setup, such as giving the node an owner.
  template <class Node>
  Node* Add(const char* name) {
    auto* node = new Node;
    node->SetName(name);
    manager->AppendSgNode(node);
    return node;
  }

  // Keeps the list's order, so one comparison checks both membership and order. Every listed node
  // needs a name, because a std::string cannot be built from null.
  static std::vector<std::string> Names(const QyRefArray& list) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.GetCount()));
    for (std::int32_t i = 0; i < list.GetCount(); ++i) names.emplace_back(list[i]->GetName());
    return names;
  }

  // Members are constructed in this order: the reporter is in place before the engine starts, and
  // Find runs only once the engine exists. Destruction goes the other way round.
  ScopedThrowingFatalReporter reporter;
  HeadlessEngine engine;
  QyParticleManager* manager = QyParticleManager::Find();
};

TEST_F(QyParticleManagerTest, InitNamesTheManagerAndListsTheSubsystemsClasses) {
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Init(), 1);
  EXPECT_STREQ(manager->GetName(), "QyParticleManager");
  EXPECT_EQ(manager->GetPriority(), -920);
  const QyArray<QyClassDesc*>& classes = manager->GetClasses();
  ASSERT_GE(classes.GetCount(), 72u);
  // Counts back from the end, so entries already in the list do no harm: with 144 entries, first
  // is 72 and the checks read the latest block.
  const std::uint32_t first = classes.GetCount() - 72;
  EXPECT_STREQ(classes[first]->GetName().GetText(), "QyDefParticleSystemNode");
  EXPECT_STREQ(classes[first + 1]->GetName().GetText(), "QySgParticleSystemNode");
  EXPECT_STREQ(classes[first + 70]->GetName().GetText(), "QyDefStaticParticleNode");
  EXPECT_STREQ(classes[first + 71]->GetName().GetText(), "QySgStaticParticleNode");
  EXPECT_EQ(manager->GlobalSpawnRateMultiplier, 1.0f);
  EXPECT_EQ(manager->m_uiDisableParticles, 0u);
}

TEST_F(QyParticleManagerTest, AttributesMenuAndIcons) {
  QyClassDesc* desc = QyParticleManager::StaticClassDesc();
  // Read from the class descriptor, not from the manager object; the test makes no registration
  // call of its own.
  const QyArray<QyAttribute*>& attributes = desc->GetAttributes().GetChildren();
  ASSERT_EQ(attributes.GetCount(), 2u);
  EXPECT_STREQ(attributes[0]->GetName().GetText(), "GlobalSpawnRateMultiplier");
  EXPECT_EQ(attributes[0]->GetType(), 0x10006u);
  EXPECT_STREQ(attributes[1]->GetName().GetText(), "m_uiDisableParticles");
  EXPECT_EQ(attributes[1]->GetType(), 0x10004u);
  EXPECT_STREQ(desc->GetIcon(0).GetText(), "Icons/QyParticleSystemNode.bmp");
  const QyEditorMenu& menu = desc->GetEditorMenu();
  EXPECT_STREQ(menu.GetTitle().GetText(), "ParticleEngine Menu");
  const auto& entries = menu.GetRoot().GetChildren();
  ASSERT_EQ(entries.GetCount(), 5u);
  EXPECT_STREQ(entries[0]->GetLabel().GetText(), "Add Particle System");
  EXPECT_EQ(entries[0]->GetParameter(), QyMakeTag("QPSD"));
  EXPECT_STREQ(entries[1]->GetLabel().GetText(), "Add Force");
  ASSERT_EQ(entries[1]->GetChildren().GetCount(), 6u);
  // Index 2 is the bi-directional force, the third leaf, so reordering the submenu breaks this
  // check.
  EXPECT_EQ(entries[1]->GetChildren()[2]->GetParameter(), QyMakeTag("QPFB"));
  ASSERT_EQ(entries[2]->GetChildren().GetCount(), 6u);
  EXPECT_STREQ(entries[2]->GetChildren()[5]->GetLabel().GetText(), "Add Collision World Physics");
  EXPECT_EQ(entries[3]->GetParameter(), QyMakeTag("QPNS"));
  EXPECT_EQ(entries[4]->GetChildren()[1]->GetParameter(), QyMakeTag("QPRP"));
}

TEST_F(QyParticleManagerTest, ResetAllListsOnlyOwnerlessAffectorsInRuntimeListOrder) {
  QySgParticleSystemNode* system = Add<QySgParticleSystemNode>("system");
  Add<QySgParticleForceBase>("wind");
  // Owned, like "wall" below, so both must be missing from the global lists even though their
  // kinds match.
  Add<QySgParticleForceBase>("inner")->SetOwnerSystem(system);
  Add<QySgParticleCollBase>("floor");
  // Placed after a collision node, so the expected {"wind", "gust"} shows that the order survives
  // other kinds in between.
  Add<QySgParticleForceBase>("gust");
  Add<QySgParticleAntiCollisionBase>("shield");
  Add<QySgParticleAttributeVolumeBase>("volume");
  Add<QySgParticleCollBase>("wall")->SetOwnerSystem(system);
  ASSERT_EQ(manager->ResetAll(), 1);
  EXPECT_EQ(Names(manager->GetGlobalForces()), (std::vector<std::string>{"wind", "gust"}));
  EXPECT_EQ(Names(manager->GetGlobalCollisions()), (std::vector<std::string>{"floor"}));
  EXPECT_EQ(Names(manager->GetGlobalAntiCollisions()), (std::vector<std::string>{"shield"}));
  EXPECT_EQ(Names(manager->GetGlobalAttributeVolumes()), (std::vector<std::string>{"volume"}));
  // A second reset rebuilds the lists instead of adding to them.
  ASSERT_EQ(manager->ResetAll(), 1);
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 2);
  // Only the global lists are expected to be empty afterwards; nothing here checks the runtime
  // list.
  manager->PreShutdown();
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 0);
  EXPECT_EQ(manager->GetGlobalCollisions().GetCount(), 0);
  EXPECT_EQ(manager->GetGlobalAntiCollisions().GetCount(), 0);
  EXPECT_EQ(manager->GetGlobalAttributeVolumes().GetCount(), 0);
}

}  // namespace
