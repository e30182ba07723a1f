/*
 * Checks which log path is chosen and where written text ends up, using real files in a temporary
 * folder. Each test gets its own folder name from the fixture, which removes the folder before and
 * after the test, and stderr is captured around the writes to see what reaches the terminal.
 */
#include "platform/shared/LogDebugOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace platform;

namespace {

class LogDebugOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("log_debug_output_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended early under the same process id may have left. The folder is
    // not created here; tests that need it make it.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::string Read(const std::filesystem::path& path) {
    // Binary mode keeps line ends as written, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(LogDebugOutputTest, LogPathPrefersAnAbsoluteStateHome) {
  // Only a leading slash makes the state home count, so "relative" and "" fall back to the home
  // folder just as null does.
  const struct {
    const char* stateHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/s", "/h", "/s/calvorn/calvorn.log"},
      {"relative", "/h", "/h/.local/state/calvorn/calvorn.log"},
      {"", "/h", "/h/.local/state/calvorn/calvorn.log"},
      {nullptr, "/h", "/h/.local/state/calvorn/calvorn.log"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogDebugOutput::LogPath(c.stateHome, c.home), c.expected) << (c.stateHome ? c.stateHome : "-");
  }
}

TEST_F(LogDebugOutputTest, LogStartsAfreshAndKeepsTheTextOffTheTerminal) {
  const std::filesystem::path path = folder_ / "state" / "calvorn" / "calvorn.log";
  {
    // The inner scope closes this log before the second object opens the same path, which then has
    // old text to discard.
    LogDebugOutput first;
    ASSERT_TRUE(first.OpenLog(path.string()));  // the folders are made
    first.Write("from the last run\n");
  }
  LogDebugOutput output;
  ASSERT_TRUE(output.OpenLog(path.string()));
  EXPECT_FALSE(output.ReachesStderr());
  ::testing::internal::CaptureStderr();
  // Written while the console copy is off, so "one" is found only in the file, while "two" below
  // reaches both.
  output.Write("one\n");
  output.SetToConsole(true);
  output.Write("two\n");
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(output.ReachesStderr());
  EXPECT_EQ(terminal, "two\n");
  EXPECT_EQ(Read(path), "one\ntwo\n");
}

TEST_F(LogDebugOutputTest, WithoutALogTheTextStaysOnTheTerminal) {
  LogDebugOutput output;
  std::filesystem::create_directories(folder_);
  // A plain file stands where the first path needs a folder.
  std::ofstream(folder_ / "file") << "x";
  // A folder that cannot be made, and a path that is no absolute one.
  EXPECT_FALSE(output.OpenLog((folder_ / "file" / "calvorn.log").string()));
  EXPECT_FALSE(output.OpenLog("calvorn.log"));
  EXPECT_FALSE(output.OpenLog(""));
  ::testing::internal::CaptureStderr();
  output.Write("kept\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kept\n");
  EXPECT_TRUE(output.ReachesStderr());
}

}  // namespace
