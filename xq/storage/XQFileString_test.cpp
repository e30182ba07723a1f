/*
 * Pins down the file-name string by exact numbers: the capacity after each kind of growth, the
 * meaning of the length arguments, and the results of searches at and beyond the end of the text.
 */
#include "xq/storage/XQFileString.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQFileStringTest, CapacityGrowsAsDefined) {
  XQFileString s;
  EXPECT_EQ(s.GetCapacity(), 16u);
  EXPECT_EQ(s.GetLen(), 0u);
  EXPECT_STREQ(s.GetText(), "");
  s.Assign("0123456789abcdefXYZ");  // 19 characters: capacity length + 1
  EXPECT_EQ(s.GetCapacity(), 20u);
  s.Append("0");  // new length 20 reaches the capacity: twice the new length
  EXPECT_EQ(s.GetCapacity(), 40u);
  EXPECT_EQ(s.GetLen(), 20u);
  // `Reserve` neither shrinks nor doubles: 30 is below 40 and changes nothing, while 100 is taken
  // exactly.
  s.Reserve(30);
  EXPECT_EQ(s.GetCapacity(), 40u);
  s.Reserve(100);
  EXPECT_EQ(s.GetCapacity(), 100u);
  EXPECT_STREQ(s.GetText(), "0123456789abcdefXYZ0");
  XQFileString small;
  small.Append("0123456789abcde");  // length 15: below capacity 16
  EXPECT_EQ(small.GetCapacity(), 16u);
  small.Append("f");
  EXPECT_EQ(small.GetCapacity(), 32u);
}

TEST(XQFileStringTest, AssignAndAppendWithLengths) {
  XQFileString s;
  s.Assign("abcdef", 3);
  EXPECT_STREQ(s.GetText(), "abc");
  s.Append("xyz", 2);
  EXPECT_STREQ(s.GetText(), "abcxy");
  s.Append("12", 0);  // 0: up to the end
  EXPECT_STREQ(s.GetText(), "abcxy12");
  s.Append("q", 10);  // the text ends first
  EXPECT_STREQ(s.GetText(), "abcxy12q");
  s.Append(nullptr);
  EXPECT_STREQ(s.GetText(), "abcxy12q");
  // The length goes from 8 to 16, reaching capacity 16, and then to 32, reaching capacity 32, so
  // both calls move the buffer that their source lies in.
  s.Append(s.GetText());  // its own text, across a reallocation
  s.Append(s.GetText());
  EXPECT_STREQ(s.GetText(), "abcxy12qabcxy12qabcxy12qabcxy12q");
  s.Assign(s.GetText() + 28);
  EXPECT_STREQ(s.GetText(), "y12q");
  s.Assign(nullptr);
  EXPECT_EQ(s.GetLen(), 0u);
  EXPECT_STREQ(s.GetText(), "");
}

TEST(XQFileStringTest, SearchSubstringAndCharacters) {
  XQFileString s;
  s.Assign("data|dir\\a.txt");
  EXPECT_EQ(s.IndexOfAny("|:"), 4);
  EXPECT_EQ(s.IndexOfAny("?"), -1);
  XQFileString out;
  s.Substring(out, 5, 3);
  EXPECT_STREQ(out.GetText(), "dir");
  // The text has 14 characters, so start 9 leaves 5 of the 100 asked for, and start 14 leaves
  // none.
  s.Substring(out, 9, 100);
  EXPECT_STREQ(out.GetText(), "a.txt");
  s.Substring(out, 14, 1);
  EXPECT_STREQ(out.GetText(), "");
  EXPECT_EQ(s.GetAt(0), 'd');
  EXPECT_EQ(s.GetAt(14), 0);
  ScopedThrowingFatalReporter reporter;
  try {
    // Index 14 is the terminator and still allowed; 15 is the first index refused.
    s.GetAt(15);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (index<=GetLen())");
  }
}

}  // namespace
