/*
 * Checks the numbered-text table by building small UTF-16 files in memory, loading them through an
 * XQStreamFile and comparing what Find then returns. Fatal errors are observed in two ways: a
 * reporter that throws, so the load stops at the first bad entry and its message can be compared,
 * and one that records and returns, so the load runs on to the end. A separate file double
 * declares more bytes than it delivers, for short reads and huge sizes.
 */
#include "xq/util/XQUnicodeTextArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/common/QyFatal.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQStreamFile.h"

namespace {

// The expected messages below spell this path out literally, so changing it means changing them
// too.
constexpr const char* kPath = "text|global.txt";

// Loads `bytes` as the file kPath.
bool LoadBytes(XQUnicodeTextArray& table, std::vector<unsigned char> bytes) {
  MemoryXQFile file(std::move(bytes));
  // The path has to be set before the load, because fatal messages begin with it. File and stream
  // both end with this function, so later lookups rely on text the table holds itself.
  file.SetPathAndName(kPath);
  XQStreamFile stream(&file);
  return table.Load(stream);
}

// The fatal message of loading `body`, or "" when it loads.
std::string LoadError(std::u16string_view body) {
  ScopedThrowingFatalReporter reporter;
  XQUnicodeTextArray table;
  try {
    // A load that returned false without a fatal report would also end in the empty string, so it
    // is flagged here.
    EXPECT_TRUE(LoadBytes(table, NumberedTextFile(body)));
  } catch (const QyFatalException& e) {
    return e.what();
  }
  return "";
}

std::u16string TextOf(const XQUnicodeTextArray& table, std::int32_t number) {
  const char16_t* text = table.Find(number);
  return text ? std::u16string(text) : u"<none>";
}

TEST(XQUnicodeTextArrayTest, ReadsNumberedLinesWithEscapes) {
  XQUnicodeTextArray table;
  // The body mixes CRLF, lone LF and lone CR as line ends. The tabs around 8 belong to the number
  // field and do not reach the text.
  ASSERT_TRUE(LoadBytes(table, NumberedTextFile(u"12 Hello\\nWorld\r\n"
                                                u"13  Hi\r\n"
                                                u"\r\n\n"
                                                u"-4 back\\\\slash and\\ttab\n"
                                                u"+7 plus\r"
                                                u"\t8\t caf\u00e9 \U0001F600\r\n"
                                                u"2147483647 top\n"
                                                u"-2147483648 bottom\n"
                                                u"9 \n"
                                                u"10 last without line end")));
  struct Case {
    std::int32_t number;
    std::u16string text;
  } cases[] = {
      {12, u"Hello\nWorld"},
      {13, u" Hi"},  // only the first space separates
      {-4, u"back\\slash and\ttab"},
      {7, u"plus"},
      {8, u"caf\u00e9 \U0001F600"},
      {INT32_MAX, u"top"},
      {INT32_MIN, u"bottom"},
      {9, u""},
      {10, u"last without line end"},
      {11, u"<none>"},
      {5, u"<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(table, c.number), c.text) << c.number;
}

TEST(XQUnicodeTextArrayTest, MalformedEntriesAreFatalWithFileAndLine) {
  struct Case {
    std::u16string body;
    std::string message;
  } cases[] = {
      {u"1 a\r\n\r\n2b\r\n", "text|global.txt, line 3: missing space."},
      {u"1 a\r\r2\r\n", "text|global.txt, line 3: missing space."},
      {u"1 a\n22", "text|global.txt, line 2: missing space."},
      {u"\r\n1 a", "text|global.txt, line 1: missing space."},
      {u"1x a", "text|global.txt, line 1: bad number \"1x\"."},
      {u"1 a\n a", "text|global.txt, line 2: bad number \"\"."},
      {u"- a", "text|global.txt, line 1: bad number \"-\"."},
      {u"2147483648 a", "text|global.txt, line 1: bad number \"2147483648\"."},
      {u"-2147483649 a", "text|global.txt, line 1: bad number \"-2147483649\"."},
      {u"99999999999999999999 a", "text|global.txt, line 1: bad number \"99999999999999999999\"."},
      {u"\u00e9 a", "text|global.txt, line 1: bad number \"\xC3\xA9\"."},
      {u"5 a\n6 b\n5 c", "text|global.txt, line 3: duplicate number 5."},
      {u"5 a\n+5 c", "text|global.txt, line 2: duplicate number 5."},
      {u"1 a\\qb", "text|global.txt, line 1: bad escape \"\\q\".\n"},
      {u"1 ab\\\r\n2 c", "text|global.txt, line 1: invalid '\\' at end of line.\n"},
      {u"1 ok\n2 ab\\", "text|global.txt, line 2: invalid '\\' at end of line.\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadError(c.body), c.message) << std::string(c.body.begin(), c.body.end());
}

TEST(XQUnicodeTextArrayTest, RefusesFilesWithoutMarkOrEvenSizeAndLeavesTheTableEmpty) {
  std::vector<unsigned char> odd = NumberedTextFile(u"1 a\n");
  // One extra byte makes the size odd while the mark stays intact, so only the size can cause the
  // refusal.
  odd.push_back(0);
  std::vector<unsigned char> swapped = NumberedTextFile(u"1 a\n");
  std::swap(swapped[0], swapped[1]);
  const std::vector<unsigned char> refused[] = {
      NumberedTextFile(u"1 a\n", false),  // no byte-order mark
      swapped,                            // big-endian mark
      odd,
      {},
  };
  for (const auto& bytes : refused) {
    XQUnicodeTextArray table;
    // Loading a good file first shows that a refused load also drops the earlier texts.
    ASSERT_TRUE(LoadBytes(table, NumberedTextFile(u"1 loaded\n")));
    const char16_t* missing = table.GetMissingText(3);
    EXPECT_NE(missing, nullptr);
    EXPECT_FALSE(LoadBytes(table, bytes));
    EXPECT_EQ(table.Find(1), nullptr);
  }
  // A mark alone is an empty table.
  XQUnicodeTextArray table;
  EXPECT_TRUE(LoadBytes(table, NumberedTextFile(u"")));
}

// A file that promises more bytes than it gives (two unless told).
class ShortXQFile : public XQFile {
 public:
  // A declared size of 0 selects the default: 10 bytes held are declared as 12. The surplus of two
  // keeps an even size even, so the refusal comes from the short read.
  explicit ShortXQFile(std::vector<unsigned char> bytes, std::uint32_t declaredSize = 0)
      : m_bytes(std::move(bytes)),
        m_declaredSize(declaredSize != 0 ? declaredSize : static_cast<std::uint32_t>(m_bytes.size() + 2)) {}
  bool Exists() override { return true; }
  bool Open(std::uint32_t) override { return true; }
  void Close() override {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    // Hands out at most what is left: with 10 bytes held and position 8, a request for 4 copies 2,
    // and the next one returns 0.
    const auto copied = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_bytes.size() - m_position));
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), copied,
                static_cast<unsigned char*>(buffer));
    m_position += copied;
    return copied;
  }
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::int32_t Seek(std::int32_t, std::uint32_t) override { return -1; }
  std::uint32_t GetPos() override { return static_cast<std::uint32_t>(m_position); }
  std::uint32_t GetSize() override { return m_declaredSize; }

 private:
  // Must stay declared before m_declaredSize, whose initialiser reads the size of this vector
  // after the bytes have been moved in.
  std::vector<unsigned char> m_bytes;
  std::uint32_t m_declaredSize;
  std::size_t m_position = 0;
};

TEST(XQUnicodeTextArrayTest, RefusesAShortRead) {
  ShortXQFile file(NumberedTextFile(u"1 a\n"));
  file.SetPathAndName(kPath);
  XQStreamFile stream(&file);
  XQUnicodeTextArray table;
  EXPECT_FALSE(table.Load(stream));
  EXPECT_EQ(table.Find(1), nullptr);
}

TEST(XQUnicodeTextArrayTest, AHugeDeclaredSizeIsRefusedWithoutTakingItsMemory) {
  // The first size is odd; the other two are even, so they get past a check for odd sizes.
  // 0x80000000 no longer fits a signed 32-bit value, and 0x7FFFFFFE is the largest even one that
  // does.
  for (const std::uint32_t declared : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFEu}) {
    ShortXQFile file(NumberedTextFile(u"1 a\n"), declared);
    file.SetPathAndName(kPath);
    XQStreamFile stream(&file);
    XQUnicodeTextArray table;
    PeakMemoryScope memory;
    EXPECT_FALSE(table.Load(stream)) << declared;
    EXPECT_EQ(table.Find(1), nullptr) << declared;
    if (memory.Usable()) {
      // The limit is 64 MiB, far below even the smallest declared size of nearly 2 GiB.
      EXPECT_LT(memory.GrowthBytes(), 64u << 20) << declared;
    }
  }
}

TEST(XQUnicodeTextArrayTest, AZeroUnitEndsTheData) {
  XQUnicodeTextArray table;
  // The explicit length 7 covers "1 a\n2 b". The zero is appended as a single unit, because a
  // literal read as a zero-terminated string would stop there.
  ASSERT_TRUE(LoadBytes(table, NumberedTextFile(std::u16string(u"1 a\n2 b", 7) + u'\0' + u"c\n3 d\n")));
  EXPECT_EQ(TextOf(table, 1), u"a");
  EXPECT_EQ(TextOf(table, 2), u"b");
  EXPECT_EQ(table.Find(3), nullptr);
}

TEST(XQUnicodeTextArrayTest, MissingTextsAreOneEmptyEntryPerNumber) {
  XQUnicodeTextArray table;
  ASSERT_TRUE(LoadBytes(table, NumberedTextFile(u"4 four\n")));
  EXPECT_EQ(table.Find(5), nullptr);
  const char16_t* missing = table.GetMissingText(5);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing[0], u'\0');
  EXPECT_EQ(table.GetMissingText(5), missing);
  // Asking for 6 adds an entry between two requests for 5, so the next line shows that growth does
  // not move existing texts.
  EXPECT_NE(table.GetMissingText(6), missing);
  EXPECT_EQ(table.GetMissingText(5), missing);
  EXPECT_EQ(table.Find(5), nullptr);  // a missing text is not a loaded one

  table.Clear();
  EXPECT_EQ(table.Find(4), nullptr);
}

// With a reporter that returns (as with a debugger attached) the load goes
// on: the bad entries are skipped, a bad escape dropped, a duplicate replaces.
std::vector<std::string>* g_reports = nullptr;
// The signature has no place for a target, so the list is reached through g_reports, which must be
// set before this reporter is installed.
void RecordReport(const char* /*file*/, int /*line*/, const char* message) {
  g_reports->push_back(message);
}

TEST(XQUnicodeTextArrayTest, GoesOnBehindAReportThatReturns) {
  std::vector<std::string> reports;
  g_reports = &reports;
  const QyFatalReporter previous = QySetFatalReporter(&RecordReport);
  XQUnicodeTextArray table;
  // The result is kept and checked only after the old reporter is back, since a failing ASSERT
  // here would return early and leave RecordReport installed.
  const bool loaded = LoadBytes(table, NumberedTextFile(u"1 one\n"
                                                        u"2two\n"
                                                        u"x3 three\n"
                                                        u"4 f\\our\\\n"
                                                        u"1 uno\n"
                                                        u"5 five"));
  // Restored before g_reports is reset, so no report can reach a null list.
  QySetFatalReporter(previous);
  g_reports = nullptr;
  EXPECT_TRUE(loaded);
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "text|global.txt, line 2: missing space.",
                         "text|global.txt, line 3: bad number \"x3\".",
                         "text|global.txt, line 4: bad escape \"\\o\".\n",
                         "text|global.txt, line 4: invalid '\\' at end of line.\n",
                         "text|global.txt, line 5: duplicate number 1.",
                     }));
  EXPECT_EQ(TextOf(table, 1), u"uno");
  EXPECT_EQ(TextOf(table, 2), u"<none>");
  EXPECT_EQ(TextOf(table, 4), u"fur");
  EXPECT_EQ(TextOf(table, 5), u"five");
}

}  // namespace
