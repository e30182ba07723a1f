/*
 * Checks fatal error reports inside the test process by swapping the engine's fatal reporter for a
 * recording one. A report raised through XQFatalError or XQ_ASSERT reaches RecordingReporter,
 * which copies its arguments and the box text into g_report and then, as g_throw says, throws
 * RecordedFatal or returns. The fixture resets these shared globals before a test and puts the
 * earlier reporter back afterwards. Stack walks are also called directly on hand-made frame
 * records, and a death test without the fixture checks the real process exit.
 */
#include "xq/util/XQFatalError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/common/QyFatal.h"
#include "tests/support/BuildFacts.h"

namespace {

// What the reporter saw of the last report, box text included.
struct Report {
  std::string file;
  int line = 0;
  std::string message;
  std::string box;
  int count = 0;
};
Report g_report;
bool g_throw = true;
int g_clearRetryAfter = 0;
// Must not exceed the size of the box buffer in RecordingReporter, which is filled up to this
// capacity.
size_t g_boxCapacity = 16384;

struct RecordedFatal {};

// Everything is copied here because the message and the box text's source live on XQFatalError's
// stack and are gone once the throw unwinds it.
void RecordingReporter(const char* file, int line, const char* message) {
  g_report.file = file;
  g_report.line = line;
  g_report.message = message;
  static char box[16384];
  QyFatalBoxText(message, box, g_boxCapacity);
  g_report.box = box;
  ++g_report.count;
  // XQ_ASSERT reads the flag after the reporter returns, so clearing it here ends its loop; a
  // g_clearRetryAfter of 0 leaves the flag alone.
  if (g_clearRetryAfter && g_report.count >= g_clearRetryAfter) g_assertRetry = 0;
  if (g_throw) throw RecordedFatal{};
}

class XQFatalErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_report = Report{};
    g_throw = true;
    g_clearRetryAfter = 0;
    g_boxCapacity = 16384;
    m_previous = QySetFatalReporter(&RecordingReporter);
  }
  void TearDown() override {
    QySetFatalReporter(m_previous);
    // A flag left set would make a later XQ_ASSERT repeat without end.
    g_assertRetry = 0;
  }

 private:
  QyFatalReporter m_previous = nullptr;
};

// The part of the box text behind the trace.
std::string MessagePart(const std::string& box) {
  // The last trace line ends in a newline of its own, so three newlines may stand in a row; the
  // search then matches from the second, and the result starts exactly at the gap.
  size_t gap = box.find("\n\n    ");
  return gap == std::string::npos ? std::string() : box.substr(gap);
}

TEST_F(XQFatalErrorTest, ReportsMessageAndBuildsBoxTextWithTraceFromCaller) {
  // Without line information the trace shows bare addresses, and the file and line check below
  // could not hold.
  if (!BuildHasLineInformation()) GTEST_SKIP() << kNoLineInformation;
  int line = 0;
  try {
    // The call must stay on the very next line, or the expected line number is wrong.
    line = __LINE__ + 1;  // the call below
    XQFatalError("code/Thing.cpp", 42, "Object [%s] has %d parts", "door", 3);
    FAIL();
  } catch (const RecordedFatal&) {
  }
  EXPECT_EQ(g_report.file, "code/Thing.cpp");
  EXPECT_EQ(g_report.line, 42);
  EXPECT_EQ(g_report.message, "Object [door] has 3 parts");
  EXPECT_EQ(MessagePart(g_report.box),
            "\n\n    EXCEPTION IN 'code/Thing.cpp' AT 42:Object [door] has 3 parts\n");
  // The first trace line names this test at the line of the call.
  const std::string first = g_report.box.substr(0, g_report.box.find('\n'));
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(first.rfind("    ", 0), 0u) << first;
  EXPECT_NE(first.find("XQFatalError_test.cpp(" + std::to_string(line) + ")"), std::string::npos)
      << g_report.box;
}

TEST_F(XQFatalErrorTest, NullFileNameReadsNoFilenameSpecified) {
  EXPECT_THROW(XQFatalError(nullptr, 7, "gone"), RecordedFatal);
  EXPECT_EQ(g_report.file, "NO FILENAME SPECIFIED");
  EXPECT_EQ(MessagePart(g_report.box), "\n\n    EXCEPTION IN 'NO FILENAME SPECIFIED' AT 7:gone\n");
}

TEST_F(XQFatalErrorTest, LongMessageReachesDebugOutputWholeAndBoxCutAt1023) {
  const std::string text(2000, 'm');
  EXPECT_THROW(XQFatalError("f.cpp", 1, "%s", text.c_str()), RecordedFatal);
  EXPECT_EQ(g_report.message, text);
  const std::string heading = "EXCEPTION IN 'f.cpp' AT 1:";
  // The heading takes 26 characters, which leaves 1023 - 26 = 997 of the 2000 for the message.
  const std::string expected = heading + text.substr(0, 1023 - heading.size());
  EXPECT_EQ(MessagePart(g_report.box), "\n\n    " + expected + "\n");
}

TEST_F(XQFatalErrorTest, DebugOutputIsCutAt16383Characters) {
  const std::string text(20000, 'd');
  EXPECT_THROW(XQFatalError("f.cpp", 1, "%s", text.c_str()), RecordedFatal);
  EXPECT_EQ(g_report.message.size(), 16383u);
}

TEST_F(XQFatalErrorTest, AssertionReportsConditionTextAndGoesOnWhenReporterReturns) {
  // The reporter now returns, as it may with a debugger attached, so control comes back behind the
  // failed check.
  g_throw = false;
  int parts = 3;
  bool behind = false;
  XQ_ASSERT(parts < 2);
  behind = true;
  EXPECT_TRUE(behind);
  EXPECT_EQ(g_report.count, 1);
  EXPECT_EQ(g_report.message, "Assert failure: (parts < 2)");
  EXPECT_NE(g_report.file.find("XQFatalError_test.cpp"), std::string::npos);
  XQ_ASSERT(parts == 3);
  EXPECT_EQ(g_report.count, 1);
}

TEST_F(XQFatalErrorTest, AssertionRepeatsWhileRetryFlagIsSet) {
  g_throw = false;
  g_clearRetryAfter = 3;
  g_assertRetry = 1;
  // The condition fails on each of the first three passes; the third report clears the flag and
  // the loop ends.
  XQ_ASSERT(g_report.count > 100);
  EXPECT_EQ(g_report.count, 3);
}

TEST_F(XQFatalErrorTest, StackWalkOfUnreadableFrameWritesNothing) {
  char out[64] = "untouched";
  EXPECT_EQ(XQStackWalk(nullptr, out, sizeof out), 0u);
  // The walk terminates the output before it reads a frame, so the old text is gone even though
  // nothing was appended.
  EXPECT_STREQ(out, "");
  alignas(16) std::uintptr_t misaligned[4] = {};
  EXPECT_EQ(XQStackWalk(reinterpret_cast<char*>(misaligned) + 1, out, sizeof out), 0u);
}

TEST_F(XQFatalErrorTest, StackWalkShowsAddressWithoutLineInformationAndStopsAtBrokenChain) {
  // Two frame records on this stack: the first links to the second, whose
  // caller link points below it and so ends the walk. Both return addresses
  // lie in the lowest 64 KB, where no program or library is ever mapped.
  alignas(16) std::uintptr_t records[4] = {};
  records[0] = reinterpret_cast<std::uintptr_t>(&records[2]);
  records[1] = 0x1234;
  records[2] = reinterpret_cast<std::uintptr_t>(&records[0]);
  records[3] = 0xABCD;
  char out[256];
  const size_t length = XQStackWalk(records, out, sizeof out);
  // The second record still gets its line, because the walk compares the caller link after
  // appending.
  EXPECT_STREQ(out, "    ??? (0x0000000000001234)\n    ??? (0x000000000000ABCD)\n");
  EXPECT_EQ(length, std::string(out).size());
  // A capacity too small for the second line keeps the first whole.
  EXPECT_EQ(XQStackWalk(records, out, 40), 29u);
  // A line has 4 + 7 + 16 + 2 = 29 characters, so both with the terminator need 59 bytes, more
  // than the 40 given.
  EXPECT_STREQ(out, "    ??? (0x0000000000001234)\n");
}

TEST_F(XQFatalErrorTest, BoxTextKeepsMessagePartWhenTraceDoesNotFit) {
  // The message part takes 6 + 31 + 1 = 38 bytes, leaving 26 for the trace, too few for even its
  // first line.
  g_boxCapacity = 64;
  EXPECT_THROW(XQFatalError("f.cpp", 9, "short"), RecordedFatal);
  EXPECT_EQ(g_report.box, "\n\n    EXCEPTION IN 'f.cpp' AT 9:short\n");
  // Once the report is over, a reporter gets the message alone.
  char plain[16];
  QyFatalBoxText("plain", plain, sizeof plain);
  EXPECT_STREQ(plain, "plain");
}

TEST(XQFatalErrorDeathTest, EndsProcessWithStatus255) {
  // This style runs the test again in a fresh process rather than continuing from a bare fork,
  // which is unreliable when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(XQFatalError("fatal/Where.cpp", 12, "cannot go on %d", 5), ::testing::ExitedWithCode(255),
              "fatal/Where\\.cpp\\(12\\): cannot go on 5");
}

}  // namespace
