/*
 * Checks outputs of one to four bytes per character, unpaired surrogates and both overloads, the
 * pointer one also with null.
 */
#include "platform/shared/Utf16.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf16Test, ConvertsEveryPlaneAndReplacesLoneSurrogates) {
  struct Case {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"Title", "Title"},
      {u"Gr\u00FC\u00DFe",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {u"\u20AC\u65E5", "\xE2\x82\xAC\xE6\x97\xA5"},
      {u"a\U0001F600b",
       "a\xF0\x9F\x98\x80"
       "b"},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},  // high surrogate without its partner
      {u"x" + std::u16string(1, char16_t(0xDC00)), "x\xEF\xBF\xBD"},  // low surrogate alone
      {std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}, "\xF4\x8F\xBF\xBF"},  // the last code point
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16::ToUtf8(c.text), c.utf8);
  EXPECT_EQ(Utf16::ToUtf8(static_cast<const char16_t*>(nullptr)), "");
  EXPECT_EQ(Utf16::ToUtf8(u"z\u00E9"), "z\xC3\xA9");
}

}  // namespace
}  // namespace platform
