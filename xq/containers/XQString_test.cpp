/*
 * Checks the string's two empty states, its copying and appending, its range constructor and its
 * backward search. The assignment test runs as one sequence on a single string, so each
 * expectation depends on the steps before it.
 */
#include "xq/containers/XQString.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQStringTest, NoTextDiffersFromEmptyText) {
  XQString none;
  XQString empty("");
  EXPECT_EQ(none.GetText(), nullptr);
  EXPECT_TRUE(none.Equals(nullptr));
  EXPECT_FALSE(none.Equals(""));
  EXPECT_FALSE(empty.Equals(nullptr));
  EXPECT_TRUE(empty.Equals(""));
  EXPECT_EQ(XQString(static_cast<const char*>(nullptr)).GetText(), nullptr);
  XQString text("Name");
  EXPECT_TRUE(text.Equals("Name"));
  EXPECT_FALSE(text.Equals("name"));
}

TEST(XQStringTest, AssignCopyAndAppend) {
  XQString s("abc");
  s.Assign(s.GetText());  // its own buffer: no effect
  EXPECT_STREQ(s.GetText(), "abc");
  s.Assign(s.GetText() + 1);  // inside its own buffer
  EXPECT_STREQ(s.GetText(), "bc");
  s.Append(nullptr);
  EXPECT_STREQ(s.GetText(), "bc");
  s.Append('d');
  s.Append("ef");
  EXPECT_STREQ(s.GetText(), "bcdef");
  XQString copy(s);
  s.Assign(nullptr);
  EXPECT_EQ(s.GetText(), nullptr);
  EXPECT_STREQ(copy.GetText(), "bcdef");
  s.Append("x");  // no text counts as empty
  EXPECT_STREQ(s.GetText(), "x");
  s = copy;
  EXPECT_STREQ(s.GetText(), "bcdef");
  // Going through a reference makes this a self-assignment; Assign sees its own buffer and returns
  // before deleting it.
  const XQString& self = s;
  s = self;
  EXPECT_STREQ(s.GetText(), "bcdef");
  XQString moved(std::move(s));
  EXPECT_STREQ(moved.GetText(), "bcdef");
  const XQString joined = moved + "!";
  EXPECT_STREQ(joined.GetText(), "bcdef!");
  EXPECT_STREQ(moved.GetText(), "bcdef");
  // Both sides are null here, yet the sum is empty text and not null.
  EXPECT_STREQ((XQString() + nullptr).GetText(), "");
}

TEST(XQStringTest, RangeCopiesHalfOpenInterval) {
  const char* text = "abcdef";
  EXPECT_STREQ(XQString(text + 1, text + 4).GetText(), "bcd");
  EXPECT_STREQ(XQString(text, text).GetText(), "");
  // While this reporter is in scope the failed assertion arrives as an exception, so the
  // constructor never reaches its allocation.
  ScopedThrowingFatalReporter reporter;
  try {
    XQString bad(nullptr, text);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (begin && end)");
  }
}

TEST(XQStringTest, LastIndexOfAny) {
  // The backslash stands at 3 and the slash at 7; the search runs from the end and meets 7 first.
  EXPECT_EQ(XQString("dir\\sub/name").LastIndexOfAny("\\/"), 7);
  EXPECT_EQ(XQString("name").LastIndexOfAny("\\/"), -1);
  EXPECT_EQ(XQString().LastIndexOfAny("\\/"), -1);
}

}  // namespace
