/*
 * Runs QyTextFile over in-memory files and compares the bytes on both sides of the conversion. The
 * tables hold mixed line ends and the write styles; the other tests cover pairs split between
 * reads, failures part way, forwarding and ownership. Each wrapper deletes its MemoryFile, so raw
 * pointers are used only while the wrapper lives.
 */
#include "engine/core/QyTextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MemoryFile.h"

namespace {

std::vector<uint8_t> BytesOf(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// One raw input with its two expected results, which differ where a line end starts with CR.
struct ReadCase {
  std::string raw;
  std::string read;     // through Read
  std::string getChar;  // through GetChar
};

TEST(QyTextFileTest, ReadAndGetCharFoldLineEnds) {
  const ReadCase cases[] = {
      {"a\r\nb", "a\nb", "a\rb"},   {"\n\n", "\n\n", "\n\n"},   {"a\nb", "a\nb", "a\nb"},
      {"\r\n\r\n", "\n\n", "\r\r"}, {"\n\r\n", "\n\n", "\n\n"}, {"x\ny", "x\ny", "x\ny"},
      {"\r\r", "\n\n", "\r\r"},     {"\n\n\r", "\n\n", "\n\n"}, {"end\r", "end\n", "end\r"},
  };
  for (const ReadCase& c : cases) {
    QyTextFile reader(new MemoryFile(BytesOf(c.raw)), 0);
    // The filler shows whether Read touches bytes beyond those it reports.
    std::string buffer(c.raw.size(), '#');
    uint32_t stored = 99;
    ASSERT_TRUE(reader.Read(static_cast<uint32_t>(c.raw.size()), buffer.data(), &stored));
    EXPECT_EQ(stored, c.read.size());
    EXPECT_EQ(buffer.substr(0, stored), c.read);
    // Bytes after the stored ones are left as they were.
    EXPECT_EQ(buffer.substr(stored), std::string(c.raw.size() - stored, '#'));

    // A fresh file, since the first reader has consumed its own.
    QyTextFile chars(new MemoryFile(BytesOf(c.raw)), 0);
    std::string got;
    for (int ch; (ch = chars.GetChar()) != -1;) got.push_back(static_cast<char>(ch));
    EXPECT_EQ(got, c.getChar);
  }
}

TEST(QyTextFileTest, PairingDoesNotCarryOverBetweenReads) {
  QyTextFile reader(new MemoryFile(BytesOf("a\r\nb")), 0);
  char buffer[4];
  uint32_t stored = 0;
  // This read stops between CR and LF. The next call no longer knows about the CR, so it stores
  // the LF as a second line end.
  ASSERT_TRUE(reader.Read(2, buffer, &stored));
  EXPECT_EQ(std::string(buffer, stored), "a\n");
  ASSERT_TRUE(reader.Read(2, buffer, &stored));
  EXPECT_EQ(std::string(buffer, stored), "\nb");
}

TEST(QyTextFileTest, ReadPastTheEndFailsAfterStoringWhatWasThere) {
  QyTextFile reader(new MemoryFile(BytesOf("ab")), 0);
  char buffer[8];
  uint32_t stored = 0;
  EXPECT_FALSE(reader.Read(8, buffer, &stored));
  EXPECT_EQ(stored, 2u);
  EXPECT_EQ(reader.GetChar(), -1);
}

TEST(QyTextFileTest, WriteStylesAndConsumedCount) {
  const struct {
    int style;
    std::string written;
  } cases[] = {{0, "x\r\ny\r\n"}, {1, "x\ny\n"}, {2, "x\ry\r"}, {7, "x\r\ny\r\n"}};
  // Style 7 is unknown and must write CR LF like style 0.
  for (const auto& c : cases) {
    auto* raw = new MemoryFile();
    QyTextFile writer(raw, c.style);
    uint32_t consumed = 0;
    ASSERT_TRUE(writer.Write(4, "x\ny\n", &consumed));
    EXPECT_EQ(consumed, 4u);
    EXPECT_EQ(std::string(raw->bytes.begin(), raw->bytes.end()), c.written) << c.style;
  }
  auto* failing = new MemoryFile();
  // The letters use up the two allowed writes, so the CR fails and two bytes count as consumed.
  failing->writesBeforeFailure = 2;
  QyTextFile writer(failing, 0);
  uint32_t consumed = 0;
  EXPECT_FALSE(writer.Write(3, "ab\n", &consumed));  // the line end's first byte fails
  EXPECT_EQ(consumed, 2u);
}

TEST(QyTextFileTest, ForwardsAndRefusesPositioning) {
  bool deleted = false;
  auto* raw = new MemoryFile(BytesOf("abcdef"));
  // Lets the test see the deletion after the wrapper's scope has closed, when `raw` itself may no
  // longer be used.
  raw->deleted = &deleted;
  raw->handle = 42;
  {
    QyTextFile file(raw, 0);
    EXPECT_EQ(file.GetSize(), 6u);
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_FALSE(file.Seek(1));
    EXPECT_EQ(file.GetHandle(), 42);
    EXPECT_EQ(file.AsPackedFile(), nullptr);
    EXPECT_EQ(file.GetChar(), 'a');
    file.UngetChar();
    EXPECT_EQ(file.GetChar(), 'a');
    char buffer[3];
    // Exact reads do not compare counts: the result of Read alone.
    EXPECT_TRUE(file.ReadExact(3, buffer));
    // Emptied so that only the formatted text is compared.
    raw->bytes.clear();
    raw->position = 0;
    // Thirteen characters and one LF make 14; a converted line end would make 15.
    EXPECT_EQ(file.Printf("%s\n", "no conversion"), 14);
    EXPECT_EQ(std::string(raw->bytes.begin(), raw->bytes.end()), "no conversion\n");
    EXPECT_TRUE(file.WriteExact(2, "\n\n"));
  }
  EXPECT_TRUE(deleted);
}

}  // namespace
