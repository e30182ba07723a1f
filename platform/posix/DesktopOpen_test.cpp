#include "platform/posix/DesktopOpen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

// A stand-in opener that writes its argument count and arguments to a file.
std::string MakeOpener(const TempDirectory& dir) {
  std::string path = dir.File("opener");
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << dir.File("arguments") << "\"\n";
  chmod(path.c_str(), 0700);
  return path;
}

std::string OpenWith(const std::string& opener, const char* path, const TempDirectory& dir) {
  pid_t child = 0;
  if (!DesktopOpen::OpenFile(path, opener.c_str(), &child)) return "<not started>";
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(dir.File("arguments"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopOpenTest, PassesThePathAsOneArgumentWithoutAShell) {
  TempDirectory dir;
  const std::string opener = MakeOpener(dir);
  const std::string marker = dir.File("marker");
  // Blanks, quotes and shell syntax in a folder name stay plain characters.
  const std::string hostile =
      "/home/a b/it's \"x\" $(touch " + marker + "); `touch " + marker + "` | & > <.txt";
  EXPECT_EQ(OpenWith(opener, hostile.c_str(), dir), "1\n" + hostile + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  // A web address with a query stays one argument.
  const std::string address = "https://example.org/a b?x=1&y=$(touch " + marker + ");z";
  EXPECT_EQ(OpenWith(opener, address.c_str(), dir), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  // A path that could read as an option is made explicit.
  EXPECT_EQ(OpenWith(opener, "-report.txt", dir), "1\n./-report.txt\n");

  EXPECT_EQ(OpenWith(dir.File("no-such-opener"), "/tmp/x.txt", dir), "<not started>");
  EXPECT_FALSE(DesktopOpen::OpenFile("", opener.c_str()));
  EXPECT_FALSE(DesktopOpen::OpenFile(nullptr, opener.c_str()));
}

}  // namespace
}  // namespace platform
