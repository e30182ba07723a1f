/*
 * Checks the data types through the table: which codes resolve, what the types write, how they
 * take good and bad text, which values compare equal, and how a node's field is set by offset.
 * Point fills in an attribute, Written sends it through ToText into a memory file, and Read sends
 * a text through FromText into a local variable. Written and Read both look the type up by its
 * type word, so their cases exercise Find as well.
 */
#include "engine/core/QyDataTypeTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector2.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "tests/support/MemoryFile.h"

namespace {

// An entry pointing at `value` with the given type word, count and mask.
void Point(QyAttribute& entry, std::uint32_t type, void* value, std::int32_t count = 1,
           std::uint32_t mask = 0xFFFFFFFFu) {
  entry.SetType(type);
  entry.SetValueAddress(value);
  entry.SetElementCount(count);
  entry.SetMask(mask);
}

// The text the entry's data type writes for it.
std::string Written(const QyAttribute& entry) {
  MemoryFile file;
  // The result of Find is used without a null check, so the entry's type word must have a code
  // that owns a type.
  QyDataTypeTable::Get().Find(entry.GetType())->ToText(file, entry);
  return std::string(file.bytes.begin(), file.bytes.end());
}

// Reads `text` into `value` through the data type of `type` (count elements).
void Read(std::uint32_t type, const char* text, void* value, std::int32_t count = 1) {
  // FromText gets two attributes with separate roles: this one carries the type and the element
  // count, the entry below only the text.
  QyAttribute attribute;
  Point(attribute, type, value, count);
  QyAttribute entry;
  // With a null text the entry's text is never set, which is how the cases model an entry without
  // text.
  if (text) entry.SetText(text);
  QyDataTypeTable::Get().Find(type)->FromText(attribute, entry, value);
}

TEST(QyDataTypeTableTest, HoldsEighteenEntriesFoundByTheLowByte) {
  const QyDataTypeTable& table = QyDataTypeTable::Get();
  // 18 is the first code past the end and 255 the largest low byte; the other five are gaps inside
  // the table.
  for (std::uint32_t code : {0u, 3u, 7u, 9u, 11u, 18u, 255u}) EXPECT_EQ(table.Find(code), nullptr) << code;
  for (std::uint32_t code : {1u, 2u, 4u, 5u, 6u, 8u, 10u, 12u, 13u, 14u, 15u, 16u, 17u}) {
    EXPECT_NE(table.Find(code), nullptr) << code;
  }
  EXPECT_EQ(table.Find(1), &table);  // the table is the raw-byte type
  EXPECT_NE(table.Find(4), table.Find(5));
  // 0x50404 & 0xFF is 0x04, so the higher bits must not change the result.
  EXPECT_EQ(table.Find(0x50404), table.Find(4));
  EXPECT_EQ(QyDataTypeTable::ENTRY_COUNT, 18u);
}

TEST(QyDataTypeTableTest, ValuesAreWrittenInTheTextFormOfTheirType) {
  // 0x1F & 0x0F is 0x0F, so the first case shows the mask at work by writing 0000000f instead of
  // 0000001f.
  std::uint32_t masked = 0x1F;
  std::uint32_t pair[2] = {1, 0xDEADBEEF};
  float speed = 1.5f;
  QyClassId identity{QyMakeTag('Q', 'C', 'A', 'M')};
  QyString label("door");
  QyString empty;
  QyVector2 v2(0.5f, -2.0f);
  QyVector3 v3(1.0f, 2.0f, 3.0f);
  // Two elements show that vectors get no separator between them: 3.000000 and 4.000000 run
  // together in the expected text.
  QyVector3 twoVectors[2] = {QyVector3(1, 2, 3), QyVector3(4, 5, 6)};
  QyVector4 v4(1, 2, 3, 4);
  QyfRGBA colour(0.25f, 0.5f, 0.75f, 1.0f);
  QyRGBA packed(0x80FF0010u);
  // The expected text relies on a default QyMatrix44 being the identity.
  QyMatrix44 matrix;
  std::uint8_t bytes[3] = {0x00, 0x7F, 0xAB};
  // The name type expects the address of a pointer, so the cases pass &name, and &noName stands
  // for a node that has no name yet.
  const char* name = "Lamp";
  const char* noName = nullptr;

  struct Case {
    std::uint32_t type;
    void* value;
    std::int32_t count;
    std::uint32_t mask;
    const char* text;
  };
  const Case cases[] = {
      {0x4, &masked, 1, 0x0F, "0000000f "},
      {0x20005, pair, 2, 0xFFFFFFFF, "00000001 deadbeef "},
      {0x6, &speed, 1, 0xFFFFFFFF, "1.500000 "},
      {0x8, &identity, 1, 0xFFFFFFFF, "QCAM "},
      {0xA, &label, 1, 0xFFFFFFFF, "door"},
      {0xA, &empty, 1, 0xFFFFFFFF, ""},
      {0xD, &v2, 1, 0xFFFFFFFF, "0.500000 -2.000000"},
      {0xE, &v3, 1, 0xFFFFFFFF, "1.000000 2.000000 3.000000"},
      {0xE, twoVectors, 2, 0xFFFFFFFF, "1.000000 2.000000 3.0000004.000000 5.000000 6.000000"},
      {0xF, &v4, 1, 0xFFFFFFFF, "1.000000 2.000000 3.000000 4.000000"},
      {0x10, &colour, 1, 0xFFFFFFFF, "0.250000 0.500000 0.750000 1.000000"},
      {0x11, &packed, 1, 0x0000FFFF, "80ff0010 "},  // colours take no mask
      {0xC, &matrix, 1, 0xFFFFFFFF,
       "1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 "
       "0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "},
      {0x1, bytes, 3, 0xFFFFFFFF, "00 7f ab "},
      {0x2, &name, 1, 0xFFFFFFFF, "Lamp"},
      {0x2, &noName, 1, 0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) {
    QyAttribute entry;
    Point(entry, c.type, c.value, c.count, c.mask);
    EXPECT_EQ(Written(entry), c.text) << std::hex << c.type;
  }
}

TEST(QyDataTypeTableTest, TextsAreReadWithTheirFormatAndBadTextKeepsTheField) {
  struct U32Case {
    const char* text;
    std::uint32_t before;
    std::uint32_t after;
  };
  // Texts that must not change the field start from 7, so an untouched value can be told from one
  // set to zero.
  const U32Case u32Cases[] = {
      {"0000000f ", 0x1F, 0x0F},  // what a masked value wrote reads back as the masked value
      {"  2a", 0, 0x2A},
      {"0x1F", 0, 0x1F},
      {"-1", 0, 0xFFFFFFFF},
      {"123456789", 0, 0x12345678},  // at most eight characters
      {"DeadBeef", 0, 0xDEADBEEF},
      {"zz", 7, 7},
      {"", 7, 7},
      {nullptr, 7, 7},  // an entry without text
      {"0x", 7, 0},     // the zero before the x is a number
  };
  for (const U32Case& c : u32Cases) {
    std::uint32_t value = c.before;
    Read(0x4, c.text, &value);
    EXPECT_EQ(value, c.after) << (c.text ? c.text : "(none)");
  }

  struct F32Case {
    const char* text;
    float after;
  };
  const F32Case f32Cases[] = {
      {"1.500000 ", 1.5f}, {" -2.25e1", -22.5f}, {"+3", 3.0f}, {"abc", 9.0f}, {"", 9.0f}};
  for (const F32Case& c : f32Cases) {
    // 9 marks an untouched float: neither abc nor the empty text may replace it.
    float value = 9.0f;
    Read(0x6, c.text, &value);
    EXPECT_EQ(value, c.after) << c.text;
  }

  QyClassId identity{QyMakeTag('A', 'B', 'C', 'D')};
  Read(0x8, "QCAM ", &identity);
  EXPECT_EQ(identity.m_uiTag, QyMakeTag('Q', 'C', 'A', 'M'));
  // Builds on the QCAM read just before: x and y replace Q and C, while A and M stay.
  Read(0x8, "xy", &identity);  // a shorter text sets only its characters
  EXPECT_EQ(identity.m_uiTag, QyMakeTag('x', 'y', 'A', 'M'));
  Read(0x8, " a b", &identity);  // white space counts
  EXPECT_EQ(identity.m_uiTag, QyMakeTag(' ', 'a', ' ', 'b'));

  QyString label("old");
  Read(0xA, "new text", &label);
  EXPECT_STREQ(label.GetText(), "new text");
  // Unlike the number types, a string does not keep its old value when the entry has no text; it
  // becomes empty.
  Read(0xA, nullptr, &label);
  EXPECT_TRUE(label.IsEmpty());

  QyVector3 v3(9, 9, 9);
  Read(0xE, "1 2 3", &v3);
  EXPECT_EQ((std::vector<float>{v3.x, v3.y, v3.z}), (std::vector<float>{1, 2, 3}));
  // The comma stops the scan after 4, so y and z keep the 2 and 3 of the previous read.
  Read(0xE, "4,5,6", &v3);  // only the first number scans
  EXPECT_EQ((std::vector<float>{v3.x, v3.y, v3.z}), (std::vector<float>{4, 2, 3}));
  QyVector3 both[2];
  Read(0xE, "7 8 9", both, 2);  // every element from the start of the text
  EXPECT_EQ((std::vector<float>{both[0].z, both[1].x, both[1].z}), (std::vector<float>{9, 7, 9}));
  // The text below has three numbers for four components, so alpha must keep this starting 0.
  QyfRGBA colour(0, 0, 0, 0);
  Read(0x10, "0.5 0.25 1", &colour);
  EXPECT_EQ((std::vector<float>{colour.r, colour.g, colour.b, colour.a}),
            (std::vector<float>{0.5f, 0.25f, 1, 0}));
  QyRGBA packed;
  Read(0x11, "ff00ff00", &packed);
  EXPECT_EQ(packed.value, 0xFF00FF00u);

  // Rows 0 and 1 take 2 to 5 and 6 to 9; rows 2 and 3 keep the identity, which is why m[2][2] and
  // m[3][3] are still 1.
  QyMatrix44 matrix;
  Read(0xC, "2 3 4 5 6 7 8 9", &matrix);  // eight numbers set the first eight floats
  EXPECT_EQ((std::vector<float>{matrix.m[0][0], matrix.m[0][3], matrix.m[1][3], matrix.m[2][0],
                                matrix.m[2][2], matrix.m[3][3]}),
            (std::vector<float>{2, 5, 9, 0, 1, 1}));
  // Each blank ends one number; a number that does not scan keeps its float.
  Read(0xC, "1  x 3", &matrix);
  // The first number sets 1. The second of the two blanks makes an empty number, so the old 3
  // stays; x does not scan, so the old 4 stays; the last number replaces 5 with 3.
  EXPECT_EQ((std::vector<float>{matrix.m[0][0], matrix.m[0][1], matrix.m[0][2], matrix.m[0][3]}),
            (std::vector<float>{1, 3, 4, 3}));
}

TEST(QyDataTypeTableTest, OnlyU32ValuesCompareEqual) {
  std::uint32_t a[2] = {1, 2};
  std::uint32_t b[2] = {1, 2};
  float fa = 1.0f;
  float fb = 1.0f;
  QyAttribute attribute;
  QyAttribute entry;
  Point(attribute, 0x4, a, 2);
  Point(entry, 0x4, b, 2);
  const QyDataTypeTable& table = QyDataTypeTable::Get();
  EXPECT_EQ(table.Find(4)->Compare(attribute, entry), 1);
  // One differing element is enough to make the whole value unequal.
  b[1] = 3;
  EXPECT_EQ(table.Find(4)->Compare(attribute, entry), 0);
  // Only the first elements, 1 and 1, are compared now, so the differing 2 and 3 behind them no
  // longer count.
  entry.SetElementCount(1);  // the entry's count decides
  EXPECT_EQ(table.Find(4)->Compare(attribute, entry), 1);
  // The two floats are equal on purpose: the 0 below comes from the type, not from the values.
  Point(attribute, 0x6, &fa);
  Point(entry, 0x6, &fb);
  EXPECT_EQ(table.Find(6)->Compare(attribute, entry), 0);
  EXPECT_EQ(table.Find(1)->Compare(attribute, entry), 0);
}

// A node with one field at a known offset.
class FieldNode : public QyNodeBase {
 public:
  std::uint32_t m_uiField = 5;
};

TEST(QyDataTypeTableTest, SetFromTextWritesTheNodesFieldAtTheAttributesOffset) {
  FieldNode node;
  QyAttribute attribute;
  attribute.SetType(0x4);
  attribute.SetElementCount(1);
  // Measured from the QyNodeBase part of the node, because SetFromText adds the offset to a
  // QyNodeBase pointer.
  attribute.SetOffset(static_cast<std::int32_t>(reinterpret_cast<char*>(&node.m_uiField) -
                                                reinterpret_cast<char*>(static_cast<QyNodeBase*>(&node))));
  QyAttribute entry;
  entry.SetText("0000abcd");
  const QyDataTypeTable& table = QyDataTypeTable::Get();
  table.SetFromText(&node, attribute, entry);
  EXPECT_EQ(node.m_uiField, 0xABCDu);

  // The low byte of 0x903 is 3, a code without a type, so the call stops there although the offset
  // is usable.
  QyAttribute noType;
  noType.SetType(0x903);
  noType.SetOffset(attribute.GetOffset());
  entry.SetText("00000001");
  table.SetFromText(&node, noType, entry);
  // Keeps the offset it was constructed with; SetFromText skips the attribute only when that is
  // negative.
  QyAttribute noOffset;
  noOffset.SetType(0x4);
  table.SetFromText(&node, noOffset, entry);
  // Still the value of the first call: neither skipped call stored the 1 from the new text.
  EXPECT_EQ(node.m_uiField, 0xABCDu);

  // A name is read by renaming the entry's owner; without an owner nothing changes.
  QyAttribute name;
  // The low byte of 0x10002 is 2, the code of the node name type.
  name.SetType(0x10002);
  name.SetOffset(0);  // not used by names
  QyAttribute rename;
  // The leading blanks are missing from the name read back at the end, although the data type
  // hands the text on untrimmed.
  rename.SetText("  Lamp01");
  table.SetFromText(&node, name, rename);
  EXPECT_EQ(node.GetName(), nullptr);
  // The owner decides which node is renamed; the node passed to SetFromText only supplies the
  // destination address, which names ignore.
  rename.SetOwner(&node);
  table.SetFromText(&node, name, rename);
  EXPECT_STREQ(node.GetName(), "Lamp01");
}

}  // namespace
