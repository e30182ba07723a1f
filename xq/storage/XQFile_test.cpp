/*
 * Checks the path rules and the line reader of the base file class through an in-memory file.
 * Prefixes are process-wide and outlive a test, so the tests register different identifiers, and
 * the one that needs the untouched default runs in a new process.
 */
#include "xq/storage/XQFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(XQFileTest, ResolvesNamesAgainstPathPrefixes) {
  XQFile::SetDefaultPathPrefix("C:\\Game\\");
  XQFile::AddPathPrefix("data", "C:\\Game\\");
  XQFile::AddPathPrefix("logic", "D:/Logic/");
  EXPECT_STREQ(XQFile::GetPathPrefix("data"), "C:\\Game");
  EXPECT_EQ(XQFile::GetPathPrefix("DATA"), nullptr);
  // Compared with each other and not with fixed numbers, because tests run earlier may have
  // registered identifiers of their own.
  EXPECT_EQ(XQFile::GetPathPrefixIndex("logic"), XQFile::GetPathPrefixIndex("data") + 1);
  // The choice of separator looks at the first character of the whole name. In "data|\c.txt" that
  // is 'd', so one is added before "\c.txt" and two result; in "\x.txt" it is the separator
  // itself, so none is added. An empty name gives an empty path, not the prefix.
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"data|dir\\a.txt", "C:\\Game\\dir\\a.txt"},
      {"logic|b.txt", "D:/Logic\\b.txt"},
      {"data|\\c.txt", "C:\\Game\\\\c.txt"},  // a name with a bar always gets the separator
      {"\\x.txt", "C:\\Game\\x.txt"},
      {"/x.txt", "C:\\Game/x.txt"},
      {"y.txt", "C:\\Game\\y.txt"},
      {"c:\\x.txt", "c:\\x.txt"},
      {"", ""},
  };
  for (const Case& c : cases) {
    MemoryXQFile file({});
    file.SetPathAndName(c.name);
    EXPECT_STREQ(file.Resolve(), c.path) << c.name;
  }
}

TEST(XQFileTest, PrefixMisuseIsFatal) {
  ScopedThrowingFatalReporter reporter;
  XQFile::AddPathPrefix("once", "p");
  try {
    // The identifier alone decides: a second registration is refused even with a different path.
    XQFile::AddPathPrefix("once", "q");
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (GetPathPrefixIndex( prefixId ) < 0)");
  }
  MemoryXQFile file({});
  file.SetPathAndName("unknown|a.txt");
  try {
    // Storing an unknown identifier succeeds; it is looked up only on resolution, where the null
    // prefix trips the assertion.
    file.Resolve();
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (prefix)");
  }
  try {
    file.SetPathAndName(nullptr);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (pathAndName)");
  }
}

TEST(XQFileTest, ReadLineSplitsAtLineEndsAndCutsLongLines) {
  struct Case {
    std::string contents;
    std::uint32_t capacity;
    std::vector<std::string> lines;  // each line read, then 0 at the end
  } cases[] = {
      {"ab\r\ncd", 16, {"ab", "cd"}},
      {"", 16, {}},
      {"one\ntwo\n", 16, {"one", "two"}},
      {"abcdefg\nxy", 4, {"abc", "xy"}},  // the rest of a long line is dropped
      {"ab\r", 16, {"ab"}},
      {"x\n\ny", 16, {"x", "", "y"}},
  };
  for (const Case& c : cases) {
    MemoryXQFile file(Bytes(c.contents));
    // The extra '#' just past the capacity shows whether `ReadLine` writes beyond its limit. With
    // capacity 4, "abcdefg" stores "abc" and a terminator, and the other four characters are read
    // and dropped.
    std::vector<char> buffer(c.capacity + 1, '#');
    for (const std::string& line : c.lines) {
      EXPECT_EQ(file.ReadLine(buffer.data(), c.capacity), line.size()) << c.contents;
      EXPECT_EQ(std::string(buffer.data()), line) << c.contents;
      EXPECT_EQ(buffer[c.capacity], '#');
    }
    // An empty line also returns 0, as in "x\n\ny", so the end is confirmed through `IsAtEnd` as
    // well.
    EXPECT_EQ(file.ReadLine(buffer.data(), c.capacity), 0u) << c.contents;
    EXPECT_TRUE(file.IsAtEnd());
  }
}

TEST(XQFileTest, CarriageReturnMustBeFollowedByLineFeed) {
  ScopedThrowingFatalReporter reporter;
  // The byte after the carriage return is 'c', which trips the assertion; a file that ends right
  // after the return passes.
  MemoryXQFile file(Bytes("ab\rcd"));
  char buffer[8];
  try {
    file.ReadLine(buffer, sizeof buffer);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (singleChar == '\\n')");
  }
}

// Runs in a new process of its own, where nothing has set a prefix yet.
TEST(XQFileDeathTest, DefaultPrefixIsTheWorkingFolderUntilSet) {
  // This style runs the test program afresh for the child, so the static prefixes start unset; a
  // plain fork would inherit what earlier tests had registered.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MemoryXQFile file({});
        file.SetPathAndName("cmd.txt");
        std::exit(std::strcmp(file.Resolve(), ".\\cmd.txt") == 0 ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
