/*
 * Runs PathLookup against real folders whose names differ from the requested paths in case. A
 * table covers absolute paths below a temporary root, and a second test changes the working folder
 * to cover relative ones. The file system must tell case apart, because two of the files differ
 * only in that.
 */
#include "platform/posix/PathLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

TEST(PathLookupTest, ResolvesEachComponentIgnoringAsciiCase) {
  TempDirectory temp;
  const std::string& root = temp.Path();
  std::filesystem::create_directories(root + "/Data/Global");
  std::filesystem::create_directories(root + "/Data/\xC9t\xE9");
  std::ofstream(root + "/Data/Global/Hall.TXT") << "x";
  // 'T' (0x54) sorts before 't' (0x74), so "Twin", which matches neither name exactly, resolves to
  // "TWIN".
  std::ofstream(root + "/Data/Global/twin") << "lower";
  std::ofstream(root + "/Data/Global/TWIN") << "upper";
  struct Case {
    const char* path;
    bool lastMayBeMissing;
    const char* expected;  // below the root; null: not found
  } cases[] = {
      {"/Data/Global/Hall.TXT", false, "/Data/Global/Hall.TXT"},
      {"/DATA/global/hall.txt", false, "/Data/Global/Hall.TXT"},
      {"/data//GLOBAL/./HALL.txt", false, "/Data//Global/./Hall.TXT"},
      {"/Data/Global/../GLOBAL/hall.txt", false, "/Data/Global/../Global/Hall.TXT"},
      {"/data/global/Twin", false, "/Data/Global/TWIN"},  // two candidates: the first in byte order
      {"/data/global/twin", false, "/Data/Global/twin"},  // spelled as on disk: taken as it is
      {"/data/\xE9T\xC9", false, nullptr},                // only ASCII letters fold
      {"/data/\xC9T\xE9", false, "/Data/\xC9t\xE9"},
      {"/data/global/new.txt", false, nullptr},
      {"/data/global/new.txt", true, "/Data/Global/new.txt"},
      {"/data/missing/new.txt", true, nullptr},
      {"/data/global/", false, "/Data/Global/"},
  };
  // The root's own components exist as spelled and come back unchanged, so it can be put in front
  // of both the request and the expected answer. With lastMayBeMissing, "new.txt" is kept as
  // written, but "missing" is not the last component and still fails.
  for (const Case& c : cases) {
    const std::optional<std::string> resolved = PathLookup::Resolve(root + c.path, c.lastMayBeMissing);
    if (c.expected) {
      ASSERT_TRUE(resolved.has_value()) << c.path;
      EXPECT_EQ(*resolved, root + c.expected) << c.path;
    } else {
      EXPECT_FALSE(resolved.has_value()) << c.path;
    }
  }
  EXPECT_TRUE(PathLookup::Exists((root + "/Data/Global").c_str()));
  EXPECT_TRUE(PathLookup::Exists((root + "/Data/Global/Hall.TXT").c_str()));
  // Unlike Resolve, Exists does not fold case.
  EXPECT_FALSE(PathLookup::Exists((root + "/Data/Global/hall.txt").c_str()));
  EXPECT_FALSE(PathLookup::Exists(nullptr));
}

TEST(PathLookupTest, RelativePathsStartAtTheWorkingFolder) {
  TempDirectory temp;
  std::filesystem::create_directories(temp.Path() + "/Sub");
  std::ofstream(temp.Path() + "/Sub/File.bin") << "x";
  // The working folder belongs to the whole process. It is put back before the checks, and before
  // the temporary folder goes away; the results are plain strings and can be compared later.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  const std::optional<std::string> resolved = PathLookup::Resolve("sub/FILE.bin", false);
  const std::optional<std::string> dotted = PathLookup::Resolve("./SUB/file.BIN", false);
  std::filesystem::current_path(previous);
  EXPECT_EQ(resolved, "Sub/File.bin");
  EXPECT_EQ(dotted, "./Sub/File.bin");
  // An empty path is one empty component, which is kept, so the answer is an empty string and not
  // nullopt.
  EXPECT_EQ(PathLookup::Resolve("", false), "");
}

}  // namespace
}  // namespace platform
