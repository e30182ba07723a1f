/*
 * Tests GuiFile against real files, and the factory that makes it. The fixture moves the process
 * into a temporary folder, since GuiFile refuses absolute names and the tests must therefore use
 * relative ones. Each test writes its files, opens them by name and checks results and positions;
 * the last test needs no file at all.
 */
#include "gui/GuiFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/TempDirectory.h"

namespace {

// Runs a test inside a fresh working folder holding the given files.
class GuiFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    m_previous = previous;
    ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
  }
  // Runs before the fixture's members are destroyed, so the process has left the folder by the
  // time m_folder goes.
  void TearDown() override { ASSERT_EQ(chdir(m_previous.c_str()), 0); }

  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written before a
    // test opens the file. Binary mode keeps the line ends as given.
    std::ofstream(m_folder.File(name), std::ios::binary) << bytes;
  }

  TempDirectory m_folder;
  std::string m_previous;
};

TEST_F(GuiFileTest, ReadsLinesEndedByCarriageReturns) {
  struct Case {
    std::string bytes;
    // Each text comes with the expected answer of ReadLine, line end included: "ab" before CR LF
    // is 2 + 2 = 4, and "a\nb" before a lone CR is 3 + 1 = 4.
    std::vector<std::pair<std::string, std::uint32_t>> lines;
  } cases[] = {
      {"ab\r\nc", {{"ab", 4}, {"c", 1}}},
      {"a\rb\rc", {{"a", 2}, {"b", 2}, {"c", 1}}},
      {"a\nb\r", {{"a\nb", 4}}},
      {"\r\n\r\n", {{"", 2}, {"", 2}}},
      {"x\r", {{"x", 2}}},
  };
  for (const Case& c : cases) {
    Write("lines.txt", c.bytes);
    Gui::GuiFile file("lines.txt");
    ASSERT_TRUE(file.Open());
    Gui::GString<char> line;
    for (const auto& [text, count] : c.lines) {
      ASSERT_FALSE(file.IsEof());
      EXPECT_EQ(file.ReadLine(line), count);
      EXPECT_EQ(std::string(line.c_str()), text);
    }
    EXPECT_TRUE(file.IsEof());
    // The answers add up to the file size, so no byte is skipped or read twice.
    EXPECT_EQ(file.Tell(), c.bytes.size());
  }
}

TEST_F(GuiFileTest, ReadsAndSeeksWithinTheData) {
  Write("data.bin", "abcdefgh");
  Gui::GuiFile file("data.bin");
  ASSERT_TRUE(file.Open());
  char buffer[16] = {};
  file.Seek(4, 0);
  EXPECT_EQ(file.Read(buffer, 10), 4u);
  EXPECT_EQ(std::string(buffer, 4), "efgh");
  EXPECT_EQ(file.Read(buffer, 10), 0u);
  EXPECT_TRUE(file.IsEof());
  file.Seek(0, 2);
  EXPECT_EQ(file.Tell(), 8u);
  file.Seek(3, 2);
  EXPECT_EQ(file.Tell(), 5u);
  file.Seek(-1, 1);
  EXPECT_EQ(file.Tell(), 4u);
  file.Seek(9, 2);  // before the start: wraps, reads nothing
  EXPECT_TRUE(file.IsEof());
  EXPECT_EQ(file.Read(buffer, 1), 0u);
  file.Seek(5, 7);
  // Origin 7 changes nothing, so the position is still the wrapped 8 - 9 from the seek before.
  EXPECT_EQ(file.Tell(), 0xFFFFFFFFu);
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(GuiFileTest, FindsNamesWithBackslashesInAnyCase) {
  ASSERT_EQ(mkdir(m_folder.File("Data").c_str(), 0755), 0);
  Write("Data/Screen.XML", "<A>1</A>");
  // Both the folder and the file differ in case from what is on disk, so each component has to be
  // matched.
  Gui::GuiFile file("data\\screen.xml");
  EXPECT_TRUE(file.Exists());
  ASSERT_TRUE(file.Open());
  EXPECT_FALSE(file.IsEof());
  Gui::GuiFile missing("data\\other.xml");
  EXPECT_FALSE(missing.Exists());
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.IsOpen());
  Gui::GuiFile empty("");
  EXPECT_FALSE(empty.Open());
}

TEST_F(GuiFileTest, RefusesAbsoluteNamesAndParentComponents) {
  ASSERT_EQ(mkdir(m_folder.File("inner").c_str(), 0755), 0);
  Write("top.txt", "x");
  Write("inner/in.txt", "y");
  const std::string absolute = m_folder.File("top.txt");
  // Several of these, such as the absolute name and "inner/../top.txt", lead to a file that
  // exists, so the refusal comes from the name and not from a failed lookup.
  for (const std::string& name : {absolute, std::string("..\\") + "top.txt", std::string("inner/../top.txt"),
                                  std::string("inner\\..\\top.txt"), std::string("\\top.txt"),
                                  std::string("C:\\top.txt"), std::string("inner/..")}) {
    Gui::GuiFile file(name.c_str());
    EXPECT_FALSE(file.Exists()) << name;
    EXPECT_FALSE(file.Open()) << name;
  }
  // Two leading dots in a longer component, and a single-dot component, are allowed.
  for (const char* name : {"inner/in.txt", "inner\\in.txt", "inner/..in.txt", "./top.txt"}) {
    EXPECT_EQ(Gui::GuiFile::IsSafeName(name), true) << name;
  }
  Gui::GuiFile inside("inner\\in.txt");
  EXPECT_TRUE(inside.Open());
}

TEST(GuiFileHookTest, TheLibrarysOwnFileIsTheHookUntilReplaced) {
  // The factory is static and shared by the whole process, so this holds only while no earlier
  // test leaves another one installed.
  EXPECT_EQ(Gui::GuiFileBase::GetFactory(), &Gui::CreateGuiFile);
  // No such file is needed: creating the object only stores the name.
  const std::unique_ptr<Gui::GuiFileBase> file(Gui::GuiFileBase::Create("a.xml"));
  ASSERT_NE(dynamic_cast<Gui::GuiFile*>(file.get()), nullptr);
  EXPECT_STREQ(file->GetFileName(), "a.xml");
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->Tell(), 0u);
}

}  // namespace
