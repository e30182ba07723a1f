/*
 * Runs the PC file class against a real temporary folder and an in-memory pack, through the
 * platform that makes the files. `SetUp` lays down the pack, the folders and the loose files
 * before it starts the platform; the tests then make files by name and compare what they read.
 * Packed.txt exists in both places with different contents, so the text read tells which source
 * answered.
 */
#include "xq/storage/XQFilePC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/platform/XQPlatformPC.h"

namespace {

// A PC platform whose data root is <temp>/Game/ and logic root <temp>/Logic,
// over a file manager with one pack; the application's data root name is
// "Game", so the pack holds names from "\Game\" on.
class XQFilePCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine.App().GetBasePath(2) = "Game";
    ASSERT_NE(
        m_packs.AddPack(QyString("main"), new MemoryFile(PackWriter()
                                                             .Add("\\Game\\Packed.txt", "from pack")
                                                             .Add("\\Game\\Sub\\Only.txt", "only packed")
                                                             .Build())),
        nullptr);
    std::filesystem::create_directories(m_temp.Path() + "/Game/Dir");
    std::filesystem::create_directories(m_temp.Path() + "/Logic");
    Write("Game/Dir/A.txt", "a in dir");
    Write("Game/c.txt", "c at the root");
    Write("Game/Packed.txt", "from disk");
    Write("Game/Ten.bin", "0123456789");
    Write("Logic/b.txt", "b in logic");
    // The data root ends in a separator and the logic root does not, so both spellings of a root
    // are used.
    const std::string commandLine =
        "\"-dataroot=" + m_temp.Path() + "/Game/\" \"-logicroot=" + m_temp.Path() + "/Logic\"";
    m_platform.Init(&m_engine.Platform(), commandLine.c_str(), 0);
  }

  void Write(const std::string& name, const std::string& contents) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a test opens it. Binary mode keeps sizes equal to the text lengths.
    std::ofstream(m_temp.File(name), std::ios::binary) << contents;
  }

  // The name is only stored here and gets resolved later, so a missing file still yields an
  // object. Deleting the result closes it.
  std::unique_ptr<XQFile> Make(const char* name) {
    std::unique_ptr<XQFile> file(m_platform.CreateFile());
    file->SetPathAndName(name);
    return file;
  }

  // The whole file read through the framework, or "<none>" when it does not open.
  std::string Contents(const char* name) {
    std::unique_ptr<XQFile> file = Make(name);
    if (!file->Open(1)) return "<none>";
    std::string out(file->GetSize(), '\0');
    if (file->Read(out.data(), static_cast<std::uint32_t>(out.size())) != out.size()) return "<short>";
    return out;
  }

  // The order of these members matters: `m_packs` binds to the manager that `m_engine` brings up,
  // and destruction runs in reverse, so the platform goes before the temporary folder and the
  // engine goes last.
  HeadlessEngine m_engine;  // brings up the engine's file and pack-file managers
  QyPackFileManager& m_packs = QyPackFileManager::Get();
  TempDirectory m_temp;
  XQPlatformPC m_platform;
};

// The name "data|\c.txt" resolves with two separators in a row, because a name with a bar gets one
// of its own, and must still find the file.
TEST_F(XQFilePCTest, PrefixedNamesReachTheRootsThroughPacksAndLooseFiles) {
  struct Case {
    const char* name;
    const char* contents;
  } cases[] = {
      {"data|dir\\a.txt", "a in dir"},  // loose files: components ignore case
      {"data|DIR/A.TXT", "a in dir"},
      {"dir\\a.txt", "a in dir"},    // no prefix: the data root
      {"\\c.txt", "c at the root"},  // a leading separator adds none
      {"data|\\c.txt", "c at the root"},
      {"logic|B.txt", "b in logic"},
      {"data|packed.txt", "from pack"},  // the pack hides the loose file
      {"data|sub\\only.txt", "only packed"},
      {"data|missing.txt", "<none>"},
      {"logic|c.txt", "<none>"},
      {"c:\\c.txt", "<none>"},  // a drive name is left as it is, and is no path here
  };
  for (const Case& c : cases) EXPECT_EQ(Contents(c.name), c.contents) << c.name;
}

TEST_F(XQFilePCTest, ExistsAndSizeWithoutOpening) {
  EXPECT_TRUE(Make("dir\\a.txt")->Exists());
  EXPECT_TRUE(Make("data|packed.txt")->Exists());
  EXPECT_FALSE(Make("missing.txt")->Exists());
  EXPECT_EQ(Make("ten.bin")->GetSize(), 10u);
  // A missing file measures 0, just as an empty one does, so the size alone does not show whether
  // a file exists.
  EXPECT_EQ(Make("missing.txt")->GetSize(), 0u);

  std::unique_ptr<XQFile> closed = Make("ten.bin");
  char buffer[4];
  EXPECT_EQ(closed->Read(buffer, 4), 0u);
  EXPECT_EQ(closed->Write("x", 1), 0u);
  EXPECT_EQ(closed->GetPos(), 0u);
  // Seeking to 0 from the start is a valid target, so the -1 here comes from the file being
  // closed.
  EXPECT_EQ(closed->Seek(0, 0), -1);

  // Open, a file stays existing even when its name goes away.
  std::unique_ptr<XQFile> open = Make("c.txt");
  ASSERT_TRUE(open->Open(1));
  std::filesystem::remove(m_temp.Path() + "/Game/c.txt");
  EXPECT_TRUE(open->Exists());
  open->Close();
  EXPECT_FALSE(open->Exists());

  ScopedThrowingFatalReporter reporter;
  // No name was set, so the length assertion in `Exists` fires before any path is resolved.
  std::unique_ptr<XQFile> unnamed(m_platform.CreateFile());
  EXPECT_THROW(unnamed->Exists(), QyFatalException);
}

TEST_F(XQFilePCTest, LooseFilesOnlyWhileTheEngineAllowsThem) {
  // Dir/A.txt is only on disk and vanishes with this setting, while packed.txt still comes from
  // the pack.
  m_engine.App().SetFileAccessOptions(0);
  EXPECT_EQ(Contents("dir\\a.txt"), "<none>");
  EXPECT_FALSE(Make("dir\\a.txt")->Exists());
  EXPECT_EQ(Contents("packed.txt"), "from pack");
}

TEST_F(XQFilePCTest, WritingCreatesOrEmptiesOnDisk) {
  {
    // The end of the block deletes the file and so closes it before `Contents` opens the same name
    // for reading.
    std::unique_ptr<XQFile> file = Make("data|dir\\New.txt");
    ASSERT_TRUE(file->Open(2));
    EXPECT_EQ(file->Write("hello", 5), 5u);
    EXPECT_EQ(file->GetPos(), 5u);
  }
  EXPECT_EQ(Contents("dir\\new.txt"), "hello");
  {
    // The name differs in case from A.txt on disk. The check below that A.txt itself is empty
    // shows that the existing file was opened, not a second one made beside it.
    std::unique_ptr<XQFile> file = Make("DIR\\A.TXT");
    ASSERT_TRUE(file->Open(2));
    EXPECT_EQ(file->GetSize(), 0u);
  }
  EXPECT_TRUE(std::filesystem::is_empty(m_temp.Path() + "/Game/Dir/A.txt"));
  // Modes other than 1 and 2 leave `m_file` as it was, which is null for a new object.
  EXPECT_FALSE(Make("ten.bin")->Open(3));
  EXPECT_FALSE(Make("ten.bin")->Open(0));

  std::unique_ptr<XQFile> packed = Make("data|packed.txt");
  ASSERT_TRUE(packed->Open(1));
  EXPECT_EQ(packed->Write("x", 1), 0u);  // pack files are read-only
}

TEST_F(XQFilePCTest, SeekCountsFromTheStartThePositionOrBackFromTheEnd) {
  std::unique_ptr<XQFile> file = Make("ten.bin");
  ASSERT_TRUE(file->Open(1));
  // The cases run in order on one open file of 10 bytes, each from where the last one ended: 3,
  // then 3 + 2 = 5, 5 - 5 = 0, 10 - 4 = 6 and 10 - 0 = 10. The three refused targets are all -1
  // and leave the position at 10.
  struct Case {
    std::int32_t offset;
    std::uint32_t origin;
    std::int32_t result;
    std::uint32_t position;  // afterwards
  } cases[] = {
      {3, 0, 3, 3},    {2, 1, 5, 5},    {-5, 1, 0, 0},    {4, 2, 6, 6},  {0, 2, 10, 10},
      {-1, 0, -1, 10}, {11, 2, -1, 10}, {-11, 1, -1, 10}, {10, 2, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file->Seek(c.offset, c.origin), c.result) << c.offset << " " << c.origin;
    EXPECT_EQ(file->GetPos(), c.position) << c.offset << " " << c.origin;
  }
  file->Seek(7, 0);
  char buffer[8] = {};
  // Only 3 bytes remain after position 7, so a request for 5 gives 3; the zero-filled buffer
  // supplies the terminator for the comparison.
  EXPECT_EQ(file->Read(buffer, 5), 3u);
  EXPECT_STREQ(buffer, "789");
  EXPECT_TRUE(file->IsAtEnd());

  ScopedThrowingFatalReporter reporter;
  try {
    file->Seek(0, 3);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "XQFilePC::Seek: invalid seek mode.");
  }
}

}  // namespace
