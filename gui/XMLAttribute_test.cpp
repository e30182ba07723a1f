/*
 * Pins down how element text turns into numbers and flags, how the formatters turn values back
 * into text, and how a tree built by hand is searched and destroyed. The number tests are tables
 * of input text with the expected results, and the targets start at chosen values so that an
 * untouched one can be told from a written one.
 */
#include "gui/XMLAttribute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gui/GuiColour.h"
#include "gui/GuiString.h"
#include "gui/XMLDataFormatters.h"

namespace {

Gui::XMLAttribute& WithText(Gui::XMLAttribute& element, const char* text) {
  element.SetText(Gui::GString<char>(text));
  return element;
}

TEST(XMLAttributeTest, IntegersReadAsTheScanningFormatsDo) {
  // The two readers differ on the same text. "010" is octal 8 for GetInt but decimal 10 for
  // GetUInt32, which also stops at the x of "0x1F" and gives 0. Negative text wraps, so "-5"
  // becomes 4294967296 - 5 = 0xFFFFFFFB. The long negative number is first held at 0xFFFFFFFF and
  // then negated, which gives 1.
  struct Case {
    const char* text;
    std::int32_t asInt;
    std::uint32_t asUInt;
  } cases[] = {
      {"   12  ", 12, 12},
      {"010", 8, 10},
      {"0x1F", 31, 0},
      {"0X10z", 16, 0},
      {"-5", -5, 0xFFFFFFFBu},
      {"+7", 7, 7},
      {"0xg", 0, 0},
      {"99999999999999999999", std::numeric_limits<std::int32_t>::max(), 0xFFFFFFFFu},
      {"-99999999999999999999", std::numeric_limits<std::int32_t>::min(), 1u},
      {"4294967296", std::numeric_limits<std::int32_t>::max(), 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    Gui::XMLAttribute element;
    WithText(element, c.text);
    // No row expects -1, so a target that GetInt failed to write would show.
    std::int32_t i = -1;
    std::uint32_t u = 0;
    element.GetInt(i);
    element.GetUInt32(u);
    EXPECT_EQ(i, c.asInt) << c.text;
    EXPECT_EQ(u, c.asUInt) << c.text;
  }
}

TEST(XMLAttributeTest, TextWithoutANumberKeepsTheTargetExceptTheFlag) {
  for (const char* text : {"", "abc", "-", " x12", "0x"}) {
    Gui::XMLAttribute element;
    WithText(element, text);
    std::int32_t i = 42;
    std::uint32_t u = 43;
    float f = 4.5f;
    bool flag = true;
    element.GetInt(i);
    element.GetUInt32(u);
    element.GetFloat(f);
    element.GetBool(flag);
    // "0x" is left out here because its leading 0 can count as a number, just as "0xg" reads as 0
    // in the test above.
    if (std::string(text) != "0x") {
      EXPECT_EQ(i, 42) << text;
      EXPECT_EQ(f, 4.5f) << text;
    }
    EXPECT_FALSE(flag) << text;
  }
}

TEST(XMLAttributeTest, FloatsAndFlags) {
  // Rows expecting 7 hold no number and keep the starting value. Scanning stops at the first
  // character that doesn't fit, so " -2.5e2x" gives -2.5 * 100 = -250. Too large a number is held
  // at the greatest float, and too small a one becomes 0.
  struct Case {
    const char* text;
    float value;
    bool flag;
  } cases[] = {{"1", 1.0f, true},
               {"0.5", 0.5f, true},
               {"0", 0.0f, false},
               {"true", 7.0f, false},
               {"yes", 7.0f, false},
               {" -2.5e2x", -250.0f, true},
               {"1e999", std::numeric_limits<float>::max(), true},
               {"1e-999", 0.0f, false},
               {".25", 0.25f, true}};
  for (const Case& c : cases) {
    Gui::XMLAttribute element;
    WithText(element, c.text);
    float f = 7.0f;
    // Starting from the opposite value proves that GetBool writes its target in every row.
    bool flag = !c.flag;
    element.GetFloat(f);
    element.GetBool(flag);
    EXPECT_EQ(f, c.value) << c.text;
    EXPECT_EQ(flag, c.flag) << c.text;
  }
}

TEST(XMLAttributeTest, FormattersWriteEachFormInACallOfItsOwn) {
  const Gui::GString<char> narrow("abc");
  const std::int32_t integer = -12;
  const std::uint32_t unsignedInteger = 4000000000u;
  const float floating = 1.5f;
  const bool flag = true;
  const Gui::GuiColour colour{255, 128, 0, 7};
  Gui::GString<char16_t> wide;
  Gui::ToWide("w\xC3\xA9", wide);
  // The index is the value type passed to XMLDataFormatter, so this array and the expected texts
  // must stay in the same order.
  const void* values[] = {&narrow, &integer, &unsignedInteger, &floating, &flag, &colour, &wide};
  const char* expected[] = {"abc", "-12", "4000000000", "1.50000000", "1", "255 128 0 7", "w\xC3\xA9"};
  Gui::GString<char> outs[7];
  for (std::int32_t type = 0; type < 7; ++type)
    Gui::XMLDataFormatter(type)->WriteText(outs[type], values[type]);
  // Comparing only after all seven writes would reveal a later call that disturbed an earlier
  // result.
  for (std::int32_t type = 0; type < 7; ++type) EXPECT_STREQ(outs[type].c_str(), expected[type]) << type;
  EXPECT_EQ(Gui::XMLDataFormatter(Gui::XMLAttribute::kNoValue), nullptr);
  const float huge = std::numeric_limits<float>::max();
  Gui::GString<char> out;
  Gui::XMLDataFormatter(3)->WriteText(out, &huge);
  // The greatest float has 39 digits before the point; with the point and 8 decimals that makes 39
  // + 1 + 8 = 48.
  EXPECT_EQ(out.Length(), 48u);
}

TEST(XMLAttributeTest, ChildrenAddedByHandAreOwnedAndFoundByExactName) {
  // Under the sanitizers a child left behind or freed twice fails here.
  Gui::XMLAttribute root;
  for (const char* name : {"Ab", "Ba", "Ab"}) {
    auto* child = new Gui::XMLAttribute;
    child->SetName(Gui::GString<char>(name));
    // The grandchild makes the root's destructor go down two levels.
    child->AddChild(new Gui::XMLAttribute);
    root.AddChild(child);
  }
  // Two children are named "Ab", and the first one added is the one found.
  EXPECT_EQ(root.FindChild("Ab"), root.GetChildren()[0]);
  EXPECT_EQ(root.FindChild(Gui::GString<char>("Ba")), root.GetChildren()[1]);
  EXPECT_EQ(root.FindChild("ab"), nullptr);
  EXPECT_EQ(root.FindChild(nullptr), nullptr);
}

}  // namespace
