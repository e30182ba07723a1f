#include "gui/GuiString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Utf16Of(const char* text) {
  Gui::GString<char16_t> out;
  Gui::ToWide(text, out);
  return {out.c_str(), out.Length()};
}

std::string Utf8Of(const char16_t* text) {
  Gui::GString<char> out;
  Gui::ToNarrow(text, out);
  return {out.c_str(), out.Length()};
}

TEST(GuiConvertTest, Utf8ToUtf16) {
  struct Case {
    const char* utf8;
    std::u16string expected;
  } cases[] = {
      {"", u""},
      {"Calvorn", u"Calvorn"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},                            // never a UTF-8 byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong lead, then a stray continuation
      {"\xE0\x80\xAF", u"\uFFFD"},      // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
      {"ab\xE2\x82", u"ab\uFFFD"},      // cut at the end
      {"\xE2\x82"
       "x",
       u"\uFFFDx"},         // cut in the middle
      {"\x80", u"\uFFFD"},  // a lone continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf16Of(c.utf8), c.expected);
  }
  EXPECT_EQ(Utf16Of(nullptr), u"");
}

TEST(GuiConvertTest, Utf16ToUtf8) {
  struct Case {
    std::u16string wide;
    std::string expected;
  } cases[] = {
      {u"", ""},
      {u"caf\u00E9", "caf\xC3\xA9"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, u'\xD800'), "\xEF\xBF\xBD"},          // a lone high surrogate
      {std::u16string(1, u'\xDC00') + u"x", "\xEF\xBF\xBDx"},  // a lone low surrogate
      {std::u16string{u'\xD83D', u'a'},
       "\xEF\xBF\xBD"
       "a"},  // high without its low
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Of(c.wide.c_str()), c.expected);
  EXPECT_EQ(Utf8Of(nullptr), "");
}

TEST(GuiConvertTest, LengthsComparesAndCopies) {
  EXPECT_EQ(Gui::StringLength(nullptr), 0u);
  EXPECT_EQ(Gui::StringLength("abc"), 3u);
  EXPECT_EQ(Gui::WStringLength(u"abcd"), 4u);
  EXPECT_EQ(Gui::StringCompare("abc", "abc"), 0);
  EXPECT_EQ(Gui::StringCompare("abc", "abd"), -1);
  EXPECT_EQ(Gui::StringCompare("\xE9", "a"), 1);  // unsigned bytes
  EXPECT_EQ(Gui::StringCompare("ab", "abc"), -1);
  EXPECT_EQ(Gui::WStringCompare(u"abc", u"abc"), 0);
  EXPECT_LT(Gui::WStringCompare(u"ab", u"\u00E9"), 0);
  EXPECT_GT(Gui::WStringCompare(u"\uFFFF", u"a"), 0);
  char narrow[4] = {};
  Gui::StringCopy(narrow, "xyz", 3);
  EXPECT_STREQ(narrow, "xyz");
  char16_t wide[3] = {};
  Gui::WStringCopy(wide, u"uv", 2);
  EXPECT_EQ(std::u16string(wide), u"uv");
}

TEST(GuiConvertTest, AfterLastBackslash) {
  EXPECT_EQ(Gui::AfterLastBackslash("fonts\\menu\\title"), "title");
  EXPECT_EQ(Gui::AfterLastBackslash("title"), "title");
  EXPECT_EQ(Gui::AfterLastBackslash("fonts\\"), "");
  EXPECT_EQ(Gui::AfterLastBackslash("a/b"), "a/b");  // only '\' separates
  EXPECT_EQ(Gui::AfterLastBackslash(""), "");
}

TEST(GuiConvertTest, FormatWideIsBoundedAndTerminated) {
  char16_t buffer[64] = {};
  const std::uint32_t written = Gui::FormatWide(buffer, 64, u"%d/%u %s %S %5.1f|%-3c|%x%%", -4, 7u, u"wide",
                                                "n\xC3\xA9", 2.25, u'q', 255u);
  EXPECT_EQ(written, std::char_traits<char16_t>::length(buffer));
  EXPECT_EQ(std::u16string(buffer), u"-4/7 wide n\u00E9   2.2|q  |ff%");

  // Longer than the buffer: cut and terminated, nothing written beyond.
  char16_t small[8];
  small[7] = u'#';
  char16_t guard = u'#';
  EXPECT_EQ(Gui::FormatWide(small, 6, u"%s and more", u"abcdef"), 5u);
  EXPECT_EQ(std::u16string(small), u"abcde");
  EXPECT_EQ(small[7], u'#');
  EXPECT_EQ(guard, u'#');
  // Size 1 holds the terminator only; size 0 writes nothing.
  char16_t one[1] = {u'x'};
  EXPECT_EQ(Gui::FormatWide(one, 1, u"%d", 12345), 0u);
  EXPECT_EQ(one[0], 0);
  char16_t none[1] = {u'x'};
  EXPECT_EQ(Gui::FormatWide(none, 0, u"abc"), 0u);
  EXPECT_EQ(none[0], u'x');
  // A width beyond any buffer stays bounded; null texts and a trailing '%'.
  char16_t wideWidth[16];
  Gui::FormatWide(wideWidth, 16, u"%9999d", 1);
  EXPECT_EQ(std::char_traits<char16_t>::length(wideWidth), 15u);
  Gui::FormatWide(wideWidth, 16, u"[%s]%", static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(std::u16string(wideWidth), u"[(null)]");
}

}  // namespace
