/*
 * Runs the MP3 decoder on data encoded in memory and compares the format and the exact number of
 * bytes it delivers. MemorySource feeds the decoder through its read and seek calls, and DecodeAll
 * drains it to the end. Lengths are compared, not sample values. Each source is declared before
 * its decoder, because the decoder reads through a reference to it and has to be destroyed first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/Mp3Decoder.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/WaveWriter.h"

namespace platform {
namespace {

class MemorySource : public Mp3Source {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  std::int64_t Read(void* destination, std::uint64_t bytes) override {
    // Seek keeps m_at within the size, so the subtraction cannot wrap. At the end the count is 0,
    // which reports the end of the data rather than an error.
    const std::uint64_t count = std::min<std::uint64_t>(bytes, m_bytes.size() - m_at);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count) std::memcpy(destination, m_bytes.data() + m_at, count);
    m_at += count;
    return static_cast<std::int64_t>(count);
  }
  std::int64_t Seek(std::int64_t offset, int whence) override {
    // The values follow SEEK_SET, SEEK_CUR and SEEK_END: 0 counts from the start, 1 from the
    // current position, and others from the end.
    const std::int64_t base = whence == 0   ? 0
                              : whence == 1 ? static_cast<std::int64_t>(m_at)
                                            : static_cast<std::int64_t>(m_bytes.size());
    // A target outside the data fails and leaves the position alone; the end itself is allowed,
    // and the next read there gives 0.
    if (base + offset < 0 || base + offset > static_cast<std::int64_t>(m_bytes.size())) return -1;
    m_at = static_cast<std::uint64_t>(base + offset);
    return base + offset;
  }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::uint64_t m_at = 0;
};

// The bytes decoded to the end, or -1 when a read fails.
std::int64_t DecodeAll(Mp3Decoder& decoder) {
  std::vector<std::uint8_t> chunk(8192);
  std::int64_t total = 0;
  for (;;) {
    const std::int64_t got = decoder.Read(chunk.data(), chunk.size());
    if (got < 0) return -1;
    // Zero is the only clean end; a short read just adds to the total and the loop goes on.
    if (got == 0) return total;
    total += got;
  }
}

TEST(Mp3DecoderTest, DecodesAnEncodedFileToItsSourceLengthAndRewinds) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint32_t frames;
  };
  for (const Case& c : {Case{44100, 2, 30000}, Case{22050, 1, 11111}}) {
    MemorySource source(MakeMp3(WaveWriter::Sine(c.rate, c.channels, c.frames, 440.0), c.rate, c.channels));
    auto decoder = OpenMp3Decoder(source);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->SampleRate(), c.rate);
    EXPECT_EQ(decoder->Channels(), c.channels);
    EXPECT_EQ(decoder->BitsPerSample(), 16u);
    // Two bytes a sample: 30000 stereo frames give 120000 bytes, and 11111 mono frames give 22222.
    // Equality also requires that silence added by the encoder is trimmed.
    EXPECT_EQ(DecodeAll(*decoder), std::int64_t{c.frames} * c.channels * 2);
    ASSERT_TRUE(decoder->Rewind());
    EXPECT_EQ(DecodeAll(*decoder), std::int64_t{c.frames} * c.channels * 2);
  }
}

// Files joined end to end: the stream is the first track alone, in its own
// format, to a clean end, and the same again after a rewind.
TEST(Mp3DecoderTest, DecodesOnlyTheFirstOfJoinedTracks) {
  struct Track {
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint32_t frames;
    int kbps;
  };
  const Track stereo44{44100, 2, 4000, 128};
  const Track mono44{44100, 1, 4000, 64};
  const Track mono22{22050, 1, 3000, 64};
  const Track stereo48{48000, 2, 4000, 128};
  const auto encode = [](const Track& t) {
    return MakeMp3(WaveWriter::Sine(t.rate, t.channels, t.frames, 440.0), t.rate, t.channels, t.kbps);
  };
  // The joins cover a second track of the same format and ones that differ in rate, in channels or
  // in both, with the differing formats tried in both orders.
  const std::pair<Track, Track> joins[] = {{stereo44, stereo44}, {stereo44, mono22}, {mono22, stereo44},
                                           {stereo44, mono44},   {mono44, stereo44}, {stereo44, stereo48},
                                           {stereo48, stereo44}};
  for (const auto& [first, second] : joins) {
    SCOPED_TRACE(testing::Message() << first.rate << "x" << first.channels << " then " << second.rate << "x"
                                    << second.channels);
    std::vector<std::uint8_t> bytes = encode(first);
    const std::vector<std::uint8_t> after = encode(second);
    bytes.insert(bytes.end(), after.begin(), after.end());
    MemorySource source(bytes);
    auto decoder = OpenMp3Decoder(source);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->SampleRate(), first.rate);
    EXPECT_EQ(decoder->Channels(), first.channels);
    // For stereo44 this is 4000 * 2 * 2 = 16000 bytes, and for mono22 3000 * 1 * 2 = 6000.
    // Anything decoded from the second track would make the total larger.
    const std::int64_t length = std::int64_t{first.frames} * first.channels * 2;
    EXPECT_EQ(DecodeAll(*decoder), length);
    ASSERT_TRUE(decoder->Rewind());
    EXPECT_EQ(DecodeAll(*decoder), length);
  }
}

TEST(Mp3DecoderTest, RefusesDataWithoutAFrame) {
  // Three inputs without an MPEG frame: no bytes at all, a run of 0x41 that never holds the 0xFF a
  // frame header starts with, and a tiny PCM wave file. Opening must fail for each, instead of
  // giving a decoder that delivers nothing.
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(5000, 0x41),
        WaveWriter::Pcm16File(22050, 1, {1, 2, 3})}) {
    MemorySource source(bytes);
    EXPECT_EQ(OpenMp3Decoder(source), nullptr);
  }
}

}  // namespace
}  // namespace platform
