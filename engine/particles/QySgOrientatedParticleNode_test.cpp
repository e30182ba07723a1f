/*
 * Checks the definition behind orientated particles rather than the running node: a stored block
 * of 728 bytes must decode into the right members, a shorter one must be refused, and the
 * definition's own attributes must be registered in the expected order and with the expected
 * types. Both tests go through the class descriptor, and so rely on the engine start in the
 * fixture.
 */
#include "engine/particles/QySgOrientatedParticleNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/QyAttribute.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The engine's classes are registered by the headless engine the world starts.
class QySgOrientatedParticleNodeTest : public ParticleWorld {};

TEST_F(QySgOrientatedParticleNodeTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyDefOrientatedParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 728u);
  // Offsets count bytes and a float takes four, so + 8 reaches z and + 12 reaches w, as the checks
  // below read them back. The four range bounds get one distinct value apiece, so a swap of
  // minimum and maximum would show.
  const std::vector<StoredWord> words = {
      {QyDefOrientatedParticleNode::STORED_ZROT_MAX, StoredFloat(1.5f)},
      {QyDefOrientatedParticleNode::STORED_START_MIN + 8, StoredFloat(1.0f)},
      {QyDefOrientatedParticleNode::STORED_START_MAX + 12, StoredFloat(90.0f)},
      {QyDefOrientatedParticleNode::STORED_ANG_VEL_MIN, StoredFloat(-2.0f)},
      {QyDefOrientatedParticleNode::STORED_ANG_VEL_MAX + 12, StoredFloat(45.0f)},
  };
  const std::vector<StoredText> texts = {{QyDefOrientatedParticleNode::STORED_SPAWN_DEF, "Chunk"}};
  auto* definition = new QyDefOrientatedParticleNode;
  // The pointer holds the definition from here, so a failed ASSERT, which leaves the test at once,
  // does not leak it.
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(728, words, texts)));
  EXPECT_EQ(definition->m_fZrotMax, 1.5f);  // the basic part
  EXPECT_STREQ(definition->m_strSpawnDefUid.GetText(), "Chunk");
  EXPECT_EQ(definition->m_startOriAxisAngMin.z, 1.0f);
  EXPECT_EQ(definition->m_startOriAxisAngMax.w, 90.0f);
  EXPECT_EQ(definition->m_vAngVelMin.x, -2.0f);
  EXPECT_EQ(definition->m_vAngVelMax.w, 45.0f);

  // Four bytes short: refused, nothing changed.
  auto* shortOne = new QyDefOrientatedParticleNode;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(728, words);
  block.resize(724);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
  // The block carries 1.5 for this member, so reading 0 shows that the refusal left it unwritten.
  EXPECT_EQ(shortOne->m_fZrotMax, 0.0f);
  EXPECT_TRUE(shortOne->m_strSpawnDefUid.IsEmpty());
}

TEST_F(QySgOrientatedParticleNodeTest, TheStartRangesAreGroupsOfFourMembers) {
  const QyArray<QyAttribute*>& attributes =
      QyDefOrientatedParticleNode::StaticClassDesc()->GetAttributes().GetChildren();
  struct Expected {
    const char* name;
    std::uint32_t type;
  };
  // Order matters here: a range's group entry is followed directly by its X, Y, Z and A members.
  const Expected expected[] = {{"SpawnDefUid", 10},
                               {"m_startOriAxisAngMin", 0x2000F},
                               {"StartOriAxisAngMinX", 0x10006},
                               {"StartOriAxisAngMinY", 0x10006},
                               {"StartOriAxisAngMinZ", 0x10006},
                               {"StartOriAxisAngMinA", 0x10006},
                               {"m_startOriAxisAngMax", 0x2000F},
                               {"StartOriAxisAngMaxX", 0x10006},
                               {"StartOriAxisAngMaxY", 0x10006},
                               {"StartOriAxisAngMaxZ", 0x10006},
                               {"StartOriAxisAngMaxA", 0x10006},
                               {"AngVelMin", 15},
                               {"AngVelMax", 15}};
  constexpr std::uint32_t kOwn = 13;
  // The subtraction below is unsigned and would wrap to a huge index if the list had fewer than 13
  // entries. With 20 entries, the class's own would start at index 7.
  ASSERT_GE(attributes.GetCount(), kOwn);
  const std::uint32_t first = attributes.GetCount() - kOwn;
  for (std::uint32_t i = 0; i < kOwn; ++i) {
    EXPECT_STREQ(attributes[first + i]->GetName().GetText(), expected[i].name);
    EXPECT_EQ(attributes[first + i]->GetType(), expected[i].type) << expected[i].name;
  }
}

}  // namespace
