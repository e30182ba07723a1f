/*
 * Replaces the reporter with a throwing one to inspect messages as exceptions; the default
 * reporter, which ends the process, runs in death tests instead.
 */
#include "engine/common/QyFatal.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

TEST(QyFatalTest, AssertionReportsConditionTextThroughReporter) {
  ScopedThrowingFatalReporter reporter;
  int count = 3;
  try {
    QY_ASSERT(count < 2);
    // Reached only if the reporter returned, because a throw leaves the block first.
    FAIL() << "assertion did not report";
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (count < 2)");
    EXPECT_NE(e.File().find("QyFatal_test.cpp"), std::string::npos);
  }
}

TEST(QyFatalTest, NullFileNameIsReplacedAndLongMessageIsCut) {
  ScopedThrowingFatalReporter reporter;
  std::string longText(2000, 'x');
  try {
    QyReportFatalF(nullptr, 7, "%s", longText.c_str());
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_EQ(e.File(), "NO FILENAME SPECIFIED");
    // The 1,024-byte buffer keeps one byte for the terminator.
    EXPECT_EQ(std::string(e.what()).size(), 1023u);
  }
}

TEST(QyFatalTest, ScopedReporterRestoresPrevious) {
  QyFatalReporter before = QyGetFatalReporter();
  {
    ScopedThrowingFatalReporter reporter;
    EXPECT_NE(QyGetFatalReporter(), before);
  }
  EXPECT_EQ(QyGetFatalReporter(), before);
}

TEST(QyFatalDeathTest, DefaultReporterWritesTheReportAndEndsWithStatus255) {
  // No platform: the report goes to the standard error stream.
  EXPECT_EXIT(QyDefaultFatalReporter("game.cpp", 42, "broken"), testing::ExitedWithCode(255),
              "game\\.cpp\\(42\\): broken");
  // Called directly, so the default reporter's own handling of null file and message is tested,
  // not that of QyReportFatal.
  EXPECT_EXIT(QyDefaultFatalReporter(nullptr, 1, nullptr), testing::ExitedWithCode(255),
              "NO FILENAME SPECIFIED\\(1\\): ");
}
