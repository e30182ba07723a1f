/*
 * Runs the disk file against real files in a temporary directory. The first tests fix exact
 * results for small inputs, formatted lengths around the buffer limits, and failures. The last
 * compares a longer file with its known contents over many steps, where the read-ahead buffer is
 * refilled.
 */
#include "engine/core/QyPcDiskFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/FileModelCheck.h"
#include "tests/support/TempDirectory.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are in the file before a test opens it.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(QyPcDiskFileTest, ReadSeekTellAndSize) {
  TempDirectory dir;
  WriteAll(dir.File("a.bin"), "0123456789");
  QyPcDiskFile file(platform::PlatformFile::OpenForReading(dir.File("a.bin").c_str()));
  EXPECT_EQ(file.GetSize(), 10u);
  EXPECT_EQ(file.Tell(), 0u);
  char buffer[16] = {};
  uint32_t got = 0;
  ASSERT_TRUE(file.Read(4, buffer, &got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_TRUE(file.Seek(6));
  EXPECT_EQ(file.Tell(), 6u);
  // A short read succeeds, but not as an exact read.
  EXPECT_TRUE(file.Read(10, buffer, &got));
  EXPECT_EQ(got, 4u);
  // The short read left the position at the end, so each of the next two reads needs its own seek
  // back to 6.
  EXPECT_TRUE(file.Seek(6));
  // Only 4 bytes remain after position 6, so an exact read of 10 fails.
  EXPECT_FALSE(file.ReadExact(10, buffer));
  EXPECT_TRUE(file.Seek(6));
  EXPECT_TRUE(file.ReadExact(4, buffer));
  EXPECT_EQ(file.GetChar(), -1);
  EXPECT_GE(file.GetHandle(), 0);
  EXPECT_EQ(file.AsPackedFile(), nullptr);
}

TEST(QyPcDiskFileTest, GetCharAndUngetChar) {
  TempDirectory dir;
  // The literal is split because a hex escape would take the following a as another digit.
  WriteAll(dir.File("b.bin"), std::string("\xFF"
                                          "a",
                                          2));
  QyPcDiskFile file(platform::PlatformFile::OpenForReading(dir.File("b.bin").c_str()));
  file.UngetChar();  // no effect at position 0
  EXPECT_EQ(file.Tell(), 0u);
  // Byte 0xFF must come back as 255, since a signed char would make it look like the -1 of the
  // end.
  EXPECT_EQ(file.GetChar(), 255);
  file.UngetChar();
  EXPECT_EQ(file.GetChar(), 255);
  EXPECT_EQ(file.GetChar(), 'a');
  EXPECT_EQ(file.GetChar(), -1);
}

TEST(QyPcDiskFileTest, WriteAndPrintfOfEveryLength) {
  TempDirectory dir;
  const std::string path = dir.File("out.txt");
  std::string expected;
  {
    // The inner scope closes the file before its contents are compared.
    QyPcDiskFile file(platform::PlatformFile::CreateForWriting(path.c_str()));
    uint32_t written = 0;
    ASSERT_TRUE(file.Write(3, "abc", &written));
    EXPECT_EQ(written, 3u);
    expected += "abc";
    // 511 characters fit the small buffer; 512 and more take heap buffers of
    // 1024, 1536, 2304 ... bytes.
    for (std::size_t length : {0u, 1u, 511u, 512u, 1023u, 1024u, 1535u, 1536u, 5000u}) {
      // The letter follows the length, so neighbouring texts differ: 511 gives r and 512 gives s.
      // A lost or misplaced piece then shows in the final comparison.
      const std::string text(length, static_cast<char>('a' + length % 26));
      EXPECT_EQ(file.Printf("%s", text.c_str()), static_cast<int>(length));
      expected += text;
    }
    EXPECT_EQ(file.Printf("%d-%s\n", 42, "x"), 5);
    expected += "42-x\n";
  }
  EXPECT_EQ(ReadAll(path), expected);
}

TEST(QyPcDiskFileTest, FailuresOnClosedOrWrongModeFile) {
  TempDirectory dir;
  WriteAll(dir.File("r.bin"), "abc");
  QyPcDiskFile readOnly(platform::PlatformFile::OpenForReading(dir.File("r.bin").c_str()));
  // Starts at 7 so that the 0 below proves the failed write reset it.
  uint32_t written = 7;
  EXPECT_FALSE(readOnly.Write(1, "x", &written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(readOnly.Printf("x"), -1);

  // Braces are needed: with parentheses this line would declare a function.
  QyPcDiskFile closed{platform::PlatformFile()};
  char c;
  EXPECT_FALSE(closed.Read(1, &c, nullptr));
  EXPECT_EQ(closed.Tell(), 0xFFFFFFFFu);
  EXPECT_FALSE(closed.Seek(0));
  EXPECT_EQ(closed.GetSize(), 0u);
  EXPECT_EQ(closed.GetChar(), -1);
  EXPECT_FALSE(platform::PlatformFile::OpenForReading(dir.File("missing").c_str()).IsOpen());
  // Opening a directory for reading must fail too.
  EXPECT_FALSE(platform::PlatformFile::OpenForReading(dir.Path().c_str()).IsOpen());
}

TEST(QyPcDiskFileTest, ReadAheadKeepsCharactersStepsBackSeeksAndReadsExact) {
  TempDirectory dir;
  std::string contents;
  // 9000 bytes span two full buffers of 4096 and a last one of 808, so both refills and a short
  // final fill can occur.
  for (int i = 0; i < 9000; ++i) contents.push_back(static_cast<char>((i * 7919) >> 3));
  WriteAll(dir.File("m.bin"), contents);
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    // Each seed gets a newly opened file, starting at position 0 with nothing buffered.
    QyPcDiskFile file(platform::PlatformFile::OpenForReading(dir.File("m.bin").c_str()));
    // The seed is printed on failure, so that the failing run can be picked out.
    EXPECT_EQ(CheckFileAgainstModel(file, contents, true, seed, 40000), "") << seed;
  }
}

}  // namespace
