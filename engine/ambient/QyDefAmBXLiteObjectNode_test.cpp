/*
 * Checks that two ambient definitions decode their stored bytes and refuse a truncated block. Each
 * test writes known values at the class's own offsets, loads the block through Load and reads the
 * fields back through the getters; then it shortens the same buffer and expects a null pointer.
 */
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/ambient/QyDefAmBXLiteActionNode.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Loads `block` into a new definition of `Def`; the definition, or null
// when its fields were refused.
template <typename Def>
QyNodePtr Load(const std::vector<std::uint8_t>& block) {
  auto* definition = new Def;
  // EXPECT_TRUE records a failure without leaving the function, so `hold` still takes over the raw
  // pointer afterwards.
  EXPECT_TRUE(definition->LoadStoredBlock(block));
  QyNodePtr hold(definition);
  if (!definition->LoadStoredFields()) return QyNodePtr();
  return hold;
}

TEST(QyDefAmBXLiteObjectNodeTest, StoredFieldsDecodeAndShortBlocksAreRefused) {
  ScopedThrowingFatalReporter reporter;
  StoredBlockWriter writer;
  writer.U32(QyDefAmBXLiteObjectNode::STORED_OBJECT_SIZE - 4, 0);
  writer.U32(QyDefAmBXLiteObjectNode::STORED_FALLOFF_TYPE, 2)
      .U32(QyDefAmBXLiteObjectNode::STORED_FALLOFF_POWER, 3)
      .U32(QyDefAmBXLiteObjectNode::STORED_CATEGORY, 4)
      .U32(QyDefAmBXLiteObjectNode::STORED_VALUES, Bits(0.25f))
      .U32(QyDefAmBXLiteObjectNode::STORED_VALUES + 8, Bits(0.75f));
  std::vector<std::uint8_t> block = writer.Finish();
  // Pins the size at exactly 296, whatever length the writer produced, so the accepted case sits
  // right on the limit.
  block.resize(QyDefAmBXLiteObjectNode::STORED_OBJECT_SIZE);
  QyNodePtr loaded = Load<QyDefAmBXLiteObjectNode>(block);
  auto* object = static_cast<QyDefAmBXLiteObjectNode*>(loaded.Get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetFalloffType(), 2u);
  EXPECT_EQ(object->GetFalloffPower(), 3u);
  EXPECT_EQ(object->GetCategory(), 4u);
  EXPECT_EQ(object->GetValues().r, 0.25f);
  EXPECT_EQ(object->GetValues().b, 0.75f);
  // Now 292 bytes, four under the limit.
  block.resize(block.size() - 4);
  EXPECT_FALSE(Load<QyDefAmBXLiteObjectNode>(block));
}

TEST(QyDefAmBXLiteObjectNodeTest, StoredActionDefinitionsDecodeTheirWord) {
  ScopedThrowingFatalReporter reporter;
  StoredBlockWriter writer;
  writer.U32(QyDefAmBXLiteActionNode::STORED_ACTION_SIZE - 4, 0);
  // The action word comes to 0xE0111: effect 7, type 0, and bits 0, 4 and 8, which are PosN, PosS
  // and PosC.
  writer.U32(QyDefAmBXLiteActionNode::STORED_DURATION, Bits(0.5f))
      .U32(QyDefAmBXLiteActionNode::STORED_ACTION_WORD, (7u << 17) | (0u << 9) | 0x111u)
      .U32(QyDefAmBXLiteActionNode::STORED_VALUES + 4, Bits(0.5f));
  std::vector<std::uint8_t> block = writer.Finish();
  block.resize(QyDefAmBXLiteActionNode::STORED_ACTION_SIZE);
  QyNodePtr loaded = Load<QyDefAmBXLiteActionNode>(block);
  auto* action = static_cast<QyDefAmBXLiteActionNode*>(loaded.Get());
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetDuration(), 0.5f);
  EXPECT_EQ(action->GetActionType(), 0u);
  EXPECT_EQ(action->GetSubType(), 7u);
  EXPECT_EQ(action->GetLocations(), 0x111u);
  EXPECT_EQ(action->GetValues().y, 0.5f);
  // One byte short, at 207, is already enough for a refusal.
  block.resize(block.size() - 1);
  EXPECT_FALSE(Load<QyDefAmBXLiteActionNode>(block));
}

}  // namespace
