/*
 * Runs the folder lookup on real paths inside a temporary directory. The environment values are
 * passed as arguments, so the process's own environment is not touched. One test walks a table of
 * inputs that must yield a folder, the other puts a plain file where a folder is needed.
 */
#include "platform/posix/UserFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempDirectory.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(UserFoldersTest, TheDocumentsFolderComesFromTheEnvironmentOrTheHomeAndIsMade) {
  TempDirectory dir;
  struct Case {
    const char* name;
    std::string documents;  // empty: unset
    std::string home;
    std::string expected;
  } cases[] = {
      {"absolute documents folder", dir.File("data/deep"), dir.File("home"), dir.File("data/deep")},
      {"trailing slashes go", dir.File("slashed") + "//", dir.File("home"), dir.File("slashed")},
      {"a relative documents folder is not used", "relative/data", dir.File("home"),
       dir.File("home/Documents")},
      {"unset documents folder", "", dir.File("home2") + "/", dir.File("home2/Documents")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty documents text is passed as null, as getenv reports an unset variable.
    const std::optional<std::string> folder =
        platform::DocumentsFolder(c.documents.empty() ? nullptr : c.documents.c_str(), c.home.c_str());
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, c.expected);
    EXPECT_TRUE(IsFolder(c.expected));
  }
}

TEST(UserFoldersTest, AFileInTheWayGivesNoFolder) {
  TempDirectory dir;
  std::ofstream(dir.File("blocked")) << "x";
  // mkdir on the file itself reports EEXIST and is let through; the step below it then fails,
  // since a file can't hold folders.
  EXPECT_FALSE(platform::DocumentsFolder(dir.File("blocked/data").c_str(), dir.File("home").c_str()));
  // Here no mkdir fails for good, and it is the closing stat that finds a file instead of a
  // folder.
  EXPECT_FALSE(platform::DocumentsFolder(dir.File("blocked").c_str(), dir.File("home").c_str()));
  EXPECT_FALSE(platform::MakeDirectories(dir.File("blocked")));
  EXPECT_TRUE(platform::MakeDirectories(dir.File("a/b/c")));
  EXPECT_TRUE(platform::MakeDirectories(dir.File("a/b/c")));  // already there
}

}  // namespace
