/*
 * Checks how attribute lists are built and searched, using a small node class whose fields serve
 * as the attribute values. The building tests bind a list to a prototype on the stack, add records
 * and compare offsets, owners and type words with values worked out independently. The search
 * tests build trees by hand and look names up in them. `OwnedAttributeList` deletes the records at
 * the end of each test, so the deep tree test exercises deletion as well as search.
 */
#include "engine/core/QyAttributeList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAttributeTestHelpers.h"
#include "engine/core/QyNodeBase.h"

namespace {

// Supplies a u32, a float and a matrix at distinct offsets, so that a record placed on the wrong
// field is noticed.
class ValueNode : public QyNodeBase {
 public:
  std::uint32_t m_uiValue = 0;
  float m_fValue = 0.0f;
  QyMatrix44 m_Matrix;
};

// Measures from the `QyNodeBase` part of the node, the same address that `Bind` asserts to be
// equal to the prototype's.
std::ptrdiff_t OffsetIn(const ValueNode& node, const void* field) {
  return static_cast<const char*>(field) -
         reinterpret_cast<const char*>(static_cast<const QyNodeBase*>(&node));
}

TEST(QyAttributeListTest, AddPlacesRecordsRelativeToThePrototype) {
  ValueNode prototype;
  OwnedAttributeList list;
  list.Bind("ValueNode", &prototype);
  EXPECT_EQ(list.GetOwner(), &prototype);
  EXPECT_EQ(list.GetOffset(), -1);

  QyAttributeList::Desc desc;
  desc.m_pcName = "Value";
  // Data type 4 (u32), kind 0 (value) and the saved flag 0x20000; the three getters below take the
  // word apart again.
  desc.m_uiType = 0x20004;
  desc.m_pValue = &prototype.m_uiValue;
  desc.m_uiMask = 0xFF;
  QyAttribute* value = list.Add(desc);
  EXPECT_EQ(value->GetOffset(), reinterpret_cast<char*>(&prototype.m_uiValue) -
                                    reinterpret_cast<char*>(static_cast<QyNodeBase*>(&prototype)));
  EXPECT_EQ(value->GetValueAddress(), &prototype.m_uiValue);
  EXPECT_EQ(value->GetOwner(), &prototype);
  EXPECT_EQ(value->GetElementCount(), 1);
  EXPECT_EQ(value->GetBitIndex(), -1);
  EXPECT_EQ(value->GetMask(), 0xFFu);
  EXPECT_EQ(value->GetDataTypeCode(), 4u);
  EXPECT_EQ(value->GetKind(), 0u);
  EXPECT_EQ(value->GetFlags(), 0x20000u);

  QyAttribute* heading = list.AddHeading("Information");
  EXPECT_EQ(heading->GetType(), 0x900u);
  EXPECT_TRUE(heading->IsHeading());
  EXPECT_EQ(heading->GetValueAddress(), nullptr);
  EXPECT_EQ(heading->GetElementCount(), -1);
  EXPECT_EQ(heading->GetRegPointer(), nullptr);
  EXPECT_EQ(heading->GetRegNumber(), 0);
  EXPECT_EQ(heading->GetRegNumber2(), -1);

  // 0x10500 is data type 0, kind 5 (action) and the flag 0x10000, while 0x40005 is the packed word
  // that has to arrive in the record's message.
  QyAttribute* action = list.AddAction("Preview", 0x10500, 0x40005);
  EXPECT_EQ(action->GetMessage().GetPackedWord(), 0x40005u);
  EXPECT_EQ(action->GetMessage().GetHandler(), nullptr);
  EXPECT_FALSE(action->IsHeading());
  EXPECT_EQ(list.GetChildren().GetCount(), 3u);

  // A copy takes the record's placing and words, not its message.
  value->SetText("0000000a");
  OwnedAttributeList copies;
  QyAttribute* copy = copies.AddCopy(*value);
  EXPECT_STREQ(copy->GetName().GetText(), "Value");
  EXPECT_STREQ(copy->GetText().GetText(), "0000000a");
  EXPECT_EQ(copy->GetOffset(), value->GetOffset());
  EXPECT_EQ(copy->GetValueAddress(), value->GetValueAddress());
  EXPECT_EQ(copy->GetType(), 0x20004u);
  // The action's 0x40005 does not come along; the copy holds the message of a new record.
  EXPECT_EQ(copies.AddCopy(*action)->GetMessage().GetPackedWord(), 0u);
}

TEST(QyAttributeListTest, AddValueAndAddMatrixPlaceValueRecords) {
  ValueNode prototype;
  OwnedAttributeList list;
  list.Bind("ValueNode", &prototype);

  QyAttribute* value = list.AddValue(
      "Speed", QyAttrType(QY_DATATYPE_F32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED), &prototype.m_fValue);
  EXPECT_STREQ(value->GetName().GetText(), "Speed");
  EXPECT_EQ(value->GetType(), 0x20006u);
  EXPECT_EQ(value->GetValueAddress(), &prototype.m_fValue);
  EXPECT_EQ(value->GetOffset(), OffsetIn(prototype, &prototype.m_fValue));
  EXPECT_EQ(value->GetOwner(), &prototype);
  EXPECT_EQ(value->GetElementCount(), 1);
  EXPECT_EQ(value->GetBitIndex(), -1);
  EXPECT_EQ(value->GetMask(), 0xFFFFFFFFu);

  // The matrix whole, then its elements row by row.
  list.AddMatrix("m_LocalToWorld", &prototype.m_Matrix);
  const QyArray<QyAttribute*>& records = list.GetChildren();
  // One record for "Speed", one for the whole matrix and 16 for its elements, which therefore
  // start at index 2.
  ASSERT_EQ(records.GetCount(), 18u);
  const QyAttribute* matrix = records[1];
  EXPECT_STREQ(matrix->GetName().GetText(), "m_LocalToWorld");
  EXPECT_EQ(matrix->GetType(), 0x2000Cu);
  EXPECT_EQ(matrix->GetOffset(), OffsetIn(prototype, &prototype.m_Matrix));
  const char* const names[16] = {"xi", "xj", "xk", "xw", "yi",     "yj",     "yk",     "yw",
                                 "zi", "zj", "zk", "zw", "TransX", "TransY", "TransZ", "ww"};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const QyAttribute* element = records[2 + i];
    EXPECT_STREQ(element->GetName().GetText(), names[i]);
    EXPECT_EQ(element->GetType(), 0x10006u);
    // Ties each name to its cell: i = 7 is "yw" at m[1][3], and i = 12 is "TransX" at m[3][0].
    EXPECT_EQ(element->GetValueAddress(), &prototype.m_Matrix.m[i / 4][i % 4]);
  }

  // Type words are made from the named parts.
  EXPECT_EQ(QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG, QY_ATTRFLAG_READONLY | QY_ATTRFLAG_NOCOLLECT),
            0x50404u);
  EXPECT_EQ(QY_ATTRTYPE_HEADING, 0x900u);
}

TEST(QyAttributeListTest, FindXmlElementByNameSearchesDepthFirst) {
  OwnedAttributeList root;
  root.SetName("root");
  auto add = [](QyAttribute* parent, const char* name) {
    auto* record = new QyAttribute;
    record->SetName(name);
    parent->AddChild(record);
    return record;
  };
  QyAttribute* a = add(&root, "a");
  // Two records share the name "target", one below "a" and one directly below the root. A
  // breadth-first search would return the shallower one, so the expected result pins the
  // depth-first order.
  QyAttribute* deep = add(a, "target");
  add(&root, "target");
  EXPECT_EQ(root.FindXmlElementByName("target"), deep);  // the first child's subtree first
  EXPECT_EQ(root.FindXmlElementByName("root"), &root);
  EXPECT_EQ(root.FindXmlElementByName("Target"), nullptr);  // exact
  // The start record is itself compared, so a search that begins at the second "target" returns
  // that record.
  EXPECT_EQ(root.FindXmlElementByName("target", root.GetChildren()[1]), root.GetChildren()[1]);
  // The search only goes down from its start and does not reach the parent "a".
  EXPECT_EQ(root.FindXmlElementByName("a", deep), nullptr);
}

TEST(QyAttributeListTest, DeepTreesAreSearchedAndDeletedWithoutRecursion) {
  OwnedAttributeList root;
  QyAttribute* last = &root;
  // A single chain, each record the only child of the one before. A recursive walk would need a
  // stack frame per level, 200000 in all.
  for (int i = 0; i < 200000; ++i) {
    auto* record = new QyAttribute;
    last->AddChild(record);
    last = record;
  }
  // Only the last record is named, so the search has to pass through the whole chain to find it.
  last->SetName("leaf");
  EXPECT_EQ(root.FindXmlElementByName("leaf"), last);
}

}  // namespace
