/*
 * Checks the buffered stream against an in-memory file whose bytes and read calls can be
 * inspected. Large reads test the joins between blocks, single-byte reads test how seldom the file
 * is called, and the last test shows which calls bypass the buffer.
 */
#include "xq/storage/XQStreamFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::vector<unsigned char> Pattern(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  // The i / 256 term shifts each run of 256 bytes: byte 0 is 0 but byte 256 is 1, where i * 31
  // alone would repeat.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + i / 256);
  return bytes;
}

TEST(XQStreamFileTest, OneReadReturnsEveryByteAcrossBlocks) {
  struct Case {
    std::uint32_t fileSize;
    std::uint32_t asked;
    std::uint32_t got;
  } cases[] = {
      {70000, 70000, 70000},
      {70000, 80000, 70000},
      {65536, 65536, 65536},
      {65536, 65537, 65536},
      {131072, 131072, 131072},
      {10, 4, 4},
      {0, 1, 0},
  };
  for (const Case& c : cases) {
    MemoryXQFile file(Pattern(c.fileSize));
    XQStreamFile stream(&file);
    std::vector<unsigned char> out(c.asked + 1);
    EXPECT_EQ(stream.Read(out.data(), c.asked), c.got) << c.fileSize << " " << c.asked;
    out.resize(c.got);
    EXPECT_EQ(out, std::vector<unsigned char>(file.Bytes().begin(), file.Bytes().begin() + c.got));
    // One more byte comes back just where the file holds more than was asked, as in the row that
    // takes 4 of 10.
    EXPECT_EQ(stream.Read(out.data(), 1), c.got < c.fileSize ? 1u : 0u);
  }
}

TEST(XQStreamFileTest, SmallReadsCostOneFileCallPerBlock) {
  MemoryXQFile file(Pattern(70000));
  XQStreamFile stream(&file);
  std::vector<unsigned char> read;
  unsigned char byte;
  while (stream.Read(&byte, 1) == 1) read.push_back(byte);
  EXPECT_EQ(read, file.Bytes());
  EXPECT_EQ(file.ReadCalls(), 3);  // 65,536, then 4,464, then nothing
}

TEST(XQStreamFileTest, PositionAndSeekAreTheFilesOwn) {
  MemoryXQFile file(Pattern(70000));
  XQStreamFile stream(&file);
  unsigned char byte;
  stream.Read(&byte, 1);
  EXPECT_EQ(stream.GetPos(), 65536u);  // behind the block fetched
  EXPECT_EQ(stream.GetSize(), 70000u);
  // The result is the file's own, so success shows as the new position 10.
  EXPECT_EQ(stream.Seek(10, 0), 10);
  stream.SetPathAndName("data|x.txt");
  EXPECT_STREQ(stream.GetPathAndName(), "data|x.txt");
  EXPECT_TRUE(stream.Exists());
  EXPECT_TRUE(stream.Open(1));
  // Turns the failed assertion into an exception whose text can be compared.
  ScopedThrowingFatalReporter reporter;
  try {
    XQStreamFile none(nullptr);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (ptrFile)");
  }
}

}  // namespace
