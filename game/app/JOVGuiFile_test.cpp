/*
 * Checks the GUI file against in-memory contents: seeking, line reading, byte reading and the
 * answers for a file that doesn't exist. The fixture's platform hands out a memory file that logs
 * seek origins into the fixture's vector, so a test sees both the resulting position and the
 * origin passed down. Contents must be set before the GUI file is constructed, since its
 * constructor asks the platform for the file.
 */
#include "game/app/JOVGuiFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/ZORAppTestHelpers.h"
#include "game/app/ZORApplication.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"

namespace {

using ZORAppTestHelpers::Bytes;

// A memory file that records the seek origins it is given.
class SeekRecordingFile final : public MemoryXQFile {
 public:
  SeekRecordingFile(std::vector<unsigned char> bytes, std::vector<std::uint32_t>* origins)
      : MemoryXQFile(std::move(bytes)), m_origins(origins) {}
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override {
    m_origins->push_back(origin);
    return MemoryXQFile::Seek(offset, origin);
  }

 private:
  std::vector<std::uint32_t>* m_origins;
};

class JOVGuiFileTest : public ::testing::Test {
 protected:
  void Serve(const std::string& text) {
    // The text is captured by value because the factory runs after this call has returned.
    platform.SetFileFactory([this, text] { return new SeekRecordingFile(Bytes(text), &origins); });
  }
  FakeXQPlatform platform;
  std::vector<std::uint32_t> origins;
};

TEST_F(JOVGuiFileTest, SeekOriginsOtherThanCurrentAndEndSeekFromTheStart) {
  Serve("0123456789");
  JOVGuiFile file("data\\global\\ui\\Calvorn.xml");
  ASSERT_TRUE(file.Open());
  struct Case {
    std::int32_t offset;
    std::uint32_t origin;
    std::uint32_t passed;
    std::uint32_t position;
  } cases[] = {
      {4, 0, 0, 4}, {2, 1, 1, 6}, {3, 2, 2, 7}, {5, 3, 0, 5}, {1, 0xFFFFFFFFu, 0, 1},
  };
  // The cases share one open file, so the second depends on the first: from 4, an offset of 2
  // gives 6. Origin 2 counts back from the end, so 3 in ten bytes gives 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    origins.clear();
    EXPECT_EQ(file.Seek(c.offset, c.origin), static_cast<std::int32_t>(c.position));
    EXPECT_EQ(origins, std::vector<std::uint32_t>{c.passed});
    EXPECT_EQ(file.Tell(), c.position);
  }
  EXPECT_FALSE(file.IsEof());
  EXPECT_EQ(file.Seek(0, 2), 10);
  EXPECT_TRUE(file.IsEof());
}

TEST_F(JOVGuiFileTest, ReadsLinesAndCutsALongOneAtTheBuffer) {
  const std::string longLine(2000, 'x');
  Serve("first\r\n" + longLine + "\nlast");
  std::unique_ptr<Gui::GuiFileBase> file(ZORApplication::CreateGuiFile("menu.xml"));
  ASSERT_NE(dynamic_cast<JOVGuiFile*>(file.get()), nullptr);
  EXPECT_STREQ(file->GetFileName(), "menu.xml");
  EXPECT_FALSE(file->IsOpen());
  ASSERT_TRUE(file->Open());
  EXPECT_TRUE(file->IsOpen());

  Gui::GString<char> line;
  // Neither character of the "\r\n" ending is counted or kept.
  EXPECT_EQ(file->ReadLine(line), 5u);
  EXPECT_STREQ(line.c_str(), "first");
  // Of the 2000 characters 1023 are kept; the other 977 must not show up as the next line.
  EXPECT_EQ(file->ReadLine(line), JOVGuiFile::kLineBufferSize);
  EXPECT_EQ(std::string(line.c_str()), longLine.substr(0, JOVGuiFile::kLineBufferSize));
  // The rest of the long line was read and dropped.
  EXPECT_EQ(file->ReadLine(line), 4u);
  EXPECT_STREQ(line.c_str(), "last");
  EXPECT_TRUE(file->IsEof());
  EXPECT_EQ(file->ReadLine(line), 0u);
  EXPECT_STREQ(line.c_str(), "");

  EXPECT_TRUE(file->Close());
  EXPECT_FALSE(file->IsOpen());
}

TEST_F(JOVGuiFileTest, ReadsBytesAndAsksTheFrameworkFileWhetherItExists) {
  Serve("abcdef");
  JOVGuiFile file("x.txt");
  EXPECT_TRUE(file.Exists());
  ASSERT_TRUE(file.Open());
  // Four zeroed bytes for a read of three leave a terminator for the string comparison.
  char buffer[4] = {};
  EXPECT_EQ(file.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer), "abc");
  EXPECT_EQ(file.Tell(), 3u);

  // Without the file on disk the default platform's file neither exists nor opens.
  platform.SetFileFactory(nullptr);
  // Constructed after the factory is cleared, because a GUI file keeps the file object it got at
  // construction.
  JOVGuiFile missing("no/such/gui/file.xml");
  EXPECT_FALSE(missing.Exists());
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.IsOpen());
}

}  // namespace
