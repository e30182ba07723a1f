// The binary form of the named-data store (`XQNamedDataStore::BinaryWrite`).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQSeekableStream.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

// The second argument comes back when the action raises no fatal error, so an expectation on a
// message also fails when nothing was reported.
std::string BinaryStoreFatalText(const std::function<void()>& action) {
  return QyFatalTextOf(action, "(no fatal error)");
}

// Writes the store into a fresh growable stream and copies the bytes out, since the stream lives
// only as long as this call. The return value of BinaryWrite is handed on only when the caller
// passes a place for it.
std::vector<std::uint8_t> Binary(XQNamedDataStore& store, std::int32_t* result = nullptr) {
  XQStreamGrowableMemory stream;
  const std::int32_t seek = store.BinaryWrite(stream);
  if (result) *result = seek;
  // The total in the first word is replaced after a provisional one was written, which takes a
  // seek back. This catches a writer that leaves the position there instead of at the end.
  EXPECT_EQ(stream.GetPos(), stream.GetSize());
  return std::vector<std::uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// Little-endian reads of the written form.
struct Reader {
  // Held by reference, so the vector must outlive the reader.
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
  // The lowest byte comes first: 3B 00 00 00 gives 59. Reading through at() throws past the end,
  // so a form that is too short fails its test instead of giving stray values.
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes.at(at++)) << (8 * i);
    return v;
  }
  std::uint32_t U16() {
    // The position moves after both reads, because two increments of it within this expression
    // would have no fixed order.
    std::uint32_t v = bytes.at(at) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8;
    at += 2;
    return v;
  }
  std::uint32_t U8() { return bytes.at(at++); }
  float F32() {
    const std::uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  // Copies n raw bytes with no terminator expected. The n bytes must lie within the vector, so the
  // tests check the written length word first.
  std::string Text(std::size_t n) {
    std::string s(reinterpret_cast<const char*>(bytes.data() + at), n);
    at += n;
    return s;
  }
};

// A stream that takes at most `capacity` bytes in all.
class ShortStream : public XQSeekableStream {
 public:
  explicit ShortStream(std::uint32_t capacity) : m_capacity(capacity) {}
  // Counts bytes and drops them. With a capacity of 10, three writes of 4 take 4, 4 and 2, and the
  // short count is what tells the caller of the failure. The position must stay within the
  // capacity, or the unsigned difference would wrap.
  std::uint32_t Write(const void*, std::uint32_t count) override {
    const std::uint32_t taken = std::min(count, m_capacity - m_pos);
    m_pos += taken;
    return taken;
  }
  std::uint32_t Read(void*, std::uint32_t) override { return 0; }
  // Every offset counts from the start; the origin argument is ignored.
  std::int32_t Seek(std::int32_t offset, std::uint32_t) override {
    m_pos = static_cast<std::uint32_t>(offset);
    return 0;
  }
  std::uint32_t GetSize() override { return m_pos; }
  std::uint32_t GetPos() override { return m_pos; }

 private:
  std::uint32_t m_capacity;
  std::uint32_t m_pos = 0;
};

TEST(XQNamedDataBinaryWriteTest, EmptyStoreWrites12BytesWithTotal24) {
  XQNamedDataStore store;
  // A value that success does not return, so the 0 below must come from BinaryWrite.
  std::int32_t result = -7;
  const std::vector<std::uint8_t> bytes = Binary(store, &result);
  ASSERT_EQ(bytes.size(), 12u);
  Reader r{bytes};
  EXPECT_EQ(r.U32(), 24u);  // the provisional 12 replaced
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(result, 0);  // the memory stream's Seek: success
}

// The form takes 12 bytes of header, 6 for the block (name hash and 16-bit value count) and 10 for
// the value (hash, type, array flag and four data bytes). The total is a storage figure and not
// this length: 24, plus 8 + 6 for the block, plus 16 + 5 for the value, makes 59.
TEST(XQNamedDataBinaryWriteTest, OneIntegerIs28BytesWithTotal59) {
  XQNamedDataStore store;
  const std::int32_t value = -123456;
  store.NewSingleValue("Block", "count", XQ_NDT_INTEGER, &value);
  const std::vector<std::uint8_t> bytes = Binary(store);
  ASSERT_EQ(bytes.size(), 28u);
  Reader r{bytes};
  EXPECT_EQ(r.U32(), 59u);
  EXPECT_EQ(r.U32(), 1u);
  EXPECT_EQ(r.U32(), 1u);
  // Names are their case-blind hashes.
  EXPECT_EQ(r.U32(), XQHashStr::Hash("BLOCK"));
  EXPECT_EQ(r.U16(), 1u);
  EXPECT_EQ(r.U32(), XQHashStr::Hash("COUNT"));
  EXPECT_EQ(r.U8(), 1u);
  EXPECT_EQ(r.U8(), 0u);
  EXPECT_EQ(static_cast<std::int32_t>(r.U32()), value);
}

// Values come out in the order they were added, so the reader walks them in turn. Type and flag
// are one byte each, and the flag is 0 for a single value. Steps of 4 skip a name hash, steps of 6
// skip hash, type and flag together.
TEST(XQNamedDataBinaryWriteTest, SingleValuesOfEveryType) {
  XQNamedDataStore store;
  const float f = 2.5f;
  const std::int32_t yes = 1;
  const float xyz[3] = {1.0f, -2.0f, 0.5f};
  store.NewSingleValue("b", "f", XQ_NDT_FLOAT, &f);
  store.NewSingleValue("b", "s", XQ_NDT_STRING, "abc");
  store.NewSingleValue("b", "t", XQ_NDT_BOOLEAN, &yes);
  store.NewSingleValue("b", "v", XQ_NDT_VECTOR3, xyz);
  store.NewSingleValue("b", "h", XQ_NDT_HEX_BYTES, "0a ff 7B");
  store.NewSingleValue("b", "m", XQ_NDT_MUTABLE_STRING, "mutable");
  const std::vector<std::uint8_t> bytes = Binary(store);
  Reader r{bytes};
  // Storage: 24 + 8 + 16 x 6 + 6 + 5 x 6, plus 0 (float), 3 + 8 (string),
  // 0 (boolean), 16 (vector), 3 + 6 (hex), 7 + 8 (mutable string).
  EXPECT_EQ(r.U32(), 24u + 8 + 96 + 6 + 30 + 11 + 16 + 9 + 15);
  EXPECT_EQ(r.U32(), 1u);
  EXPECT_EQ(r.U32(), 6u);
  r.U32();
  EXPECT_EQ(r.U16(), 6u);
  r.at += 4;
  EXPECT_EQ(r.U8(), 2u);
  EXPECT_EQ(r.U8(), 0u);
  EXPECT_EQ(r.F32(), 2.5f);
  // A three-character string: 4 + 1 + 1 + 4 + 3 bytes.
  const std::size_t stringStart = r.at;
  r.at += 4;
  EXPECT_EQ(r.U8(), 3u);
  EXPECT_EQ(r.U8(), 0u);
  EXPECT_EQ(r.U32(), 3u);
  EXPECT_EQ(r.Text(3), "abc");
  EXPECT_EQ(r.at - stringStart, 13u);
  r.at += 6;
  EXPECT_EQ(r.U32(), 1u);
  r.at += 6;
  EXPECT_EQ(r.F32(), 1.0f);
  EXPECT_EQ(r.F32(), -2.0f);
  EXPECT_EQ(r.F32(), 0.5f);
  // Three pairs separated by blanks: count 3 and three bytes.
  r.at += 4;
  EXPECT_EQ(r.U8(), 6u);
  EXPECT_EQ(r.U8(), 0u);
  // Hexadecimal data has a 16-bit count, while a string has a 32-bit length.
  EXPECT_EQ(r.U16(), 3u);
  EXPECT_EQ(r.U8(), 0x0Au);
  EXPECT_EQ(r.U8(), 0xFFu);
  EXPECT_EQ(r.U8(), 0x7Bu);
  r.at += 4;
  EXPECT_EQ(r.U8(), 7u);
  r.U8();
  EXPECT_EQ(r.U32(), 7u);
  EXPECT_EQ(r.Text(7), "mutable");
  EXPECT_EQ(r.at, bytes.size());
}

TEST(XQNamedDataBinaryWriteTest, ArraysWriteTheirCountAndElements) {
  XQNamedDataStore store;
  const std::int32_t ints[3] = {7, -8, 9};
  store.NewArrayWithValues("a", "ints", XQ_NDT_INTEGER, 3, ints, 0);
  store.NewArrayValue("a", "empty", XQ_NDT_FLOAT, 0);
  // An array has to be closed even when it has no elements, since the store refuses a new value
  // while one is open.
  store.EndArrayValue();
  const char texts[] = "ab\0\0xyz\0";  // packed, each padded to 4
  store.NewArrayWithValues("a", "texts", XQ_NDT_STRING, 2, texts, 0);
  store.NewArrayValue("a", "hex", XQ_NDT_HEX_BYTES, 2);
  store.NewArrayElement(XQ_NDT_HEX_BYTES, 0, "01 02");
  store.NewArrayElement(XQ_NDT_HEX_BYTES, 1, "");
  store.EndArrayValue();
  const std::vector<std::uint8_t> bytes = Binary(store);
  Reader r{bytes};
  // 24 + 8 + 64 + 6 + 20, then: ints 3 + 16, empty 3, texts 3 + 14 + 15,
  // hex 3 + 12 + 10.
  EXPECT_EQ(r.U32(), 24u + 8 + 64 + 6 + 20 + 19 + 3 + 32 + 25);
  // Skips the header and the block's hash and count; the next step skips the first value's hash.
  r.at = 12 + 6;
  r.at += 4;
  EXPECT_EQ(r.U8(), 1u);
  EXPECT_EQ(r.U8(), 1u);
  EXPECT_EQ(r.U16(), 3u);
  EXPECT_EQ(static_cast<std::int32_t>(r.U32()), 7);
  EXPECT_EQ(static_cast<std::int32_t>(r.U32()), -8);
  EXPECT_EQ(static_cast<std::int32_t>(r.U32()), 9);
  // The empty array: type, flag 1, count 0 and nothing more.
  r.at += 4;
  EXPECT_EQ(r.U8(), 2u);
  EXPECT_EQ(r.U8(), 1u);
  EXPECT_EQ(r.U16(), 0u);
  r.at += 4;
  EXPECT_EQ(r.U8(), 3u);
  EXPECT_EQ(r.U8(), 1u);
  EXPECT_EQ(r.U16(), 2u);
  EXPECT_EQ(r.U32(), 2u);
  EXPECT_EQ(r.Text(2), "ab");
  EXPECT_EQ(r.U32(), 3u);
  EXPECT_EQ(r.Text(3), "xyz");
  r.at += 6;
  EXPECT_EQ(r.U16(), 2u);
  EXPECT_EQ(r.U16(), 2u);
  EXPECT_EQ(r.U8(), 1u);
  EXPECT_EQ(r.U8(), 2u);
  // An empty text still writes its count, 0, with no bytes behind it.
  EXPECT_EQ(r.U16(), 0u);
  EXPECT_EQ(r.at, bytes.size());
}

// The conversion steps through the text three characters at a time and reads up to two digits at
// each offset, passing over a leading blank. The first offset without a digit ends it, and what
// was converted before stays.
TEST(XQNamedDataBinaryWriteTest, HexTextsConvertPairByPair) {
  const struct {
    const char* text;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"", {}},
      {"zz 01", {}},            // no digit at offset 0: nothing
      {"01 02 zz 04", {1, 2}},  // stops where the pattern no longer matches
      {"1  2  3", {1, 2, 3}},   // one digit is a byte too
      {"1 2 3", {1, 3}},        // offsets 0, 3: "1", " 3"
      {"a", {0xA}},
      {"0102", {1, 2}},  // offsets 0, 3: "01", "2"
      {"AB CD", {0xAB, 0xCD}},
  };
  for (const auto& c : cases) {
    XQNamedDataStore store;
    store.NewSingleValue("b", "h", XQ_NDT_HEX_BYTES, c.text);
    const std::vector<std::uint8_t> bytes = Binary(store);
    Reader r{bytes};
    // Header, block, then the value's hash, type and flag: the count stands at offset 24.
    r.at = 12 + 6 + 6;
    ASSERT_EQ(r.U16(), c.bytes.size()) << c.text;
    for (std::uint8_t expected : c.bytes) EXPECT_EQ(r.U8(), expected) << c.text;
    EXPECT_EQ(r.at, bytes.size()) << c.text;
  }
}

TEST(XQNamedDataBinaryWriteTest, LimitsAreFatalAssertions) {
  // A hexadecimal text of 2,047 bytes; 2,046 still pass.
  std::string hex;
  // Only the first pair has no blank before it, so n bytes take 3n - 1 characters. The substr()
  // below relies on this to cut exactly 2,046 bytes.
  for (int i = 0; i < 2047; ++i) hex += i == 0 ? "7f" : " 7f";
  XQNamedDataStore bigHex;
  bigHex.NewArrayValue("b", "h", XQ_NDT_HEX_BYTES, 2);
  bigHex.NewArrayElement(XQ_NDT_HEX_BYTES, 0, hex.substr(0, 2046 * 3 - 1).c_str());
  bigHex.NewArrayElement(XQ_NDT_HEX_BYTES, 1, hex.c_str());
  bigHex.EndArrayValue();
  EXPECT_EQ(BinaryStoreFatalText([&] { Binary(bigHex); }),
            "Assert failure: (numBytesConverted <= XQNDS_MAXSIZE_DATA_ITEM - sizeof(XQuint16))");

  XQNamedDataStore manyElements;
  // The store itself accepts this array; only the binary form refuses it, because its element
  // count has 16 bits.
  manyElements.NewArrayValue("b", "a", XQ_NDT_INTEGER, 65536);
  manyElements.EndArrayValue();
  EXPECT_EQ(BinaryStoreFatalText([&] { Binary(manyElements); }),
            "Assert failure: (ptrRec->m_numElements <= XQUINT16_MAX)");

  XQNamedDataStore manyValues;
  const std::int32_t zero = 0;
  for (int i = 0; i < 65536; ++i)
    manyValues.NewSingleValue("b", ("v" + std::to_string(i)).c_str(), XQ_NDT_INTEGER, &zero);
  EXPECT_EQ(BinaryStoreFatalText([&] { Binary(manyValues); }),
            "Assert failure: (numVarsInBlock <= XQUINT16_MAX)");

  // 65,535 elements are written.
  XQNamedDataStore fullArray;
  fullArray.NewArrayValue("b", "a", XQ_NDT_INTEGER, 65535);
  // Closed without setting an element, yet all 65,535 are written at four bytes each: 26 + 262,140
  // bytes.
  fullArray.EndArrayValue();
  EXPECT_EQ(Binary(fullArray).size(), 12u + 6 + 6 + 2 + 4u * 65535);

  // A stream that takes only 10 bytes fails the third word's write.
  ShortStream full(10);
  XQNamedDataStore empty;
  // The first two words take 8 bytes, which leaves 2 of the 4 that the third needs.
  EXPECT_EQ(BinaryStoreFatalText([&] { empty.BinaryWrite(full); }),
            "Assert failure: (stream.WriteInt32( m_numValuesInStore ))");
}

// Seeking back to fill in the total must go to where the form began, here 4, and not to the start
// of the stream. Otherwise the marker word would be overwritten and the total at offset 4 would
// stay provisional.
TEST(XQNamedDataBinaryWriteTest, WritesFromTheStreamsPositionAndEndsBehindTheForm) {
  XQNamedDataStore store;
  const std::int32_t one = 1;
  store.NewSingleValue("b", "x", XQ_NDT_INTEGER, &one);
  XQStreamGrowableMemory stream;
  stream.WriteInt32(0x11111111);
  store.BinaryWrite(stream);
  EXPECT_EQ(stream.GetPos(), 4u + 28u);
  std::vector<std::uint8_t> bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
  Reader r{bytes};
  EXPECT_EQ(r.U32(), 0x11111111u);
  EXPECT_EQ(r.U32(), 59u);
}

}  // namespace
