#include "gui/GString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Narrow = Gui::GString<char>;
using Wide = Gui::GString<char16_t>;

TEST(GStringTest, CapacitiesFollowAssignAndAppend) {
  Narrow null(nullptr);
  EXPECT_EQ(null.GetCapacity(), 16u);
  EXPECT_TRUE(null.IsEmpty());
  EXPECT_TRUE(null.Equals(Narrow("")));

  struct Case {
    const char* start;
    const char* appended;  // null: assign `start` only
    std::uint32_t capacity;
  } cases[] = {
      {"abc", nullptr, 16},                   // fits the first buffer
      {"abcdefghijklmnopqrst", nullptr, 21},  // 20 characters: exactly n + 1
      {"abcdefghijklmn", "opqrs", 38},        // 14 + 5 = 19 >= 16: twice the length
      {"abcdefghijklmn", "o", 16},            // 15 < 16: stays
      {"abcdefghijklmno", "p", 32},           // 16 >= 16: twice 16
      {"a", "b", 16},                         // small growth keeps 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Narrow text;
    text.Assign(c.start);
    if (c.appended) text.Append(c.appended);
    EXPECT_EQ(text.GetCapacity(), c.capacity);
    EXPECT_EQ(std::string(text.c_str()), std::string(c.start) + (c.appended ? c.appended : ""));
    EXPECT_EQ(text.Length(), std::string(text.c_str()).size());
  }

  // Reserve grows to exactly n and never shrinks; Append of null does nothing.
  Narrow reserved("xy");
  reserved.Reserve(100);
  EXPECT_EQ(reserved.GetCapacity(), 100u);
  reserved.Reserve(10);
  EXPECT_EQ(reserved.GetCapacity(), 100u);
  EXPECT_STREQ(reserved.c_str(), "xy");
  reserved.Append(nullptr);
  EXPECT_STREQ(reserved.c_str(), "xy");
  // A count limits what is taken; null empties and keeps the buffer.
  reserved.Assign("abcdef", 3);
  EXPECT_STREQ(reserved.c_str(), "abc");
  reserved.Assign(nullptr);
  EXPECT_TRUE(reserved.IsEmpty());
  EXPECT_EQ(reserved.GetCapacity(), 100u);
}

// A length past the limit would wrap the new length or its doubled capacity
// and write past a small buffer: it is refused before anything is read.
TEST(GStringTest, AppendPastTheLongestTextThrowsAndKeepsTheText) {
  Narrow text("abc");
  EXPECT_THROW(text.Append("x", Narrow::kMaxLength - 2), std::length_error);
  EXPECT_THROW(text.Append("x", 0xFFFFFFFFu), std::length_error);
  EXPECT_STREQ(text.c_str(), "abc");
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_EQ(text.GetCapacity(), 16u);
  text.Append("d", 1);
  EXPECT_STREQ(text.c_str(), "abcd");
}

TEST(GStringTest, HashesNarrowBytesSignedAndWideUnitsUnsigned) {
  struct Case {
    std::string text;
    std::uint32_t hash;
  } cases[] = {
      {"", 1},
      {"S", 0x51},
      {"SC", 0xE1},
      {"VF", 0xEE},
      {"\xE9", static_cast<std::uint32_t>(2 ^ -23)},  // 0xE9 mixes in -23
      {std::string("\x02", 1), 1},                    // (1 * 2) ^ 2 = 0 becomes 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Narrow(c.text.c_str()).GetHash(), c.hash);
  }
  // Wide units are taken unsigned: U+00E9 mixes in 233.
  EXPECT_EQ(Wide(u"\u00E9").GetHash(), 2u ^ 233u);
  EXPECT_EQ(Wide(u"").GetHash(), 1u);
  EXPECT_EQ(Wide(u"VF").GetHash(), 0xEEu);

  // Every change clears the cached hash.
  Narrow text("S");
  EXPECT_EQ(text.GetHash(), 0x51u);
  text.Append("C");
  EXPECT_EQ(text.GetHash(), 0xE1u);
  text.Assign("VF");
  EXPECT_EQ(text.GetHash(), 0xEEu);
  EXPECT_TRUE(text.Equals(Narrow("VF")));
  EXPECT_FALSE(text.Equals(Narrow("VG")));
}

TEST(GStringTest, FindAndMid) {
  const Narrow text("abcdef");
  struct Case {
    std::uint32_t from;
    std::uint32_t to;
    const char* expected;
  } cases[] = {{2, 5, "cde"}, {4, 6, "ef"}, {4, 4, ""}, {5, 2, ""}, {0, 6, "abcdef"}, {3, 99, "def"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Narrow out("previous");
    text.Mid(out, c.from, c.to);
    EXPECT_STREQ(out.c_str(), c.expected);
  }
  EXPECT_EQ(text.Find('c'), 2);
  EXPECT_EQ(text.Find('c', 3), -1);
  EXPECT_EQ(text.Find('z'), -1);
  // Mid into itself reads before it writes.
  Narrow self("owner.name");
  self.Mid(self, 6, self.Length());
  EXPECT_STREQ(self.c_str(), "name");
}

TEST(GStringTest, CopiesAndMovesOwnTheirText) {
  Narrow a("first");
  Narrow b(a);
  b.Append("!");
  EXPECT_STREQ(a.c_str(), "first");
  EXPECT_STREQ(b.c_str(), "first!");
  Narrow c(std::move(b));
  EXPECT_STREQ(c.c_str(), "first!");
  a = c;
  EXPECT_TRUE(a == c);
  Wide wide(u"Calvorn");
  EXPECT_EQ(wide.Length(), 7u);
}

// A short text lives inside the string and a long one in a buffer of its
// own: moves between every pair of the two keep each text, its length,
// capacity and hash, narrow and wide, and leave the source a valid string.
template <typename String, typename Ch>
void CheckMoves(const Ch* shortText, const Ch* longText) {
  const Ch* texts[] = {shortText, longText};
  for (const Ch* from : texts) {
    for (const Ch* to : texts) {
      String source(from);
      String target(to);
      const std::uint32_t hash = source.GetHash();
      const std::uint32_t capacity = source.GetCapacity();
      target = std::move(source);
      EXPECT_TRUE(target == String(from));
      EXPECT_EQ(target.GetHash(), hash);
      EXPECT_EQ(target.GetCapacity(), capacity);
      // A move swaps: the source holds the target's old text and stays usable.
      EXPECT_TRUE(source == String(to));  // NOLINT(bugprone-use-after-move)
      source.Append(longText);
      EXPECT_EQ(source.Length(), String(to).Length() + String(longText).Length());
      String moved(std::move(target));
      EXPECT_TRUE(moved == String(from));
      EXPECT_TRUE(target.IsEmpty());  // NOLINT(bugprone-use-after-move)
    }
  }
}

TEST(GStringTest, MovesKeepShortAndLongTexts) {
  CheckMoves<Narrow>("short", "a text longer than sixteen characters");
  CheckMoves<Wide>(u"short", u"a text longer than sixteen units");
  // Growing out of the inner buffer keeps the text.
  Narrow growing("fifteen chars!!");
  ASSERT_EQ(growing.Length(), 15u);
  growing.Append("x");
  EXPECT_STREQ(growing.c_str(), "fifteen chars!!x");
  EXPECT_EQ(growing.GetCapacity(), 32u);
}

}  // namespace
