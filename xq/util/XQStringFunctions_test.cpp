/*
 * Checks the text functions one by one against literal results. The byte tests use values above
 * 0x7F, where signed and unsigned `char` differ. A reporter that throws turns a failed assertion
 * into an exception that a test can catch, and tests that receive a new array also free it.
 */
#include "xq/util/XQStringFunctions.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Works the expected value out afresh for all 256 bytes, so an entry that should have stayed
// unchanged is noticed as well as a wrong pair.
TEST(XQStringFunctionsTest, FoldingTableMapsLettersAndTheListedPairs) {
  for (int c = 0; c < 256; ++c) {
    int expected = c;
    if (c >= 'a' && c <= 'z') expected = c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) expected = c - 0x20;
    switch (c) {
      case 0x81:
        expected = 0x9A;
        break;
      case 0x82:
        expected = 0x90;
        break;
      case 0x84:
        expected = 0x8E;
        break;
      case 0x86:
        expected = 0x8F;
        break;
      case 0x91:
        expected = 0x92;
        break;
      case 0x94:
        expected = 0x99;
        break;
      case 0xA4:
        expected = 0xA5;
        break;
      default:
        break;
    }
    EXPECT_EQ(XQCaseFoldTable[c], expected) << c;
  }
}

TEST(XQStringFunctionsTest, EqualityWithAndWithoutCase) {
  EXPECT_TRUE(XQStringsEqualNoCase("\xFCnd", "\xDCND"));
  EXPECT_TRUE(XQStringsEqualNoCase("\x81", "\x9A"));
  // 0xF7 - 0x20 is 0xD7, so these two would be equal if the table did not leave 0xF7 alone.
  EXPECT_FALSE(XQStringsEqualNoCase("\xF7", "\xD7"));
  EXPECT_FALSE(XQStringsEqualNoCase(nullptr, ""));
  EXPECT_FALSE(XQStringsEqualNoCase(nullptr, nullptr));
  EXPECT_FALSE(XQStringsEqualNoCase("ab", "abc"));
  EXPECT_TRUE(XQStringsEqual("ab", "ab"));
  EXPECT_FALSE(XQStringsEqual("ab", "AB"));
  EXPECT_FALSE(XQStringsEqual(nullptr, nullptr));
}

TEST(XQStringFunctionsTest, ThreeWayComparisonsAfterFolding) {
  EXPECT_EQ(XQStrCmpNoCase("Hello", "hELLO"), 0);
  EXPECT_EQ(XQStrCmpNoCase("abc", "abd"), 'C' - 'D');
  // The tail is returned unfolded: 'x' is 120, while the folded 'X' would give 88.
  EXPECT_EQ(XQStrCmpNoCase("abcx", "ABC"), 'x');  // the next raw byte
  EXPECT_EQ(XQStrCmpNoCase("ABC", "abcx"), -'x');
  // Read as a signed `char`, 0xE9 would be -23 and the longer text would come out as the smaller
  // one.
  EXPECT_EQ(XQStrCmpNoCase("ab\xE9", "ab"), 0xE9);  // a longer text is greater
  EXPECT_EQ(XQWideStrCmp(u"abc", u"abc"), 0);
  EXPECT_EQ(XQWideStrCmp(u"abc", u"aBc"), 'b' - 'B');
  EXPECT_EQ(XQWideStrCmp(u"ab", u"ab\u00E9"), -0xE9);
  // Stays in force to the end of the test, so it serves the `EXPECT_THROW` below as well.
  ScopedThrowingFatalReporter reporter;
  try {
    XQStrCmpNoCase("a", nullptr);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (str2)");
  }
  EXPECT_THROW(XQWideStrCmp(nullptr, u"a"), QyFatalException);
}

TEST(XQStringFunctionsTest, SearchIgnoresCaseOfAsciiLetters) {
  const char* text = "Data\\Logic\\File";
  EXPECT_EQ(XQStrStrNoCase(text, "logic"), text + 5);
  EXPECT_EQ(XQStrStrNoCase(text, ""), text);
  // The text ends after "File", one character short of a match, so the search has to stop at the
  // terminator.
  EXPECT_EQ(XQStrStrNoCase(text, "files"), nullptr);
  EXPECT_EQ(XQStrStrNoCase("aab", "ab"), static_cast<const char*>("aab") + 1);
}

TEST(XQStringFunctionsTest, CopiesAndFrees) {
  char* copy = XQStrDup("text");
  EXPECT_STREQ(copy, "text");
  XQFreeString(copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(XQStrDup(nullptr), nullptr);
  char16_t* wide = XQWideStrDup(u"w\u00E9");
  EXPECT_EQ(std::u16string(wide), u"w\u00E9");
  delete[] wide;
  EXPECT_EQ(XQWideStrDup(nullptr), nullptr);
  EXPECT_EQ(XQWideStrLen(u"four"), 4u);
  EXPECT_EQ(XQWideStrLen(nullptr), 0u);
  // Filled without a zero, so the terminator read back below must come from the copy.
  char16_t out[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(XQWideStrCopy(out, 4, u"abcdef"), out);
  EXPECT_EQ(std::u16string(out), u"abc");
  // A null source leaves the earlier "abc" in place instead of emptying the destination.
  XQWideStrCopy(out, 4, nullptr);
  EXPECT_EQ(std::u16string(out), u"abc");
}

// Widening is by value: 0xE9 is the Latin-1 e with acute accent, U+00E9.
TEST(XQStringFunctionsTest, NarrowToWideWidensWithoutSign) {
  char16_t* made = XQNarrowToWide("caf\xE9", nullptr, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::u16string(made), std::u16string(u"caf\u00E9"));
  delete[] made;
  char16_t out[3];
  // Three units of room hold two characters and the terminator, so "cd" is dropped.
  EXPECT_EQ(XQNarrowToWide("abcd", out, 3), out);
  EXPECT_EQ(std::u16string(out), u"ab");
  EXPECT_EQ(XQNarrowToWide(nullptr, out, 3), nullptr);
}

}  // namespace
