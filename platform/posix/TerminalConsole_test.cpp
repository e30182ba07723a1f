/*
 * Lets the console write into a pipe and compares the bytes that arrive at the other end. The
 * colour switch is a constructor argument, so a pipe can play the terminal. Each console lives in
 * an inner block, because its reset sequence goes out on destruction and must be there before
 * Drain closes the write end.
 */
#include "platform/posix/TerminalConsole.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

// What a console wrote into a pipe, read after the console is gone.
class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    if (fds_[1] >= 0) ::close(fds_[1]);
    ::close(fds_[0]);
  }

  std::string Drain() {
    ::close(fds_[1]);
    // With the write end closed, read returns 0 after the last byte instead of blocking; -1 keeps
    // TearDown from closing it twice.
    fds_[1] = -1;
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }

  int fds_[2] = {-1, -1};
};

TEST_F(TerminalConsoleTest, TerminalGetsColourSequencesAndItsColoursBack) {
  {
    TerminalConsole console(fds_[1], true);
    ASSERT_TRUE(console.Open());
    EXPECT_TRUE(console.Write("grey"));
    console.SetColours(12, 1);  // bright blue on red
    EXPECT_TRUE(console.Write(std::string_view("ab\0c", 4)));
    console.SetColours(15, 8);
  }
  // The length 37 is given because the text holds a zero byte, which would otherwise end it.
  EXPECT_EQ(Drain(), std::string("\x1b[37;40mgrey\x1b[94;41mab\0c\x1b[97;100m\x1b[0m", 37));
}

TEST_F(TerminalConsoleTest, PlainOutputHasNoSequences) {
  {
    TerminalConsole console(fds_[1], false);
    ASSERT_TRUE(console.Open());
    console.SetColours(9, 2);
    EXPECT_TRUE(console.Write("plain\n"));
  }
  EXPECT_EQ(Drain(), "plain\n");
  TerminalConsole closed(kInvalidFileHandle, true);
  EXPECT_FALSE(closed.Open());
  EXPECT_FALSE(closed.Write("x"));
}

}  // namespace
}  // namespace platform
