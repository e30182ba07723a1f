/*
 * Checks when a set-attribute node writes and what it writes, using the parent's local time or
 * flags word as the target. The three numbers in play, the initial 0, the value 2.5 and the reset
 * value -1, all differ, so the number read back tells which write took place.
 */
#include "engine/scene/QySgSetAttr.h"

#include <gtest/gtest.h>

#include "engine/scene/QyDefSetAttr.h"
#include "tests/support/RampWorld.h"

namespace {

class QySgSetAttrTest : public ::testing::Test {
 protected:
  // The definition is filled in before CreateInstance, because the instance takes its values from
  // it.
  QySgSetAttrTest() {
    definition.Reset(new QyDefSetAttr);
    parent.Reset(new QySgNode);
    Def()->SetAttributeName("LocalTime");
    Def()->SetAttributeValue(2.5f);
    Def()->SetAttributeResetValue(-1.0f);
    QyNodePtr made;
    Def()->CreateInstance(made, 0, "Set", Parent());
    node = static_cast<QySgSetAttr*>(made.Get());
  }
  ~QySgSetAttrTest() override {
    Parent()->Destroy(1);
    node->Detach();
    definition->Detach();
  }
  QyDefSetAttr* Def() { return static_cast<QyDefSetAttr*>(definition.Get()); }
  QySgNode* Parent() { return static_cast<QySgNode*>(parent.Get()); }

  RampWorld world;
  QyNodePtr definition;
  QyNodePtr parent;
  QySgSetAttr* node = nullptr;
};

TEST_F(QySgSetAttrTest, TriggerWritesOnlyAfterTheFirstReset) {
  EXPECT_EQ(node->GetAttributeValue(), 2.5f);  // taken from the definition
  node->Trigger();
  EXPECT_EQ(Parent()->GetLocalTime(), 0.0f);
  node->Reset();  // ResetAttr clear: resolves, writes nothing
  EXPECT_EQ(node->GetTarget(), Parent());
  EXPECT_EQ(Parent()->GetLocalTime(), 0.0f);
  node->Trigger();
  EXPECT_EQ(Parent()->GetLocalTime(), 2.5f);
  EXPECT_EQ(node->GetBaseFlags() & 0x181u, 0x181u);
}

TEST_F(QySgSetAttrTest, ResetWritesTheResetValueWhenAsked) {
  node->SetResetAttr(true);
  // Starting from 7 shows that Reset really wrote.
  Parent()->SetLocalTime(7.0f);
  node->Reset();
  EXPECT_EQ(Parent()->GetLocalTime(), -1.0f);
}

TEST_F(QySgSetAttrTest, WordValuesAreTruncatedTowardZero) {
  node->SetAttributeName("m_uiSgFlags");
  for (const auto& [value, word] : {std::pair{2.9f, 2u}, std::pair{-2.9f, 0xFFFFFFFEu}}) {
    node->SetAttributeValue(value);
    // Resolves the flags word under its new name; ResetAttr is clear, so only Trigger writes.
    node->Reset();
    node->Trigger();
    EXPECT_EQ(Parent()->GetSgFlags(), word) << value;
  }
}

TEST_F(QySgSetAttrTest, AnEmptyAttributeNameNeverResolves) {
  node->SetAttributeName("");
  node->Reset();
  node->Trigger();
  // Reset returned before the target lookup, and this node had never resolved one.
  EXPECT_EQ(node->GetTarget(), nullptr);
  EXPECT_EQ(Parent()->GetLocalTime(), 0.0f);
}

}  // namespace
