/*
 * Pins down the string hash and the helpers built round it. The hash is checked against fixed
 * values and against a plain reference loop, at lengths from 1 to 40. The remaining tests cover
 * the three-way comparison, path normalising and the validity test. Where a fatal assertion is
 * expected, a scoped reporter turns it into an exception the test can catch.
 */
#include "xq/util/XQHashStr.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The hash one byte at a time, as defined.
std::uint32_t ReferenceHash(const std::string& text) {
  std::uint32_t h = 0;
  // Each byte is unsigned for the letter test but sign-extended before it is added, so 0xE9 adds
  // -23, which is 0xFFFFFFE9 modulo 2^32.
  for (unsigned char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    h = h * 131u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  }
  return h;
}

TEST(XQHashStrTest, HashesTable) {
  struct Case {
    // "abc" folds to 65, 66, 67: 65 * 131 + 66 = 8581, and 8581 * 131 + 67 = 1124178.
    const char* text;
    std::uint32_t hash;
  } cases[] = {
      {"abc", 1124178u},
      {"ABC", 1124178u},
      {"A", 65u},
      {"\xE9", 0xFFFFFFE9u},  // bytes from 0x80 add a negative amount
      {"a\x80", 65u * 131u - 128u},
      {"\xE9\xE9", 0xFFFFFFE9u * 131u + 0xFFFFFFE9u},  // not folded like 0xC9
  };
  for (const Case& c : cases) EXPECT_EQ(XQHashStr::Hash(c.text), c.hash) << c.text;
  EXPECT_EQ(XQHashStr::Hash(nullptr), 0u);
  EXPECT_EQ(static_cast<std::uint32_t>(XQHashStr("abc")), 1124178u);
}

TEST(XQHashStrTest, MatchesByteByByteDefinitionAtEveryLength) {
  std::string text;
  for (int length = 1; length <= 40; ++length) {
    // The literal has 12 characters, so the index stays off its terminator; length 1 adds 'z' and
    // length 12 adds 'a'.
    text += static_cast<char>("azAZ09_\\/.\x81\xFF"[length % 12]);
    EXPECT_EQ(XQHashStr::Hash(text.c_str()), ReferenceHash(text)) << length;
  }
}

TEST(XQHashStrTest, IgnoresCaseOfLettersInPaths) {
  EXPECT_EQ(XQHashStr::Hash("data\\file"), XQHashStr::Hash("DATA\\FILE"));
  EXPECT_NE(XQHashStr::Hash("data\\file"), XQHashStr::Hash("data/file"));
}

TEST(XQHashStrTest, TextHashingToZeroIsFatal) {
  ScopedThrowingFatalReporter reporter;
  // The seven-character text wraps to exactly 0 modulo 2^32, and folding gives its lower-case
  // spelling the same result.
  for (const char* text : {"", "B0LRVUG", "b0lrvug"}) {
    try {
      XQHashStr::Hash(text);
      ADD_FAILURE() << text;
    } catch (const QyFatalException& e) {
      EXPECT_STREQ(e.what(), "Assert failure: (hash)");
    }
  }
}

TEST(XQHashStrTest, CompareIsUnsignedThreeWay) {
  EXPECT_EQ(XQHashStr::Compare("abc", 1124178u), 0);
  EXPECT_EQ(XQHashStr::Compare("abc", 1124177u), 1);
  EXPECT_EQ(XQHashStr::Compare("abc", 0x80000000u), -1);
  EXPECT_EQ(XQHashStr::Compare("\xE9", 5u), 1);  // 0xFFFFFFE9 is large, not negative
  EXPECT_EQ(XQHashStr::CompareStrings("abc", "ABC"), 0);
}

TEST(XQHashStrTest, NormalisePathDropsLeadingSeparatorAndUpperCases) {
  char out[64];
  struct Case {
    const char* path;
    const char* normalised;
  } cases[] = {
      {"/data/file.txt", "DATA\\FILE.TXT"}, {"\\Data\\a\\b", "DATA\\A\\B"}, {"//twice", "\\TWICE"}, {"", ""},
      {"\xE9t\xE9", "\xE9T\xE9"},
  };
  for (const Case& c : cases) {
    XQHashStr::NormalisePath(out, sizeof out, c.path);
    EXPECT_STREQ(out, c.normalised) << c.path;
  }
  // Five bytes leave room for four characters and the terminator, so the rest of the path is cut.
  char small[5];
  XQHashStr::NormalisePath(small, sizeof small, "/abcdefgh");
  EXPECT_STREQ(small, "ABCD");
}

TEST(XQHashStrTest, NormalisePathAssertsItsArguments) {
  ScopedThrowingFatalReporter reporter;
  char out[8];
  EXPECT_THROW(XQHashStr::NormalisePath(nullptr, 8, "a"), QyFatalException);
  try {
    XQHashStr::NormalisePath(out, sizeof out, nullptr);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (path)");
  }
}

TEST(XQHashStrTest, AValidHashStringIsOneThatHashesToSomething) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{nullptr, false},   {"", false},       {"B0LRVUG", false},
               {"b0lrvug", false}, {"entry_a", true}, {"x", true}};
  for (const Case& c : cases) {
    // A null text needs a substitute here, as it cannot be printed as a string.
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(XQIsValidHashString(c.text), c.valid);
  }
}

}  // namespace
