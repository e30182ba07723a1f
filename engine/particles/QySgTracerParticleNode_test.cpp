/*
 * Checks that a stored tracer definition decodes from a block of its catalogue size and that a
 * shorter block is refused as a whole. The block is built from a few chosen words, decoded into a
 * new definition and compared field by field.
 */
#include "engine/particles/QySgTracerParticleNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The engine's classes are registered by the headless engine the world starts.
class QySgTracerParticleNodeTest : public ParticleWorld {};

TEST_F(QySgTracerParticleNodeTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyDefTracerParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 628u);
  const std::vector<StoredWord> words = {
      {QyDefTracerParticleNode::STORED_ZROT_MAX, StoredFloat(1.5f)},
      {QyDefTracerParticleNode::STORED_TRACER_TAPER, 1},
      {QyDefTracerParticleNode::STORED_REVERSE_UVS, 1},
      {QyDefTracerParticleNode::STORED_UV_MODE, 1},
      {QyDefTracerParticleNode::STORED_HIST_STEP, StoredFloat(0.05f)},
  };
  auto* definition = new QyDefTracerParticleNode;
  // Holds a counted reference, so the definition lives until the test returns, also when the
  // ASSERT below leaves early.
  QyNodePtr hold(definition);
  // Read before decoding, so the 0.05 found later must have come from the block.
  EXPECT_EQ(definition->m_fHistStepLength, 0.01f);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(628, words)));
  EXPECT_EQ(definition->m_fZrotMax, 1.5f);  // the basic part
  EXPECT_EQ(definition->m_uiTracerTaper, 1u);
  EXPECT_EQ(definition->m_uiReverseTracerUvs, 1u);
  EXPECT_EQ(definition->m_uiTracerUvMode, 1u);
  EXPECT_EQ(definition->m_fHistStepLength, 0.05f);

  auto* shortOne = new QyDefTracerParticleNode;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(628, words);
  // Cuts the last 4 of the 628 bytes. The checks below then show that a refused block leaves the
  // fields at their initial zeros.
  block.resize(624);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
  EXPECT_EQ(shortOne->m_uiTracerTaper, 0u);  // nothing changed
  EXPECT_EQ(shortOne->m_fZrotMax, 0.0f);
}

}  // namespace
