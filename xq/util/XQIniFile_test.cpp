/*
 * Writes small INI files into a temporary directory and reads them back through the reader. The
 * helpers turn the result arrays into plain string vectors, so whole answers can be compared at
 * once, and pass on the returned bool when asked. The cases cover line ends, blanks, comments,
 * repeated sections, path lookup, and files with nothing to find.
 */
#include "xq/util/XQIniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are written before a
  // reader opens the file. Binary mode leaves the line ends as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(XQIniFile& ini, bool* ok = nullptr) {
  CellArray<XQString> names;
  const bool result = ini.GetSectionNames(names);
  if (ok) *ok = result;
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < names.GetCount(); ++i) out.push_back(names[i].GetText());
  return out;
}

// Pairs as "key=value", or "key" alone for no value.
std::vector<std::string> Pairs(XQIniFile& ini, const char* section, bool* ok = nullptr) {
  CellArray<XQIniFile::KeyValuePair> pairs;
  const bool result = ini.GetSection(section, pairs);
  if (ok) *ok = result;
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < pairs.GetCount(); ++i) {
    const XQIniFile::KeyValuePair& pair = pairs[i];
    // A null value prints as the bare key, while an empty one still prints the '=', which keeps
    // "flag" and "set=" apart.
    out.push_back(std::string(pair.key.GetText()) +
                  (pair.value.GetText() ? std::string("=") + pair.value.GetText() : ""));
  }
  return out;
}

TEST(XQIniFileTest, SectionsInFileOrderAndTheirPairs) {
  TempDirectory dir;
  // The text mixes "\r\n", "\n" and a lone "\r". Its last section repeats the first name in
  // another case, so a lookup of that name must stop at the first.
  WriteFile(dir.File("levels.ini"),
            "orphan=ignored\r\n"
            "[Level_One]\r\n"
            "section=chapter1\r\n"
            ";comment\r\n"
            "flag\r\n"
            "  chapter = intro = a  \r\n"
            "\r\n"
            "set=\r\n"
            "[ Level_Two ]\n"
            "\tset=harbour\n"
            "[Empty]\r"
            "[level_one]\n"
            "later=never read\n");
  XQIniFile ini(dir.File("levels.ini").c_str());
  bool ok = false;
  EXPECT_EQ(Names(ini, &ok), (std::vector<std::string>{"Level_One", "Level_Two", "Empty", "level_one"}));
  EXPECT_TRUE(ok);

  // A line without '=' gives a key without value; the first '=' splits.
  EXPECT_EQ(Pairs(ini, "Level_One", &ok),
            (std::vector<std::string>{"section=chapter1", "flag", "chapter=intro = a", "set="}));
  EXPECT_TRUE(ok);
  CellArray<XQIniFile::KeyValuePair> pairs;
  ASSERT_TRUE(ini.GetSection("Level_One", pairs));
  // The comment line yields no pair, so "flag" is pair 1 and "set=" is pair 3.
  EXPECT_EQ(pairs[1].value.GetText(), nullptr);
  EXPECT_STREQ(pairs[3].value.GetText(), "");

  EXPECT_EQ(Pairs(ini, "LEVEL_two", &ok), (std::vector<std::string>{"set=harbour"}));
  EXPECT_TRUE(ok);
  // The section exists and is listed by name, yet the query is false because no line follows its
  // header.
  EXPECT_EQ(Pairs(ini, "Empty", &ok), std::vector<std::string>{});
  EXPECT_FALSE(ok);
  EXPECT_EQ(Pairs(ini, "Missing", &ok), std::vector<std::string>{});
  EXPECT_FALSE(ok);
}

TEST(XQIniFileTest, AppendsToWhatTheListsHold) {
  TempDirectory dir;
  WriteFile(dir.File("a.ini"), "[A]\nk=v\n");
  XQIniFile ini(dir.File("a.ini").c_str());
  CellArray<XQString> names;
  // The entry put in beforehand must stay at index 0, with the section name added behind it.
  names.Append(XQString("before"));
  ASSERT_TRUE(ini.GetSectionNames(names));
  ASSERT_EQ(names.GetCount(), 2u);
  EXPECT_STREQ(names[1].GetText(), "A");
}

TEST(XQIniFileTest, BackslashPathsFoundIgnoringCase) {
  TempDirectory dir;
  ASSERT_EQ(mkdir(dir.File("System").c_str(), 0755), 0);
  WriteFile(dir.File("System/FinalExtrasMenu.ini"), "[Level]\nset=quay\n");
  // Folder and file names both differ in case from those on disk, and the separators after the
  // directory are backslashes.
  const std::string name = dir.Path() + "\\system\\finalextrasmenu.INI";
  XQIniFile ini(name.c_str());
  EXPECT_EQ(Names(ini), std::vector<std::string>{"Level"});
  EXPECT_EQ(Pairs(ini, "Level"), std::vector<std::string>{"set=quay"});
}

TEST(XQIniFileTest, MissingOrSectionlessFilesGiveFalse) {
  TempDirectory dir;
  // Both lines come before any header, so they are dropped and "key" cannot be found as a section.
  WriteFile(dir.File("none.ini"), "key=value\n; no section at all\n");
  WriteFile(dir.File("empty.ini"), "");
  for (const std::string& path : {dir.File("absent.ini"), dir.File("none.ini"), dir.File("empty.ini")}) {
    XQIniFile ini(path.c_str());
    // Starting from true shows that the false comes from the call.
    bool ok = true;
    EXPECT_EQ(Names(ini, &ok), std::vector<std::string>{});
    EXPECT_FALSE(ok) << path;
    EXPECT_EQ(Pairs(ini, "key", &ok), std::vector<std::string>{});
    EXPECT_FALSE(ok) << path;
  }
}

}  // namespace
