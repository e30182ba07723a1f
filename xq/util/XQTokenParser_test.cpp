/*
 * Runs the parser over short literal texts and compares tokens, line numbers, error texts and the
 * place where the stream is left. `TextParser` bundles text, stream and parser for most cases;
 * tests of the stream position build their own, since the parser must be destroyed before the
 * position is read. `CountingStream` covers the path for streams that are not memory streams.
 * Fatal errors are caught as text, except in one test that installs a reporter which returns.
 */
#include "xq/util/XQTokenParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQStreamMemory.h"

namespace {

// A parser over a text held for the parser's lifetime.
class TextParser {
 public:
  explicit TextParser(std::string text)
      : m_text(std::move(text)),
        m_stream(m_text.empty() ? "" : m_text.data(), static_cast<std::uint32_t>(m_text.size())) {
    m_parser.SetStream(&m_stream);
  }
  XQTokenParser& Parser() { return m_parser; }
  XQStreamMemory& Stream() { return m_stream; }

  // The empty token can serve as the end mark because a token read from the source holds at least
  // one character.
  std::vector<std::string> AllTokens() {
    std::vector<std::string> tokens;
    for (;;) {
      std::string token = m_parser.GetToken(true);
      if (token.empty()) return tokens;
      tokens.push_back(token);
    }
  }

 private:
  // The order matters: the stream is built on the text's bytes, and the parser, destroyed first,
  // may still seek the stream.
  std::string m_text;
  XQStreamMemory m_stream;
  XQTokenParser m_parser;
};

std::string ParserFatalText(const std::function<void()>& action) {
  return QyFatalTextOf(action, "(no fatal error)");
}

struct TokenCase {
  const char* text;
  std::vector<std::string> tokens;
};

TEST(XQTokenParserTest, CutsTextIntoTokens) {
  // Some cases pin down where a token stops: "0x1Fg" breaks at the first character that is not a
  // hexadecimal digit, "12.5" is three tokens as there are no fractions, and a leading underscore
  // stands alone.
  const TokenCase cases[] = {
      {"a_b1+=2", {"a_b1", "+=", "2"}},
      {"x--y", {"x", "--", "y"}},
      {"0x1Fg", {"0x1F", "g"}},
      {"12.5", {"12", ".", "5"}},
      {"007 0y", {"007", "0", "y"}},
      {"!= != ! *= * >= > <= < :- : ++ + -= -",
       {"!=", "!=", "!", "*=", "*", ">=", ">", "<=", "<", ":-", ":", "++", "+", "-=", "-"}},
      {"&& & == = || | /$ / $", {"&&", "&", "==", "=", "||", "|", "/$", "/", "$"}},
      {"{\\name}[1],\"#();_", {"{", "\\", "name", "}", "[", "1", "]", ",", "\"", "#", "(", ")", ";", "_"}},
      {"\xE9t\x01", {"\xE9", "t", "\x01"}},
      {"/* one */ name // to the end\r\nsecond", {"name", "second"}},
      {"/**/a/* x *//* y */b", {"a", "b"}},
      {"$$ skipped too\nkept", {"kept"}},
      {"a// at the end", {"a"}},
      {"a/*/ b */c", {"a", "c"}},
  };
  for (const TokenCase& c : cases) {
    TextParser parser(c.text);
    EXPECT_EQ(parser.AllTokens(), c.tokens) << c.text;
  }
}

TEST(XQTokenParserTest, ZeroByteEndsTheSource) {
  // The length is given because a plain literal would end at the zero byte.
  const std::string text("ab\0cd ef", 8);
  TextParser parser(text);
  EXPECT_EQ(parser.AllTokens(), std::vector<std::string>{"ab"});
  EXPECT_STREQ(parser.Parser().GetToken(true), "");
}

TEST(XQTokenParserTest, LeavesTheStreamOneCharacterBeyondTheLastToken) {
  // The 10000 spaces make the text longer than one 4096-byte block, so the second parser has to
  // refill on its way to "end".
  const std::string text = "abc} xyz" + std::string(10000, ' ') + "end";
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  {
    // The inner scope ends the parser, and its destructor is what moves the stream back.
    XQTokenParser parser;
    parser.SetStream(&stream);
    EXPECT_STREQ(parser.GetToken(false), "abc");
  }
  EXPECT_EQ(stream.GetPos(), 4u);  // the '}' was looked at
  {
    XQTokenParser parser;
    parser.SetStream(&stream);
    // The first parser used up the '}', so this one starts at the space behind it.
    EXPECT_STREQ(parser.GetToken(false), "xyz");
    EXPECT_STREQ(parser.GetToken(false), "end");
  }
  EXPECT_EQ(stream.GetPos(), text.size());

  // A zero byte ends the source: the stream stands just behind it.
  const std::string zero("ab\0cd", 5);
  XQStreamMemory zeroStream(zero.data(), 5);
  {
    XQTokenParser parser;
    parser.SetStream(&zeroStream);
    EXPECT_STREQ(parser.GetToken(false), "ab");
    EXPECT_STREQ(parser.GetToken(true), "");
  }
  // All 5 bytes were read as one block and 3 were used, the zero among them, so 2 are given back.
  EXPECT_EQ(zeroStream.GetPos(), 3u);
}

// A stream that is not a memory stream is read one byte per call.
class CountingStream : public XQStream {
 public:
  explicit CountingStream(std::string text) : m_text(std::move(text)) {}
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::uint32_t Read(void* data, std::uint32_t count) override {
    ++m_calls;
    // Limits the count to what is left, so at the end it returns 0, which the parser takes as the
    // end of the source.
    const std::uint32_t n =
        std::min<std::uint32_t>(count, static_cast<std::uint32_t>(m_text.size() - m_position));
    std::memcpy(data, m_text.data() + m_position, n);
    m_position += n;
    return n;
  }
  std::size_t m_position = 0;
  int m_calls = 0;

 private:
  std::string m_text;
};

TEST(XQTokenParserTest, OtherStreamsAreReadByteByByte) {
  CountingStream stream("abc} xyz");
  XQTokenParser parser;
  parser.SetStream(&stream);
  EXPECT_STREQ(parser.GetToken(false), "abc");
  EXPECT_EQ(stream.m_position, 4u);
  // One call each for 'a', 'b', 'c' and '}'. The 'b' is looked at, pushed back and taken again
  // without another call.
  EXPECT_EQ(stream.m_calls, 4);
}

TEST(XQTokenParserTest, EndOfSourceIsEmptyOrAnError) {
  TextParser parser("  \r\n ");
  EXPECT_STREQ(parser.Parser().GetToken(true), "");
  // The call before already reached the end, so this also shows that asking again is an error when
  // the end is not allowed.
  EXPECT_EQ(ParserFatalText([&] { parser.Parser().GetToken(false); }), "Line 2: Unexpected end of source");
}

TEST(XQTokenParserTest, UnclosedCommentIsAnError) {
  TextParser parser("\n/* never closed *");
  // Allowing the end does not excuse an open comment. The last '*' must not count as half of a
  // closing mark.
  EXPECT_EQ(ParserFatalText([&] { parser.Parser().GetToken(true); }),
            "Line 2: Unexpected end of source inside comment");
}

TEST(XQTokenParserTest, OverlongTokenIsAnError) {
  TextParser fits(std::string(2048, 'a'));
  EXPECT_EQ(std::string(fits.Parser().GetToken(false)).size(), 2048u);
  // One character over the limit. Digits are used here and letters above, so both reading loops
  // meet the limit.
  TextParser tooLong(std::string(2049, '7'));
  EXPECT_EQ(ParserFatalText([&] { tooLong.Parser().GetToken(false); }),
            "Token length exceeds token parser buffer 2048");
}

TEST(XQTokenParserTest, OverlongTokenIsCutWhenTheReporterReturns) {
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  TextParser parser(std::string(5000, 'b') + " next");
  // The first 2048 characters are kept and the other 2952 are read and dropped; otherwise they
  // would come back as the next token.
  EXPECT_EQ(std::string(parser.Parser().GetToken(false)), std::string(2048, 'b'));
  EXPECT_STREQ(parser.Parser().GetToken(false), "next");
  // Puts the former reporter back for the tests that follow.
  QySetFatalReporter(previous);
}

TEST(XQTokenParserTest, ManyCommentLinesNeedNoStack) {
  std::string text;
  // Each line makes `ReadToken` return false once, so `GetToken` loops 200000 times before it gets
  // "last".
  for (int i = 0; i < 200000; ++i) text += "//\n";
  text += "last";
  TextParser parser(text);
  EXPECT_STREQ(parser.Parser().GetToken(false), "last");
}

TEST(XQTokenParserTest, PeekAndExpectLeaveTheTokenPending) {
  TextParser parser("alpha beta gamma");
  XQTokenParser& p = parser.Parser();
  EXPECT_TRUE(p.PeekTokenIs("alpha"));
  EXPECT_STREQ(p.GetToken(false), "alpha");
  // The comparison is exact in case, and the refused "beta" must still be there for the calls
  // below.
  EXPECT_FALSE(p.ExpectToken("Beta"));
  EXPECT_STREQ(p.PeekToken(), "beta");
  EXPECT_TRUE(p.ExpectToken("beta"));
  EXPECT_FALSE(p.PeekTokenIs("delta"));
  EXPECT_STREQ(p.GetToken(false), "gamma");
}

TEST(XQTokenParserTest, LinesCountLineFeedsOnly) {
  TextParser feeds("a\nb\n\nc");
  feeds.Parser().GetToken(false);
  // The parser has already looked at the line feed behind "a" and pushed it back, which must not
  // change the line.
  EXPECT_EQ(feeds.Parser().GetTokenLine(), 1);
  feeds.Parser().GetToken(false);
  EXPECT_EQ(feeds.Parser().GetTokenLine(), 2);
  feeds.Parser().GetToken(false);
  EXPECT_EQ(feeds.Parser().GetTokenLine(), 4);

  TextParser returns("a\rb\rc\r");
  returns.AllTokens();
  // The three carriage returns separated the tokens but left the count at 1.
  EXPECT_EQ(ParserFatalText([&] { returns.Parser().GetToken(false); }), "Line 1: Unexpected end of source");
}

TEST(XQTokenParserTest, ReadUntilTakesRawCharacters) {
  TextParser quoted("\"   ab c\" rest");
  XQTokenParser& p = quoted.Parser();
  EXPECT_STREQ(p.GetToken(false), "\"");
  // The leading spaces belong to the text, and the quote that stopped it is still to be read as a
  // token.
  EXPECT_STREQ(p.ReadUntil('"'), "   ab c");
  EXPECT_STREQ(p.GetToken(false), "\"");
  EXPECT_STREQ(p.GetToken(false), "rest");

  TextParser lineEnd("\"open /* not a comment\r\n\r\nnext");
  XQTokenParser& q = lineEnd.Parser();
  EXPECT_STREQ(q.GetToken(false), "\"");
  EXPECT_STREQ(q.ReadUntil('"'), "open /* not a comment");
  EXPECT_STREQ(q.GetToken(false), "next");
  // Both line ends were consumed by `ReadUntil`, and their two line feeds bring the count from 1
  // to 3.
  EXPECT_EQ(q.GetTokenLine(), 3);

  TextParser empty("\"\"");
  EXPECT_STREQ(empty.Parser().GetToken(false), "\"");
  EXPECT_STREQ(empty.Parser().ReadUntil('"'), "");
  EXPECT_STREQ(empty.Parser().GetToken(false), "\"");
}

TEST(XQTokenParserTest, ErrorPrefixesTheLineAndKeepsPerCentSigns) {
  TextParser parser("\n\nx");
  parser.Parser().GetToken(false);
  EXPECT_EQ(ParserFatalText([&] { parser.Parser().Error("bad '%s%d'"); }), "Line 3: bad '%s%d'");
  const std::string longMessage(400, 'm');
  const std::string text = ParserFatalText([&] { parser.Parser().Error(longMessage.c_str()); });
  EXPECT_EQ(text.size(), 256u);
  EXPECT_EQ(text.substr(0, 9), "Line 3: m");
}

TEST(XQTokenParserTest, NoSourceIsAnError) {
  XQTokenParser parser;
  // The missing source is reported at the first character, before `endAllowed` has any effect.
  EXPECT_EQ(ParserFatalText([&] { parser.GetToken(true); }),
            "XQTokenParser::Getch() called but no source set.");
}

}  // namespace
