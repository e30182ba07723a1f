/*
 * Checks the path splitter with a table of path shapes, null arguments, undersized buffers and
 * paths thousands of characters long. The Split helper gathers the four output buffers into
 * strings so that cases can compare them directly. The last test covers the variant that builds a
 * string with a replaced extension.
 */
#include "xq/util/XQSplitPath.h"

#include <gtest/gtest.h>

#include <string>

#include "xq/containers/XQString.h"

namespace {

struct Parts {
  std::string drive, directory, name, extension;
};

Parts Split(const char* path, bool withDrive = true) {
  // The "?" seeds separate an output that was never written from one written as empty.
  char drive[16] = "?", directory[64] = "?", name[64] = "?", extension[64] = "?";
  XQSplitPath(path, withDrive ? drive : nullptr, sizeof drive, directory, sizeof directory, name, sizeof name,
              extension, sizeof extension);
  // The "-" marks a case run without a drive buffer, which an empty drive could not show.
  return {withDrive ? drive : "-", directory, name, extension};
}

TEST(XQSplitPathTest, SplitsTable) {
  struct Case {
    const char* path;
    bool withDrive;
    const char *drive, *directory, *name, *extension;
  } cases[] = {
      {"C:\\dir\\name.ext", true, "C:", "\\dir\\", "name", ".ext"},
      {"C:\\dir\\name.ext", false, "-", "C:\\dir\\", "name", ".ext"},
      {"dir.d\\file", true, "", "", "dir", ".d\\file"},  // the last dot wins, past separators
      {"dir\\", true, "", "dir\\", "", ""},
      {"a/b\\c.tar.gz", true, "", "a/b\\", "c.tar", ".gz"},
      {"name", true, "", "", "name", ""},
      {"C:", true, "C:", "", "", ""},
      {"C:x.y", true, "C:", "", "x", ".y"},
      {"", true, "", "", "", ""},
      {".hidden", true, "", "", "", ".hidden"},
  };
  for (const Case& c : cases) {
    const Parts parts = Split(c.path, c.withDrive);
    // Streaming the path names the failing row, and EXPECT lets the remaining fields and rows
    // still run.
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(XQSplitPathTest, NullPathWritesNothingAndNullOutputsAreSkipped) {
  const Parts parts = Split(nullptr);
  EXPECT_EQ(parts.drive + parts.directory + parts.name + parts.extension, "????");
  char name[8];
  // The backslash is at index 1 and the dot at index 3, which leaves the single character at index
  // 2 as the name.
  XQSplitPath("d\\n.e", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
  EXPECT_STREQ(name, "n");
}

TEST(XQSplitPathTest, LongPathsAreCutAtEachOutputsCapacity) {
  const std::string directory = "C:\\" + std::string(3000, 'd') + "\\";
  const std::string path = directory + std::string(2000, 'n') + ".extension";
  // Each size includes the terminator: drive[3] just fits "C:", dir[10] keeps a backslash and
  // eight d's, name[5] four n's and extension[4] ".ex".
  char drive[3], dir[10], name[5], extension[4];
  XQSplitPath(path.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, extension,
              sizeof extension);
  EXPECT_STREQ(drive, "C:");
  EXPECT_STREQ(dir, "\\dddddddd");
  EXPECT_STREQ(name, "nnnn");
  EXPECT_STREQ(extension, ".ex");
}

TEST(XQSplitPathTest, ToStringReplacesExtensionAtAnyLength) {
  XQString out("old");
  XQSplitPathToString(out, "C:\\dir\\name.ext", ".bak");
  EXPECT_STREQ(out.GetText(), "C:\\dir\\name.bak");
  XQSplitPathToString(out, "dir\\name", nullptr);
  EXPECT_STREQ(out.GetText(), "dir\\name");
  const std::string longPath = std::string(5000, 'p') + "\\file.txt";
  XQSplitPathToString(out, longPath.c_str(), ".dat");
  EXPECT_EQ(std::string(out.GetText()), std::string(5000, 'p') + "\\file.dat");
  // `out` still holds the long result here, so this also shows that the old content is replaced,
  // not appended to.
  XQSplitPathToString(out, nullptr, ".x");
  EXPECT_STREQ(out.GetText(), ".x");
}

}  // namespace
