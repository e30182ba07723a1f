/*
 * Opens, creates and looks up files through a manager that sees one in-memory pack and a small
 * tree of loose files in a temporary folder. The fixture sets two base paths and moves the working
 * folder, because incoming names are rewritten against both before the disk is tried. The tests
 * then check which source answers under different access options: the pack, the disk under the
 * data root, or the name exactly as passed in.
 */
#include "engine/core/QyFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPcDiskFile.h"
#include "engine/core/QyTextFile.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/TempDirectory.h"

namespace {

// Without this bit a name that fails under the data root is tried once more as it was passed in;
// with it the first failure is final.
constexpr std::uint32_t kFixedDataRoot = 0x1;
// Lets calls that pass false for `allowDisk` reach the disk. Packed files open whether or not it
// is set.
constexpr std::uint32_t kLooseFiles = 0x2;

// An application prepared like the game's: base path 1 the folder the data
// were made in, base path 2 "Data"; one pack; loose files in a temporary
// folder whose "work" subfolder is the working folder.
class QyFileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_app.GetBasePath(1) = "C:\\Prep";
    m_app.GetBasePath(2) = "Data";
    // The second entry serves the name `D:\metadata\Data\Global\a.txt`. The search for the data
    // root hits the end of `metadata\` first, which leaves `data\Data\Global\a.txt`, and base path
    // 1 in front of that gives this entry's name.
    const std::vector<uint8_t> image = PackWriter()
                                           .Add("C:\\Prep\\Data\\Global\\a.txt", "packed a")
                                           .Add("C:\\Prep\\data\\Data\\Global\\a.txt", "cut inside metadata")
                                           .Add("C:\\Prep\\Data\\Global\\Loose.txt", "packed loose")
                                           .Build();
    auto* file = new MemoryFile(image);
    ASSERT_NE(m_packs.AddPack(QyString("main"), file), nullptr);

    std::filesystem::create_directories(m_temp.Path() + "/work/Data/Global");
    std::filesystem::create_directories(m_temp.Path() + "/Data/Global");
    Write("work/Data/Global/Disk.TXT", "disk");
    Write("Data/Global/Outside.txt", "outside");
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_temp.Path() + "/work");
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary folder
  // by the time m_temp goes.
  void TearDown() override { std::filesystem::current_path(m_previous); }

  void Write(const std::string& name, const std::string& contents) {
    std::ofstream(m_temp.File(name), std::ios::binary) << contents;
  }

  // The whole contents of the file the manager opens, or "<none>".
  std::string Contents(const std::string& name, bool allowDisk) {
    std::unique_ptr<QyFile> file(m_manager.OpenFile(name.c_str(), allowDisk));
    if (!file) return "<none>";
    std::string out(file->GetSize(), '\0');
    if (!out.empty() && !file->ReadExact(static_cast<uint32_t>(out.size()), out.data())) return "<short>";
    return out;
  }

  QyApp m_app;
  QyPackFileManager m_packs;
  QyFileManager m_manager;
  TempDirectory m_temp;
  std::filesystem::path m_previous;
};

TEST_F(QyFileManagerTest, NamesAreRewrittenAgainstTheBasePathsAndAskThePacksFirst) {
  // Lies beside the working folder, not in it. Cut at the data root it becomes
  // `Data/Global/Outside.txt`, which `work` does not have, so it takes the retry with the full
  // name to find it.
  const std::string outside = m_temp.Path() + "/Data/Global/Outside.txt";
  struct Case {
    std::string name;
    const char* contents;
  } cases[] = {
      {"C:\\Prep\\Data\\Global\\a.txt", "packed a"},
      {"c:\\prep\\DATA\\global\\A.TXT", "packed a"},  // both base paths found ignoring case
      {"Data\\Global\\a.txt", "packed a"},
      {"X:\\Elsewhere\\Data\\Global\\a.txt", "packed a"},            // everything before the data root goes
      {"D:\\metadata\\Data\\Global\\a.txt", "cut inside metadata"},  // the first occurrence, inside a word
      {"C:\\Prep\\Data\\Global\\Loose.txt", "packed loose"},         // a pack hides a loose file
      {"data/global/disk.txt", "disk"},                              // loose: each component ignoring case
      {"C:\\Prep\\Data\\Global\\Disk.TXT", "disk"},
      {"Data\\Global\\missing.txt", "<none>"},
      {outside, "outside"},  // the disk path fails; the name as passed in opens
  };
  // Passing false for `allowDisk` shows that the options a new QyApp starts with already permit
  // loose files and the retry.
  for (const Case& c : cases) EXPECT_EQ(Contents(c.name, false), c.contents) << c.name;
}

TEST_F(QyFileManagerTest, LooseFilesOnlyWhileAllowedAndNoRetryWithAFixedRoot) {
  m_app.SetFileAccessOptions(0);
  EXPECT_EQ(Contents("Data\\Global\\Disk.txt", false), "<none>");
  EXPECT_EQ(Contents("Data\\Global\\Disk.txt", true), "disk");
  EXPECT_EQ(Contents("Data\\Global\\a.txt", false), "packed a");
  // FileExists takes no `allowDisk` argument, so the options decide: the loose file is reported
  // missing while the packed one is found.
  EXPECT_FALSE(m_manager.FileExists("Data\\Global\\Disk.txt"));
  EXPECT_TRUE(m_manager.FileExists("Data\\Global\\a.txt"));

  // The fixed root blocks just the second attempt with the unchanged name. Names that resolve
  // under the root still reach the disk, as the last check of this group shows.
  m_app.SetFileAccessOptions(kLooseFiles | kFixedDataRoot);
  const std::string outside = m_temp.Path() + "/Data/Global/Outside.txt";
  EXPECT_EQ(Contents(outside, false), "<none>");
  EXPECT_FALSE(m_manager.FileExists(outside.c_str()));
  EXPECT_EQ(Contents("Data\\Global\\Disk.txt", false), "disk");

  m_app.SetFileAccessOptions(kLooseFiles);
  EXPECT_TRUE(m_manager.FileExists(outside.c_str()));
  EXPECT_TRUE(m_manager.FileExists("DATA\\GLOBAL\\disk.txt"));
  EXPECT_TRUE(m_manager.FileExists("Data\\Global"));  // a folder counts
  EXPECT_FALSE(m_manager.FileExists("Data\\Global\\missing.txt"));
  EXPECT_EQ(m_manager.OpenFile(nullptr, true), nullptr);
  EXPECT_FALSE(m_manager.FileExists(nullptr));
}

TEST_F(QyFileManagerTest, DiskFilesAreCreatedOrEmptied) {
  {
    // The braces destroy the file object before the contents are read back through a second one.
    std::unique_ptr<QyPcDiskFile> file(m_manager.CreateDiskFile("C:\\Prep\\data\\global\\disk.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 0u);  // the existing Disk.TXT, emptied
    EXPECT_TRUE(file->WriteExact(3, "new"));
  }
  EXPECT_EQ(Contents("Data\\Global\\Disk.TXT", false), "new");
  {
    // The folders must exist already, but the file need not. `DATA\GLOBAL` is matched to
    // `Data/Global` ignoring case, and the new file keeps the spelling it was given.
    std::unique_ptr<QyPcDiskFile> file(m_manager.CreateDiskFile("DATA\\GLOBAL\\Fresh.bin"));
    ASSERT_NE(file, nullptr);
  }
  EXPECT_TRUE(std::filesystem::exists(m_temp.Path() + "/work/Data/Global/Fresh.bin"));
  EXPECT_EQ(m_manager.CreateDiskFile("Data\\NoSuchFolder\\x.bin"), nullptr);
}

}  // namespace

namespace {

TEST_F(QyFileManagerTest, TextFilesLooseFilesOnRequestAndExistingPaths) {
  // Seven bytes with three kinds of line end. `\r\n` and a lone `\r` each come back as one `\n`,
  // so the first five characters read are `a\nb\nc`.
  Write("work/Data/Global/Lines.txt", "a\r\nb\rc\n");
  {
    std::unique_ptr<QyTextFile> text(m_manager.OpenTextFile("Data\\Global\\Lines.txt", false));
    ASSERT_NE(text, nullptr);
    char buffer[7] = {};
    std::uint32_t read = 0;
    EXPECT_TRUE(text->Read(7, buffer, &read));
    EXPECT_EQ(std::string(buffer, 5), "a\nb\nc");
  }
  EXPECT_EQ(m_manager.OpenTextFile("Data\\Global\\missing.txt", false), nullptr);

  // OpenWithDiskAccess has to reach the loose file without leaving the loose bit set; the plain
  // open that follows would succeed if it did.
  for (const std::uint32_t options : {0u, kFixedDataRoot}) {
    m_app.SetFileAccessOptions(options);
    std::unique_ptr<QyFile> file(m_manager.OpenWithDiskAccess("Data\\Global\\Disk.txt"));
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(m_app.GetFileAccessOptions(), options);  // loose files stay forbidden
    EXPECT_EQ(Contents("Data\\Global\\Disk.txt", false), "<none>");
  }

  // The path that opens, spelled as on disk; the packs are not asked.
  m_app.SetFileAccessOptions(kLooseFiles);
  EXPECT_STREQ(m_manager.GetExistingPath("C:\\Prep\\data\\global\\disk.txt").GetText(),
               "Data/Global/Disk.TXT");
  EXPECT_STREQ(m_manager.GetExistingPath("Data\\Global\\a.txt").GetText(), "");
  const std::string outside = m_temp.Path() + "/Data/Global/Outside.txt";
  EXPECT_EQ(std::string(m_manager.GetExistingPath(outside.c_str()).GetText()), outside);
  m_app.SetFileAccessOptions(kLooseFiles | kFixedDataRoot);
  EXPECT_STREQ(m_manager.GetExistingPath(outside.c_str()).GetText(), "");
  EXPECT_STREQ(m_manager.GetExistingPath(nullptr).GetText(), "");
  EXPECT_STREQ(QyFileManager::GetDataExtension().GetText(), ".Qpc");
}

TEST_F(QyFileManagerTest, InitNamesTheManagerAndListsThePackageClass) {
  // Registering alone does not make the package class findable by tag: the lookup gives 0 before
  // Init and 1 after it, so the order of these calls matters.
  QyDefFileNode::RegisterClass();
  QyFileManager::RegisterClass();
  EXPECT_EQ(m_manager.GetClassId().m_uiTag, QyMakeTag('Q', 'F', 'I', 'M'));
  EXPECT_EQ(QyDefFileNode::StaticClassDesc()->GetManager(), &m_manager);
  QyClassDesc* found = nullptr;
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, QyMakeTag('Q', 'M', 'D', 'F'), 312), 0);  // not listed yet
  EXPECT_EQ(m_manager.Init(), 1);
  EXPECT_STREQ(m_manager.GetName(), "QyFileManager");
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, QyMakeTag('Q', 'M', 'D', 'F'), 312), 1);
  EXPECT_EQ(found, QyDefFileNode::StaticClassDesc());
  EXPECT_STREQ(QyFileManager::StaticClassDesc()->GetIcon(0).GetText(), "Icons/QyFileNode.bmp");
  m_manager.Shutdown();
  EXPECT_EQ(m_manager.GetName(), nullptr);
  // The registry is static and outlives the fixture, so it is torn down here rather than left to
  // later tests in the process.
  QyClassRegistry::Destroy();
}

}  // namespace
