/*
 * Tests the path of a saved game from chunk writer to save to image and back through the lookups.
 * The first tests compare written bytes with fixed offsets and with images from SaveImageBuilder.
 * The fixture tests search a four-chunk save, and the last ones feed altered bytes to the image
 * and expect refusal, or acceptance where the bytes are unusual but valid. Assertion failures are
 * checked by their text.
 */
#include "xq/util/XQSaveGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQByteBuffer.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

std::string SaveGameFatalText(const std::function<void()>& action) {
  return QyFatalTextOf(action, "(no fatal error)");
}

// WriteImage receives no size, so the vector must already have the save's total size when it is
// called.
std::vector<std::uint8_t> ImageBytes(const XQSaveGame& save) {
  std::vector<std::uint8_t> bytes(save.GetTotalSize());
  save.WriteImage(bytes.data());
  return bytes;
}

// Returns the number the save gave the chunk. A null text adds nothing, so by default the string
// table stays empty. The version is set separately because a new writer starts at 0.
std::uint32_t AddChunk(XQSaveGame& save, const char* ident, const std::vector<std::uint8_t>& data,
                       const char* text = nullptr, std::uint32_t instance = 0, std::uint32_t version = 0) {
  XQSaveGameChunkWriter writer(ident, instance);
  writer.SetVersion(version);
  writer.GetDataBuffer().Assign(data.data(), static_cast<std::uint32_t>(data.size()));
  writer.AddString(text);
  return save.AddChunk(writer);
}

TEST(XQSaveGameTest, SaveWithoutChunksIsTheFileHeaderAlone) {
  XQSaveGame save(20);
  const std::vector<std::uint8_t> image = ImageBytes(save);
  ASSERT_EQ(image.size(), 32u);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "ZOR_SAVE");
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 16), 20u);
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 28), 0u);
  // Comparing the whole image also covers the bytes that the field checks above skip.
  EXPECT_EQ(image, SaveImageBuilder(20).Build());
}

TEST(XQSaveGameTest, ChunksAreLaidOutWithHeadersStringsAndPadding) {
  XQSaveGame save(7);
  EXPECT_EQ(AddChunk(save, "FIRST___", {1, 2, 3, 4, 5}, "abc", 3, 9), 1u);
  EXPECT_EQ(AddChunk(save, "SECOND__", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "abc"), 2u);
  // The file header takes 32 bytes. The first chunk needs 32 + 5 + 4 = 41, padded to 48; the
  // second needs 32 + 12 + 4 = 48 and no padding.
  EXPECT_EQ(save.GetTotalSize(), 32u + 48u + 48u);
  const std::vector<std::uint8_t> image = ImageBytes(save);

  EXPECT_EQ(SaveImageBuilder::GetU32(image, 28), 32u);
  EXPECT_EQ(std::string(image.begin() + 32, image.begin() + 40), "FIRST___");
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 40), 3u);   // instance
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 44), 1u);   // number
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 48), 9u);   // version
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 52), 5u);   // data size
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 56), 4u);   // string table size
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 60), 80u);  // next chunk
  EXPECT_EQ(image[64], 1);
  // The data fill bytes 64 to 68, so the text with its terminator starts at 69 and the padding at
  // 73, up to the next header at 80.
  EXPECT_EQ(std::string(image.begin() + 69, image.begin() + 73), std::string("abc") + '\0');
  EXPECT_EQ(std::string(image.begin() + 73, image.begin() + 80), "*******");
  // 12 data bytes and a 4-byte table end on a multiple of 16: no padding.
  EXPECT_EQ(SaveImageBuilder::GetU32(image, 80 + 28), 0u);
  EXPECT_EQ(image.size(), 128u);

  const std::vector<std::uint8_t> expected =
      SaveImageBuilder(7)
          .Add("FIRST___", {1, 2, 3, 4, 5}, {'a', 'b', 'c', 0}, 3, 9)
          .Add("SECOND__", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {'a', 'b', 'c', 0})
          .Build();
  EXPECT_EQ(image, expected);
}

TEST(XQSaveGameTest, NumbersFollowTheOrderOfAdding) {
  XQSaveGame save(20);
  XQSaveGameChunkWriter outer("OUTER___", 0);
  // A chunk written while another is being prepared is added first.
  const std::uint32_t inner = AddChunk(save, "INNER___", {});
  // The outer chunk stores the inner chunk's number as a reference, which is known only once the
  // inner chunk has been added. The number comes from AddChunk, not from creating the writer.
  outer.GetDataBuffer().Assign(SaveImageBuilder::U32(inner).data(), 4);
  EXPECT_EQ(save.AddChunk(outer), 2u);
  EXPECT_EQ(inner, 1u);
  EXPECT_EQ(save.GetNumChunks(), 2u);
}

// Each offset is the sum of the lengths before it, terminators included: "one" takes 4 bytes
// twice, the empty text takes 1, and "two" takes 4 from offset 9, which makes 13.
TEST(XQSaveGameTest, StringTableKeepsEveryTextAndItsOffset) {
  XQSaveGameChunkWriter writer("STRINGS_", 0);
  EXPECT_EQ(writer.AddString(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(writer.AddString("one"), 0u);
  EXPECT_EQ(writer.AddString("one"), 4u);
  EXPECT_EQ(writer.AddString(""), 8u);
  EXPECT_EQ(writer.AddString("two"), 9u);
  XQSaveGame save(20);
  save.AddChunk(writer);
  const XQSaveGameImage image(save);
  const XQSaveGameChunkHeader* chunk = image.FindChunkByNumber(1);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->GetStringTableSize(), 13u);
  EXPECT_STREQ(chunk->GetString(4), "one");
  EXPECT_STREQ(chunk->GetString(8), "");
  EXPECT_STREQ(chunk->GetString(9), "two");
  EXPECT_EQ(chunk->GetString(0xFFFFFFFF), nullptr);
  // Offset 13 equals the table size, so it is the smallest offset that is out of range.
  EXPECT_EQ(SaveGameFatalText([&] { chunk->GetString(13); }),
            "Assert failure: (stringId==0xFFFFFFFF||stringId<this->textSize)");
}

TEST(XQSaveGameTest, IdentifiersHaveEightCharacters) {
  EXPECT_EQ(SaveGameFatalText([] { XQSaveGameChunkId("SHORT", 0, 0); }),
            "Assert failure: (strlen(identIn)==8)");
  // The writer passes its identifier to XQSaveGameChunkId, so too long a name ends in the same
  // assertion as too short a one.
  EXPECT_EQ(SaveGameFatalText([] { XQSaveGameChunkWriter("NINE_CHAR", 0); }),
            "Assert failure: (strlen(identIn)==8)");
}

class XQSaveGameImageTest : public ::testing::Test {
 protected:
  // The data byte of each chunk equals its number, so one byte tells which chunk a lookup
  // returned. Identifiers, instances and versions repeat in different combinations so that each
  // field can be tested as a filter.
  XQSaveGameImageTest() {
    AddChunk(m_save, "ALPHA___", {1}, nullptr, 1, 0);
    AddChunk(m_save, "BETA____", {2}, nullptr, 1, 5);
    AddChunk(m_save, "ALPHA___", {3}, nullptr, 2, 5);
    AddChunk(m_save, "ALPHA___", {4}, nullptr, 2, 0);
  }
  // Gives 0 for a null header, a value no chunk holds, so a failed lookup shows up as a mismatch
  // instead of a null access.
  static std::uint8_t FirstByte(const XQSaveGameChunkHeader* header) {
    return header ? header->GetData()[0] : 0;
  }

  XQSaveGame m_save{20};
};

TEST_F(XQSaveGameImageTest, FindChunkTreatsZeroFieldsAsWildcards) {
  const XQSaveGameImage image(m_save);
  ASSERT_TRUE(image.IsValid());
  // The file header is in the list like a chunk, and its version field holds the save's header
  // value, here 20. That is why version 20 finds it below and 21 does not.
  const XQSaveGameChunkHeader* file = image.FindChunk(nullptr, XQSaveGameChunkId("ZOR_SAVE", 0, 0), 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetOffset(), 0u);
  EXPECT_EQ(image.FindChunk(nullptr, XQSaveGameChunkId("ZOR_SAVE", 0, 20), 0), file);
  EXPECT_EQ(image.FindChunk(nullptr, XQSaveGameChunkId("ZOR_SAVE", 0, 21), 0), nullptr);

  const XQSaveGameChunkId alpha("ALPHA___", 0, 0);
  const XQSaveGameChunkHeader* first = image.FindChunk(nullptr, alpha, 0);
  EXPECT_EQ(FirstByte(first), 1);
  // Passing the last result back in continues the search behind it; repeating this visits chunks
  // 1, 3 and 4 and then gives null.
  const XQSaveGameChunkHeader* second = image.FindChunk(first, alpha, 0);
  EXPECT_EQ(FirstByte(second), 3);
  EXPECT_EQ(FirstByte(image.FindChunk(second, alpha, 0)), 4);
  EXPECT_EQ(image.FindChunk(image.FindChunk(second, alpha, 0), alpha, 0), nullptr);

  EXPECT_EQ(FirstByte(image.FindChunk(nullptr, alpha, 4)), 4);
  EXPECT_EQ(image.FindChunk(nullptr, alpha, 2), nullptr);  // number 2 is a BETA____ chunk
  EXPECT_EQ(image.FindChunk(second, alpha, 1), nullptr);   // behind the previous header only
  EXPECT_EQ(FirstByte(image.FindChunk(nullptr, XQSaveGameChunkId("ALPHA___", 2, 0), 0)), 3);
  EXPECT_EQ(FirstByte(image.FindChunk(nullptr, XQSaveGameChunkId("ALPHA___", 0, 5), 0)), 3);
  // With every field of the identity a wildcard, the number alone decides.
  EXPECT_EQ(FirstByte(image.FindChunk(nullptr, XQSaveGameChunkId(), 2)), 2);
  EXPECT_EQ(image.FindChunk(nullptr, XQSaveGameChunkId("GAMMA___", 0, 0), 0), nullptr);
}

TEST_F(XQSaveGameImageTest, FindChunkByNumber) {
  const XQSaveGameImage image(m_save);
  EXPECT_EQ(image.FindChunkByNumber(0), nullptr);
  EXPECT_EQ(FirstByte(image.FindChunkByNumber(2)), 2);
  EXPECT_EQ(FirstByte(image.FindChunkByNumber(4)), 4);
  EXPECT_EQ(image.FindChunkByNumber(5), nullptr);
}

TEST(XQSaveGameImageOtherNumbersTest, LookupsFollowTheStoredNumbers) {
  // Numbers that are not the chunks' places: found by walking the chain.
  const std::vector<std::uint8_t> bytes = SaveImageBuilder()
                                              .Add("ALPHA___", {1}, {}, 0, 0, 7)
                                              .Add("ALPHA___", {2}, {}, 0, 0, 7)
                                              .Add("BETA____", {3}, {}, 0, 0, 1)
                                              .Build();
  // Entry 1 carries number 7, so the image cannot use numbers as positions. Number 7 occurs twice:
  // the first holder is returned, and a search continued from it reaches the second.
  const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.FindChunkByNumber(7)->GetData()[0], 1);
  EXPECT_EQ(image.FindChunkByNumber(1)->GetData()[0], 3);
  const XQSaveGameChunkHeader* first = image.FindChunk(nullptr, XQSaveGameChunkId("ALPHA___", 0, 0), 7);
  EXPECT_EQ(image.FindChunk(first, XQSaveGameChunkId("ALPHA___", 0, 0), 7)->GetData()[0], 2);
}

TEST_F(XQSaveGameImageTest, SharedBytesAndOwnCopies) {
  const XQSaveGameImage made(m_save);
  XQByteBuffer buffer;
  buffer.Assign(made.GetData(), made.GetSize());
  XQSaveGameImage shared(buffer);
  ASSERT_TRUE(shared.IsValid());
  EXPECT_EQ(shared.GetData(), buffer.GetData());
  // Until this call the image reads the buffer's own memory. Afterwards the buffer can be freed,
  // and the lookup below still works with the headers listed before the copy.
  shared.MakeOwnCopy();
  EXPECT_NE(shared.GetData(), buffer.GetData());
  buffer.Free();
  EXPECT_EQ(FirstByte(shared.FindChunkByNumber(3)), 3);

  const XQSaveGameImage copied(made.GetData(), made.GetSize());
  EXPECT_NE(copied.GetData(), made.GetData());
  EXPECT_EQ(std::memcmp(copied.GetData(), made.GetData(), made.GetSize()), 0);
}

// One way to spoil a good image; the text names the case in failure messages.
struct Damage {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> apply;
};

TEST(XQSaveGameImageRefusalTest, RefusesMalformedImages) {
  SaveImageBuilder builder;
  builder.Add("ALPHA___", {1, 2, 3}, {'a', 0}).Add("BETA____", {4, 5}, {'b', 0});
  const std::vector<std::uint8_t> good = builder.Build();
  const std::uint32_t first = builder.ChunkOffset(0);
  const std::uint32_t second = builder.ChunkOffset(1);
  {
    const XQSaveGameImage image(good.data(), static_cast<std::uint32_t>(good.size()));
    ASSERT_TRUE(image.IsValid());
  }
  // The good image has headers at 0, 32 and 80 and ends at 128. The edits break one rule at a
  // time: cutting at 80 + 31 leaves the last header one byte short, and a next offset of 84 lies
  // ahead but is not a multiple of 16. The offset 0x7FFFFFF0 passes both order and alignment, so
  // only the bounds check on the next header can refuse it.
  const Damage damages[] = {
      {"too short for the file header", [](auto& b) { b.resize(31); }},
      {"wrong magic", [](auto& b) { b[7] = 'X'; }},
      {"first chunk not at 32", [](auto& b) { SaveImageBuilder::PutU32(b, 28, 48); }},
      {"first chunk offset past the end", [](auto& b) { SaveImageBuilder::PutU32(b, 28, 0xFFFFFFF0); }},
      {"header cut off", [&](auto& b) { b.resize(second + 31); }},
      {"data past the end", [&](auto& b) { SaveImageBuilder::PutU32(b, first + 20, 1000); }},
      {"data size overflowing", [&](auto& b) { SaveImageBuilder::PutU32(b, first + 20, 0xFFFFFFFF); }},
      {"sizes overflowing together",
       [&](auto& b) {
         // In 32 bits these two sizes would add up to 0 and seem to fit in the 64 bytes behind the
         // first header.
         SaveImageBuilder::PutU32(b, first + 20, 0x80000000);
         SaveImageBuilder::PutU32(b, first + 24, 0x80000000);
       }},
      {"string table past the end", [&](auto& b) { SaveImageBuilder::PutU32(b, second + 24, 30); }},
      {"string table without its zero", [&](auto& b) { b[first + 32 + 3 + 1] = 'x'; }},
      {"next not a multiple of 16", [&](auto& b) { SaveImageBuilder::PutU32(b, first + 28, second + 4); }},
      {"next pointing back", [&](auto& b) { SaveImageBuilder::PutU32(b, second + 28, first); }},
      {"next pointing at itself", [&](auto& b) { SaveImageBuilder::PutU32(b, second + 28, second); }},
      {"next past the end", [&](auto& b) { SaveImageBuilder::PutU32(b, second + 28, 0x7FFFFFF0); }},
      {"file header with data past the end", [](auto& b) { SaveImageBuilder::PutU32(b, 20, 0x1000); }},
  };
  for (const Damage& damage : damages) {
    // Every case starts from a fresh copy, so damage does not add up.
    std::vector<std::uint8_t> bytes = good;
    damage.apply(bytes);
    const XQSaveGameImage copied(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_FALSE(copied.IsValid()) << damage.what;
    EXPECT_EQ(copied.GetSize(), 0u) << damage.what;
    EXPECT_EQ(copied.GetData(), nullptr) << damage.what;
    // Several cases fail only after earlier headers were accepted. A search with wildcards would
    // find those, so this shows that the list was emptied.
    EXPECT_EQ(copied.FindChunk(nullptr, XQSaveGameChunkId(), 0), nullptr) << damage.what;
    EXPECT_EQ(copied.FindChunkByNumber(1), nullptr) << damage.what;

    XQByteBuffer buffer;
    buffer.Assign(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The same bytes go through the buffer constructor, since sharing must not bypass the checks.
    const XQSaveGameImage shared(buffer);
    EXPECT_FALSE(shared.IsValid()) << damage.what;
    EXPECT_EQ(shared.FindChunkByNumber(2), nullptr) << damage.what;
  }
  // Without bytes there is no magic to compare, so an empty input counts as refused, not as a save
  // without chunks.
  const XQSaveGameImage empty(nullptr, 0);
  EXPECT_FALSE(empty.IsValid());
}

TEST(XQSaveGameImageRefusalTest, AcceptsTrailingBytesAndEmptyTables) {
  std::vector<std::uint8_t> bytes = SaveImageBuilder().Add("ALPHA___", {}).Build();
  // The walk stops at the next offset 0 and does not require the image to end there. The chunk's
  // string table is empty, so there is no last byte that would have to be zero.
  bytes.resize(bytes.size() + 5, 0);
  const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.FindChunkByNumber(1)->GetDataSize(), 0u);
}

}  // namespace
