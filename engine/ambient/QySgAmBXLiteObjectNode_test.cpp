#include "engine/ambient/QySgAmBXLiteObjectNode.h"

#include <gtest/gtest.h>

#include "engine/ambient/amBXLite.h"
#include "tests/support/AmbientTestWorld.h"

namespace {

TEST(QySgAmBXLiteObjectNodeTest, FillsItsRecordFromDefinitionOverridesAndWorldRows) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteObjectNode* node =
      world.MakeObject(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_PNT, 2, QyfRGBA(0.5f, 0.25f, 0.125f, 9.0f));
  ASSERT_TRUE(node->GetRecord());
  QyMatrix44& m = *node->GetWorldMatrixForWrite();
  m.m[2][0] = 0.0f;
  m.m[2][1] = 1.0f;
  m.m[2][2] = 0.0f;
  m.m[3][0] = 3.0f;
  m.m[3][1] = 4.0f;
  m.m[3][2] = 5.0f;
  node->Update();
  const amBXL_Object* record = amBXL_GetObject(node->GetRecord());
  ASSERT_NE(record, nullptr);
  // All overrides -1, multiplier 1, addend 0: the definition's values.
  EXPECT_EQ(record->category, AMBXL_CAT_LIGHT);
  EXPECT_EQ(record->type, (2u << 8) | AMBXL_FALLOFF_PNT);
  EXPECT_EQ(record->values[0], 0.5f);
  EXPECT_EQ(record->values[1], 0.25f);
  EXPECT_EQ(record->values[2], 0.125f);
  EXPECT_EQ(record->position.x, 3.0f);
  EXPECT_EQ(record->position.z, 5.0f);
  EXPECT_EQ(record->direction.y, 1.0f);

  // Overrides replace; the power keeps its low byte; Mul x Values + Add.
  node->SetOverrides(AMBXL_FALLOFF_DIR, 0x1FF, AMBXL_CAT_WIND);
  node->SetValuesMulAdd(QyfRGBA(2.0f, 0.0f, -1.0f, 1.0f), QyfRGBA(0.1f, 0.2f, 0.3f, 0.0f));
  node->Update();
  EXPECT_EQ(record->category, AMBXL_CAT_WIND);
  EXPECT_EQ(record->type, (0xFFu << 8) | AMBXL_FALLOFF_DIR);
  EXPECT_FLOAT_EQ(record->values[0], 1.1f);
  EXPECT_FLOAT_EQ(record->values[1], 0.2f);
  EXPECT_FLOAT_EQ(record->values[2], 0.175f);

  // The enabled mark is the manager's to set.
  node->SetContribution(0);
  node->Update();
  EXPECT_EQ(record->enabled, 0u);
}

TEST(QySgAmBXLiteObjectNodeTest, TheRecordGoesWhileTheManagerIsOffAndComesBack) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteObjectNode* node =
      world.MakeObject(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_AMB, 0, QyfRGBA(0.5f, 0, 0, 0));
  world.Manager().SetEnabled(0);
  node->Update();
  EXPECT_FALSE(node->GetRecord());
  EXPECT_TRUE(amBXL_GlobalState().objects.order.empty());
  node->SetContribution(1);  // no record: nothing
  world.Manager().SetEnabled(1);
  node->Update();
  ASSERT_NE(amBXL_GetObject(node->GetRecord()), nullptr);
  EXPECT_EQ(amBXL_GetObject(node->GetRecord())->values[0], 0.5f);
}

TEST(QySgAmBXLiteObjectNodeTest, AfterTheLayerShutsDownTheStaleRecordIsNeitherWrittenNorReleased) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* connection = world.Connect();
  QySgAmBXLiteObjectNode* first =
      world.MakeObject(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_AMB, 0, QyfRGBA(0.5f, 0, 0, 0));
  const amBXL_ObjectHandle old = first->GetRecord();
  connection->OnRelease();  // the layer shuts down: every record freed
  EXPECT_EQ(amBXL_GetObject(old), nullptr);
  // A new node may take the same slot; the old handle does not reach it.
  QySgAmBXLiteObjectNode* second =
      world.MakeObject(AMBXL_CAT_WIND, AMBXL_FALLOFF_AMB, 0, QyfRGBA(0.3f, 0, 0, 0));
  EXPECT_EQ(second->GetRecord().index, old.index);
  first->SetContribution(0);
  EXPECT_EQ(amBXL_GetObject(second->GetRecord())->enabled, 1u);
  // The next Update makes a new record for the first node.
  first->Update();
  ASSERT_NE(amBXL_GetObject(first->GetRecord()), nullptr);
  EXPECT_EQ(amBXL_GetObject(first->GetRecord())->values[0], 0.5f);
  second->Update();
  // Releasing the old handle would have freed the second node's record.
  first->OnRelease();
  ASSERT_NE(amBXL_GetObject(second->GetRecord()), nullptr);
  EXPECT_EQ(amBXL_GetObject(second->GetRecord())->values[0], 0.3f);
  EXPECT_EQ(amBXL_GlobalState().objects.order.size(), 1u);
}

}  // namespace
