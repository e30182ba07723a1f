/*
 * Exercises the string type from buffer handling up to text operations. The first tests pin down
 * block sizes, sharing and the copy made before a write; later ones cover appending, formatting,
 * comparing, splitting and the free comparison functions. EXPECT_EQ on two GetText results
 * compares pointers and so tells whether a buffer is shared or kept, while EXPECT_STREQ and
 * EqualsText compare characters. Tests with many inputs run a table of cases and print the failing
 * input.
 */
#include "engine/common/QyString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(QyStringTest, NullAndEmptyTextDifferOnlyInEqualsText) {
  QyString none(nullptr);
  QyString empty("");
  EXPECT_FALSE(none.HasBuffer());
  EXPECT_TRUE(empty.HasBuffer());
  for (const QyString* s : {&none, &empty}) {
    EXPECT_EQ(s->GetLength(), 0u);
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(s->Compare(""), 0);
    EXPECT_STREQ(s->GetText(), "");
  }
  // Compare yields 0 without a buffer, whatever the text, so only EqualsText tells the two strings
  // apart.
  EXPECT_FALSE(none.EqualsText(""));
  EXPECT_TRUE(empty.EqualsText(""));
  EXPECT_FALSE(empty.EqualsText(nullptr));
  EXPECT_TRUE(none.Equals(empty));
}

TEST(QyStringTest, ConstructWithCountCutsText) {
  QyString s("abcdef", 3);
  EXPECT_TRUE(s.EqualsText("abc"));
  QyString t("ab", 10);
  EXPECT_TRUE(t.EqualsText("ab"));
  // The buffer is sized by the two characters found, not by the count of 10: 12 + 2 + 1 = 15
  // rounds up to a 16-byte block, which leaves 4.
  EXPECT_EQ(t.GetCapacity(), 4u);
}

// One sizing request and the capacity expected for it, which is the block size minus the 12-byte
// header.
struct CapacityCase {
  uint32_t length;
  bool exact;
  uint32_t capacity;
};

TEST(QyStringTest, ReserveCapacityTable) {
  // The lengths sit on both sides of each block boundary. Exact: length 3 needs 16 bytes and gets
  // capacity 4, length 4 needs 17 and gets a 32-byte block, capacity 20. Stepped sizing leaves a
  // small block as soon as it would be completely full: length 18 needs 31 bytes and stays at 32,
  // length 19 needs 32 and takes 64. From length 499 on, the stepped capacity is simply length +
  // 1, without rounding to 16, so 500 gives 501.
  const CapacityCase cases[] = {
      {0, true, 4},      {3, true, 4},      {4, true, 20},       {19, true, 20},    {20, true, 36},
      {0, false, 20},    {18, false, 20},   {19, false, 52},     {50, false, 52},   {51, false, 116},
      {114, false, 116}, {115, false, 244}, {242, false, 244},   {243, false, 500}, {498, false, 500},
      {499, false, 500}, {500, false, 501}, {1000, false, 1001},
  };
  for (const CapacityCase& c : cases) {
    QyString s;
    s.Reserve(c.length, c.exact);
    EXPECT_EQ(s.GetCapacity(), c.capacity) << "length " << c.length << " exact " << c.exact;
    EXPECT_EQ(s.GetLength(), c.length);
  }
}

TEST(QyStringTest, GrowCapacityTableKeepsContent) {
  const CapacityCase cases[] = {{18, false, 20},   {19, false, 52},   {498, false, 500},
                                {499, false, 500}, {500, false, 501}, {1000, false, 1001}};
  for (const CapacityCase& c : cases) {
    QyString s("ab");
    s.Grow(c.length);
    EXPECT_EQ(s.GetCapacity(), c.capacity) << c.length;
    EXPECT_EQ(s.GetLength(), c.length);
    // Only the first two characters are compared, because Grow leaves the new ones and the
    // terminator to the caller.
    EXPECT_EQ(std::string(s.GetText(), 2), "ab");
  }
}

TEST(QyStringTest, ReserveKeepsLargeEnoughUnsharedBuffer) {
  QyString s;
  s.Reserve(40, false);
  const char* before = s.GetText();
  // An exact request of 10 would give capacity 20 in a new block; the unshared buffer of 52 is
  // large enough and stays, and only the length changes.
  s.Reserve(10, true);
  EXPECT_EQ(s.GetText(), before);
  EXPECT_EQ(s.GetCapacity(), 52u);
  EXPECT_EQ(s.GetLength(), 10u);

  QyString shared(s);
  s.Reserve(10, true);  // shared: a fresh exact buffer
  EXPECT_NE(s.GetText(), before);
  EXPECT_EQ(s.GetCapacity(), 20u);
  // The old buffer now belongs to the other string alone, since Reserve gave up its reference.
  EXPECT_EQ(shared.GetRefCount(), 1u);
}

TEST(QyStringTest, CopiesShareUntilWritten) {
  QyString a("name.ext");
  QyString b(a);
  EXPECT_EQ(a.GetText(), b.GetText());
  EXPECT_EQ(a.GetRefCount(), 2u);
  // Nine characters would fit the capacity of 20, so it is the reference count of 2 that keeps
  // AppendChar off its inline path and sends it to AppendCharSlow.
  b.AppendChar('!');  // the copy's own block from now on
  EXPECT_TRUE(a.EqualsText("name.ext"));
  EXPECT_TRUE(b.EqualsText("name.ext!"));
  EXPECT_EQ(a.GetRefCount(), 1u);

  using Op = void (*)(QyString&);
  // Each operation runs on a string whose buffer has two owners. Afterwards the original must keep
  // its text and be the only owner, which fails if an operation writes in place or forgets to
  // release its reference.
  const Op ops[] = {
      [](QyString& s) { s.ToUpper(); },
      [](QyString& s) { s.AppendChar('!'); },
      [](QyString& s) { s.AssignText("other"); },
      [](QyString& s) { s.RemoveExtension(); },
      [](QyString& s) { s.ToLower(); },
      [](QyString& s) { s.Append("more"); },
      [](QyString& s) { (void)s.SplitAtFirst(QyString(".")); },
  };
  for (Op op : ops) {
    QyString original("Name.Ext");
    QyString copy(original);
    op(copy);
    EXPECT_TRUE(original.EqualsText("Name.Ext"));
    EXPECT_EQ(original.GetRefCount(), 1u);
  }
}

TEST(QyStringTest, MakeUniqueCopiesWholeBlockWithSameCapacity) {
  QyString a;
  a.Reserve(40, false);
  // Six bytes include the terminator. Reserve has set the length to 40, so SetLength must bring it
  // down to the five characters written.
  std::memcpy(a.GetBuffer(), "hello", 6);
  a.SetLength(5);
  QyString b(a);
  b.MakeUnique();
  EXPECT_NE(a.GetText(), b.GetText());
  // A buffer sized for "hello" would have capacity 20; 52 shows that the copy takes its size from
  // the old block and not from the text.
  EXPECT_EQ(b.GetCapacity(), 52u);
  EXPECT_EQ(b.GetLength(), 5u);
  EXPECT_EQ(b.GetRefCount(), 1u);
  EXPECT_EQ(a.GetRefCount(), 1u);
  EXPECT_TRUE(b.EqualsText("hello"));
}

TEST(QyStringTest, AssignSharesAndSelfAssignIsHarmless) {
  QyString a("x");
  QyString b("y");
  b = a;
  EXPECT_EQ(a.GetRefCount(), 2u);
  // The reference names b itself, so the next assignment has the same object on both sides and
  // must leave the count at 2.
  const QyString& self = b;
  b = self;
  EXPECT_EQ(a.GetRefCount(), 2u);
  b.AssignText(nullptr);
  EXPECT_FALSE(b.HasBuffer());
  EXPECT_EQ(a.GetRefCount(), 1u);
}

TEST(QyStringTest, AssignAndAppendFromOwnCharacters) {
  QyString s("abcdef");
  // The argument points into the string's own buffer, so its characters must be copied before that
  // buffer is released.
  s.AssignText(s.GetText() + 2);
  EXPECT_TRUE(s.EqualsText("cdef"));
  QyString t("0123456789012345678");  // capacity 20, full
  // Nine more characters do not fit, so the buffer has to be replaced while the source text still
  // lies in the old one.
  t.Append(t.GetText() + 10);
  EXPECT_TRUE(t.EqualsText("0123456789012345678012345678"));
  QyString u("ab");
  // Source and target are the same object: the two characters to add must be taken from the text
  // as it was before the length changed.
  u.Append(u);
  EXPECT_TRUE(u.EqualsText("abab"));
}

TEST(QyStringTest, AppendForms) {
  QyString s;
  s.Append(static_cast<const char*>(nullptr));
  EXPECT_FALSE(s.HasBuffer());
  s.Append(QyString());
  EXPECT_FALSE(s.HasBuffer());
  s.Append("x=");
  s.AppendInt(-42);
  s.AppendChar(' ');
  s.AppendFloat(1.5f);
  EXPECT_TRUE(s.EqualsText("x=-42 1.500000"));
  std::string expected;
  QyString many;
  // The first character finds no buffer and takes the slow path; later ones are stored inline
  // while length + 1 is below the capacity. Comparing with a std::string built alongside reveals a
  // character lost or a terminator misplaced where the buffer is replaced.
  for (int i = 0; i < 1000; ++i) {
    many.AppendChar(static_cast<char>('a' + i % 26));
    expected.push_back(static_cast<char>('a' + i % 26));
  }
  EXPECT_EQ(std::string(many.GetText()), expected);
  EXPECT_EQ(many.GetLength(), 1000u);
}

TEST(QyStringTest, ConcatForms) {
  QyString a("ab");
  QyString c = QyString::Concat(a, QyString("cd"));
  EXPECT_TRUE(c.EqualsText("abcd"));
  EXPECT_EQ(c.GetCapacity(), 20u);
  EXPECT_TRUE(QyString::Concat(QyString(), a).EqualsText("ab"));
  QyString d = QyString::ConcatText(a, "xyz");
  EXPECT_TRUE(d.EqualsText("abxyz"));
  EXPECT_TRUE(a.EqualsText("ab"));
  QyString e = QyString::ConcatText(a, nullptr);
  // Appending null changes nothing, so the result still shares the buffer of a.
  EXPECT_EQ(e.GetText(), a.GetText());
}

TEST(QyStringTest, FormatMeasuresThenWrites) {
  QyString s;
  EXPECT_EQ(s.Format("%s=%d", "key", 5), 5);
  EXPECT_TRUE(s.EqualsText("key=5"));
  EXPECT_EQ(s.GetLength(), 5u);
  // The capacity follows the measured size, not the output: 12 + 37 + 1 = 50 bytes take a 64-byte
  // block, which leaves 52. The length is still the 5 characters really written.
  EXPECT_EQ(s.GetCapacity(), 52u);  // measured 36, grown to 37

  QyString w;
  w.Format("%10.3s", "abcdef");
  EXPECT_TRUE(w.EqualsText("       abc"));
  EXPECT_EQ(w.GetCapacity(), 20u);  // measured 10, grown to 11
}

TEST(QyStringTest, FormatKeepsLargerBuffer) {
  QyString s;
  s.Reserve(300, false);
  // The fill makes a missing terminator visible, because an 'x' would then follow the '7'. The
  // capacity is 500 here, as 12 + 300 + 1 = 313 bytes take the 512-byte block.
  std::memset(s.GetBuffer(), 'x', 300);
  s.GetBuffer()[300] = '\0';
  const uint32_t capacity = s.GetCapacity();
  s.Format("%d", 7);
  EXPECT_TRUE(s.EqualsText("7"));
  EXPECT_EQ(s.GetLength(), 1u);
  EXPECT_EQ(s.GetCapacity(), capacity);
}

TEST(QyStringTest, FormatOutputsBeyondTheMeasureFit) {
  QyString big;
  big.Format("%f", 1e300);
  char reference[400];
  // The value has 301 digits before the point, and with the point and six decimals 308 characters,
  // so 400 bytes hold the reference. The C library supplies the digits to compare with.
  std::snprintf(reference, sizeof reference, "%f", 1e300);
  EXPECT_EQ(std::string(big.GetText()), reference);
  EXPECT_EQ(big.GetLength(), std::strlen(reference));

  QyString wide;
  // %hhd of an int beyond a char, on purpose: the library prints the promoted
  // argument converted to a char, which the measure must cover. Clang's format
  // check asks for a char argument here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
  wide.Format("%lld|%zu|%jd|%hhd", -9223372036854775807LL - 1, static_cast<size_t>(18446744073709551615ULL),
              static_cast<intmax_t>(-1), 300);
#pragma GCC diagnostic pop
  // The last number is 300 cut to 8 bits: 300 - 256 = 44. The lowest long long takes 20 characters
  // with its sign.
  EXPECT_TRUE(wide.EqualsText("-9223372036854775808|18446744073709551615|-1|44"));

  QyString longDouble;
  longDouble.Format("%Lf", 1e300L);
  EXPECT_GT(longDouble.GetLength(), 300u);

  QyString many;
  // The temporary strings live until the end of the full statement, so their c_str pointers stay
  // valid during the call. The output is 3 * 200 + 1 = 601 characters, beyond the largest stepped
  // block.
  many.Format("%s%s%s%s", std::string(200, 'a').c_str(), std::string(200, 'b').c_str(),
              std::string(200, 'c').c_str(), "d");
  EXPECT_EQ(many.GetLength(), 601u);
}

TEST(QyStringTest, FormatOddInputsDoNotOverflow) {
  QyString s;
  const char* volatile nullText = nullptr;  // hidden from the compiler's format checks
  const char* none = nullText;
  s.Format("[%s]", none);
  EXPECT_TRUE(s.EqualsText("[(null)]"));
  s.Format("%-20s|", none);
  // The C library's "(null)" is padded to 20 characters, and the bar makes 21.
  EXPECT_EQ(s.GetLength(), 21u);
  s.Format("%E %a", 1e300, 1.0);
  EXPECT_TRUE(s.EqualsText("1.000000E+300 0x1p+0"));
  s.Format("%d %E %s", 1, 2.0, std::string(400, 'z').c_str());  // stops measuring at 'E'
  // The terms are "1 " with 2 characters, "2.000000E+00" with 12, a space and the 400 letters, so
  // the buffer must hold the long text even though it comes after the 'E'.
  EXPECT_EQ(s.GetLength(), 2u + 12u + 1u + 400u);
  // The width comes from the argument list, so the size cannot be read from the format text alone.
  s.Format("%*d", 300, 1);
  EXPECT_EQ(s.GetLength(), 300u);
  // A negative width argument means left alignment in the positive width, here 5: the digit, four
  // spaces, then the bar.
  s.Format("%-*d|", -5, 1);
  EXPECT_TRUE(s.EqualsText("1    |"));
  s.Format("%.*f", 2, 3.14159);
  EXPECT_TRUE(s.EqualsText("3.14"));
  s.Format("%%%c%#x%p", 'z', 255u, static_cast<void*>(nullptr));
  // Only the start is compared, because the text printed for a null pointer depends on the C
  // library.
  EXPECT_EQ(std::string(s.GetText(), 5), "%z0xf");
  s.Format("%ld", -1234567890123L);
  EXPECT_TRUE(s.EqualsText("-1234567890123"));
  // A format ending in a lone '%': nothing past the terminator is read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
  s.Format("50%");
#pragma GCC diagnostic pop
  EXPECT_EQ(std::string(s.GetText(), 2), "50");
}

TEST(QyStringTest, Comparisons) {
  QyString abc("abc");
  EXPECT_EQ(abc.CompareNoCase(QyString("ABD")), -1);
  EXPECT_EQ(abc.CompareNoCase(QyString("ab")), 1);
  EXPECT_EQ(QyString("ab").CompareNoCase(abc), -1);
  EXPECT_EQ(abc.CompareNoCase(QyString("ABC")), 0);
  // '[' and '{' differ by 32 just as 'A' and 'a' do, but are no letters. Folding must leave them
  // alone, so 91 sorts before 123.
  EXPECT_EQ(QyString("A[").CompareNoCase(QyString("a{")), -1);
  // Bytes above 127 are negative as signed 8-bit values.
  EXPECT_EQ(QyString("\xE9").CompareNoCase(QyString("a")), -1);
  EXPECT_EQ(abc.Compare("abc"), 0);
  // Compare only tells equal from different, so a text that sorts later gives 1 as well, not a
  // negative value.
  EXPECT_EQ(abc.Compare("abd"), 1);
  EXPECT_EQ(abc.Compare(nullptr), 1);
  EXPECT_TRUE(abc.Equals(QyString("abc")));
  EXPECT_FALSE(abc.Equals(QyString("abcd")));
  EXPECT_TRUE(abc.EqualsText("abc"));
  EXPECT_FALSE(abc.EqualsText("abcd"));
  EXPECT_FALSE(abc.EqualsText("ab"));
}

TEST(QyStringTest, ContainsNoCase) {
  QyString s("Data/Scene.QPC");
  EXPECT_TRUE(s.ContainsNoCaseText("scene"));
  EXPECT_TRUE(s.ContainsNoCaseText(".qpc"));
  EXPECT_TRUE(s.ContainsNoCase(QyString("DATA/SCENE.QPC")));
  // The text matches up to its last character and then asks for one more, so the search must stop
  // at the end of the string.
  EXPECT_FALSE(s.ContainsNoCaseText("qpcx"));
  EXPECT_FALSE(s.ContainsNoCaseText(""));
  EXPECT_FALSE(s.ContainsNoCaseText(nullptr));
  EXPECT_FALSE(QyString().ContainsNoCaseText("a"));
}

TEST(QyStringTest, ToUpperAndToLowerFoldOnlyAsciiLetters) {
  // '[' directly follows 'Z' and '{' directly follows 'z', so a range check that is one too wide
  // would change them.
  QyString s("aZ_[{\xE9");
  s.ToUpper();
  EXPECT_TRUE(s.EqualsText("AZ_[{\xE9"));
  s.ToLower();
  EXPECT_TRUE(s.EqualsText("az_[{\xE9"));
  QyString none;
  none.ToUpper();
  EXPECT_FALSE(none.HasBuffer());
}

TEST(QyStringTest, GetTokenTable) {
  struct Case {
    const char* text;
    int index;
    const char* separators;
    bool keepEmpty;
    const char* expected;
  };
  // A leading separator never produces an empty token: ",a,,b" with keepEmpty has "a" at index 0,
  // an empty token at 1 and "b" at 2. An empty separator set leaves the whole text as token 0.
  const Case cases[] = {
      {"a,,b", 0, ",", false, "a"}, {"a,,b", 1, ",", false, "b"},
      {"a,,b", 2, ",", false, ""},  {"a,,b", 1, ",", true, ""},
      {"a,,b", 2, ",", true, "b"},  {",a,,b", 1, ",", true, ""},
      {",a,,b", 0, ",", true, "a"}, {"one two\tthree", 2, " \t", false, "three"},
      {"abc", -1, ",", false, ""},  {"", 0, ",", false, ""},
      {"abc", 0, "", false, "abc"}, {",,,", 0, ",", false, ""},
      {"a,", 1, ",", true, ""},
  };
  for (const Case& c : cases) {
    QyString token = QyString(c.text).GetToken(c.index, QyString(c.separators), c.keepEmpty);
    // GetText gives "" with or without a buffer, so an empty token and a missing one look alike
    // here.
    EXPECT_STREQ(token.GetText(), c.expected) << c.text << " #" << c.index << " keep " << c.keepEmpty;
  }
}

TEST(QyStringTest, ReplaceTable) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    bool caseSensitive;
    const char* expected;
  };
  // In "abAbab" the search for "AB" skips the lower-case 'a' at index 0 and matches "Ab" at index
  // 2 only when case is ignored. In "aaa" the scan runs from left to right and continues behind
  // each match, so the first two characters become "b" and the last one stays.
  const Case cases[] = {
      {"a-b-c", "-", "/", true, "a/b/c"},    {"abAbab", "AB", "x", false, "abxab"},
      {"abAbab", "AB", "x", true, "abAbab"}, {"abab", "ab", "", true, ""},
      {"aaa", "aa", "b", true, "ba"},        {"abc", "", "x", true, "abc"},
      {"abc", "abcd", "x", true, "abc"},     {"x", "x", "longer text", true, "longer text"},
  };
  for (const Case& c : cases) {
    QyString s(c.text);
    s.Replace(QyString(c.find), QyString(c.replacement), c.caseSensitive);
    EXPECT_STREQ(s.GetText(), c.expected) << c.text << " / " << c.find;
  }
}

TEST(QyStringTest, SplitAtFirstAndKeepAfterTable) {
  struct Case {
    const char* text;
    const char* separator;
    const char* rest;
    const char* left;
    const char* kept;
  };
  const Case cases[] = {
      {"Mgr::Node", "::", "Node", "Mgr", "Node"},
      {"Node", "::", "Node", "Node", "Node"},
      {"a.B.c", ".b.", "c", "a", "c"},  // first character exact, the rest ignoring case
      {"aXbxc", "xC", "", "aXb", ""},   // 'X' is no match: the first character is exact
      {"abc", "", "abc", "abc", "abc"},
      {"abc:", ":", "", "abc", ""},
  };
  for (const Case& c : cases) {
    QyString s(c.text);
    QyString rest = s.SplitAtFirst(QyString(c.separator));
    // KeepAfter needs a fresh string, because SplitAtFirst has already cut s.
    QyString kept(c.text);
    kept.KeepAfter(QyString(c.separator));
    EXPECT_STREQ(rest.GetText(), c.rest) << c.text;
    EXPECT_STREQ(s.GetText(), c.left) << c.text;
    // Comparing the text alone would miss a stale length, as EXPECT_STREQ stops at the terminator.
    EXPECT_EQ(s.GetLength(), std::strlen(c.left));
    EXPECT_STREQ(kept.GetText(), c.kept) << c.text;
  }
}

TEST(QyStringTest, ExtensionTable) {
  struct Case {
    const char* text;
    const char* extension;
    const char* without;
  };
  // Only the last dot counts, so "scene.tex.qpc" keeps ".tex". A name that begins with its only
  // dot is all extension and becomes empty.
  const Case cases[] = {{"data/scene.tex.qpc", ".qpc", "data/scene.tex"},
                        {"noext", "", "noext"},
                        {"trailing.", ".", "trailing"},
                        {".hidden", ".hidden", ""},
                        {"", "", ""}};
  for (const Case& c : cases) {
    QyString s(c.text);
    EXPECT_STREQ(s.GetExtension().GetText(), c.extension) << c.text;
    s.RemoveExtension();
    EXPECT_STREQ(s.GetText(), c.without) << c.text;
    EXPECT_EQ(s.GetLength(), std::strlen(c.without));
  }
}

TEST(QyStringTest, TextComparisonsFoldAsciiToLowerCase) {
  EXPECT_EQ(QyStrICmp("ABC", "abc"), 0);
  EXPECT_LT(QyStrICmp("a\\b", "a_b"), 0);
  // This order depends on folding to lower case: '_' is 95 and 'a' is 97, while an upper-case 'A'
  // would be 65 and sort first.
  EXPECT_LT(QyStrICmp("_", "a"), 0);     // '_' sorts before the letters
  // Here 'z' is 122 and the other byte 233. CompareNoCase takes bytes as signed and would order
  // these two the other way round.
  EXPECT_LT(QyStrICmp("Z", "\xE9"), 0);  // bytes compare unsigned
  EXPECT_GT(QyStrICmp("abc", "ab"), 0);
  EXPECT_EQ(QyStrNICmp("ABCx", "abcy", 3), 0);
  EXPECT_NE(QyStrNICmp("ABCx", "abcy", 4), 0);
  // The limit of 10 lies beyond both texts, so the comparison must end at the terminators.
  EXPECT_EQ(QyStrNICmp("ab", "AB", 10), 0);
  EXPECT_EQ(QyStrNCmp("abcx", "abcy", 3), 0);
  EXPECT_LT(QyStrNCmp("abcx", "abcy", 4), 0);
  EXPECT_NE(QyStrNCmp("A", "a", 1), 0);
}

TEST(QyStringTest, FormatMessageCutsAt511) {
  const std::string text(600, 'q');
  // The pointer leads into the thread's shared message buffer, so the result is checked before the
  // next call replaces it. Of the 512 bytes one is the terminator, which leaves 511 characters.
  const char* result = QyFormatMessage("%s", text.c_str());
  EXPECT_EQ(std::strlen(result), 511u);
  EXPECT_EQ(std::string(result), text.substr(0, 511));
  EXPECT_STREQ(QyFormatMessage("%d-%s", 3, "x"), "3-x");
}

}  // namespace
