/*
 * Checks the suffix search against a live material manager. Each test fills the manager's lists
 * through `AddMaterial` or `AppendDefNode`, then compares the node `Find` returns by address, so
 * list order and identity both count.
 */
#include "engine/draw/QyFindMaterialByNameSuffix.h"

#include <gtest/gtest.h>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "tests/support/HeadlessEngine.h"

namespace {

class QyFindMaterialByNameSuffixTest : public ::testing::Test {
 protected:
  QySgNode* AddMaterial(const char* name) {
    QySgNode* node = new QySgNode;
    // Holds a reference while the node is named and appended; once it goes, the list's own
    // reference keeps the returned raw pointer valid.
    const QyNodePtr hold(node);
    if (name) node->SetName(name);
    QyMaterialManagerBase::Find()->AppendSgNode(node);
    return node;
  }
  QyNodeBase* Find(const char* text) {
    QyNodePtr found;
    // `found` drops its reference on return, so the raw pointer relies on the manager's list still
    // holding the node.
    return QyFindMaterialByNameSuffix(found, text).Get();
  }

  // Built anew for each test along with the fixture; the helpers dereference the material manager
  // unchecked, so it must exist before they run.
  HeadlessEngine engine;
};

TEST_F(QyFindMaterialByNameSuffixTest, TheFirstNodeEndingWithTheTextWins) {
  QySgNode* unnamed = AddMaterial(nullptr);
  QySgNode* first = AddMaterial("sets/hotel_Floor");
  QySgNode* second = AddMaterial("lobby_Floor");
  EXPECT_EQ(Find("_Floor"), first);
  EXPECT_EQ(Find("sets/hotel_Floor"), first);
  EXPECT_EQ(Find("lobby_Floor"), second);
  EXPECT_EQ(Find("Name"), unnamed);  // "NoName"
  // Suffix matching is case-sensitive, and no definition bears this name for the fallback to find.
  EXPECT_EQ(Find("_floor"), nullptr);
  // At 17 characters this is one longer than the first node's name, so the length test rejects it.
  EXPECT_EQ(Find("xsets/hotel_Floor"), nullptr);
  EXPECT_EQ(Find(nullptr), nullptr);
  QyNodePtr found;
  QyFindMaterialByNameSuffix(found, "_Floor");
  EXPECT_EQ(first->GetRefCount(), 2);  // the list's and the result's
}

TEST_F(QyFindMaterialByNameSuffixTest, WithoutANodeTheDefinitionOfThatNameAnswers) {
  QyDefNode* definition = new QyDefNode;
  const QyNodePtr hold(definition);
  definition->SetName("Glass");
  QyMaterialManagerBase::Find()->AppendDefNode(definition);
  AddMaterial("Window");
  EXPECT_EQ(Find("GLASS"), definition);
  EXPECT_EQ(Find("lass"), nullptr);  // definitions answer to their whole name only
}

}  // namespace
