/*
 * Checks the WAV stream, the WAV header reader and the MP3 stream on files built in memory. Each
 * test builds its bytes with WaveWriter or MakeMp3, hands them over through OpenFile and compares
 * what comes back, including the answers for malformed files and failing reads. The two WAV
 * readers differ on purpose in these expectations: the stream needs the format before the data,
 * the header reader takes either order.
 */
#include "engine/audio/QyAudioDataStreamWav.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/QyAudioDataStreamMP3.h"
#include "engine/audio/QyWaveFileReader.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/WaveWriter.h"

namespace {

int Open(QyAudioDataStreamWav& stream, const std::vector<std::uint8_t>& bytes) {
  return stream.OpenFile(std::make_unique<MemoryFile>(bytes));
}

// Five 16-bit samples, so ten bytes; the first byte is 1, which the rewind check relies on.
const std::vector<std::uint8_t> kTen = WaveWriter::Bytes(WaveWriter::Ramp(1, 5));

TEST(QyAudioDataStreamWavTest, OpensAndReadsTheDataChunk) {
  QyAudioDataStreamWav stream;
  // The three-byte LIST chunk stands between format and data, so the walk has to step over a chunk
  // of odd length.
  const std::vector<std::uint8_t> file =
      WaveWriter().Format(WaveWriter::Pcm(22050, 1, 16)).Chunk("LIST", {1, 2, 3}).Data(kTen).Build();
  ASSERT_EQ(Open(stream, file), 1);
  EXPECT_EQ(stream.GetFormat().samplesPerSec, 22050u);
  EXPECT_EQ(stream.GetFormat().blockAlign, 2u);
  EXPECT_EQ(stream.GetDataSize(), 10u);
  // The buffer is larger than the data. Reads of 6 and 10 bytes yield 6 and 4, and the next one 0.
  std::vector<std::uint8_t> read(16, 0xEE);
  EXPECT_EQ(stream.Read(read.data(), 6), 6);
  EXPECT_EQ(stream.Read(read.data() + 6, 10), 4) << "only what remains";
  EXPECT_EQ(stream.Read(read.data(), 10), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.begin() + 10), kTen);
  EXPECT_EQ(stream.Rewind(), 1);
  std::uint8_t first[2] = {};
  EXPECT_EQ(stream.Read(first, 2), 2);
  EXPECT_EQ(first[0], 1) << "back at the first sample";
  stream.Close();
  // After Close the answer is -1, which tells a missing file from the end of the data.
  EXPECT_EQ(stream.Read(first, 2), -1);
  EXPECT_EQ(stream.Rewind(), 0);
}

TEST(QyAudioDataStreamWavTest, ReadsAtMost18BytesOfALongFormatChunk) {
  QyAudioDataStreamWav stream;
  platform::SoundFormat format = WaveWriter::Pcm(8000, 2, 8);
  format.extraSize = 7;
  ASSERT_EQ(Open(stream, WaveWriter().Format(format, 40).Data(kTen).Build()), 1);
  EXPECT_EQ(stream.GetFormat().extraSize, 7u);
  EXPECT_EQ(stream.GetFormat().channels, 2u);
  // The 12-byte RIFF header, then 8 + 40 bytes of format chunk, then the 8-byte data header: the
  // data starts at 68.
  EXPECT_EQ(stream.GetDataOffset(), 12u + 48u + 8u);
}

TEST(QyAudioDataStreamWavTest, CutsADataChunkLongerThanTheFile) {
  WaveWriter writer;
  // The chunk claims nearly 4 GB but holds ten bytes, so the size must come from the file's end.
  writer.Format(WaveWriter::Pcm(22050, 1, 16)).Data(kTen, 0xFFFFFFF0u);
  std::vector<std::uint8_t> file = writer.Build();
  QyAudioDataStreamWav stream;
  ASSERT_EQ(Open(stream, file), 1);
  EXPECT_EQ(stream.GetDataSize(), 10u);
}

TEST(QyAudioDataStreamWavTest, RefusesMalformedFiles) {
  const platform::SoundFormat pcm = WaveWriter::Pcm(22050, 1, 16);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  WaveWriter wrongSize;
  wrongSize.Format(pcm).Data(kTen);
  wrongSize.riffSize = 1000;
  std::vector<std::uint8_t> notWave = WaveWriter().Format(pcm).Data(kTen).Build();
  // Byte 8 is the first letter of "WAVE".
  notWave[8] = 'A';
  std::vector<std::uint8_t> cut = WaveWriter().Format(pcm).Data(kTen).Build();
  WaveWriter huge;
  // The junk data starts at 20, and 20 + 0xFFFFFFF8 wraps to 12 in 32 bits, the junk chunk's own
  // header. A walk with 32-bit sums would come back to it for ever.
  huge.Chunk("junk", {1, 2}, 0xFFFFFFF8u).Format(pcm).Data(kTen);
  const Case cases[] = {
      {"empty", {}},
      {"RIFF size disagrees", wrongSize.Build()},
      {"not WAVE", notWave},
      {"data before fmt", WaveWriter().Data(kTen).Format(pcm).Build()},
      {"no data chunk", WaveWriter().Format(pcm).Chunk("LIST", {1, 2, 3, 4}).Build()},
      {"a chunk size that wraps past the end", huge.Build()},
      {"a cut header", std::vector<std::uint8_t>(cut.begin(), cut.begin() + 30)},
  };
  for (const Case& c : cases) {
    QyAudioDataStreamWav stream;
    EXPECT_EQ(Open(stream, c.bytes), 0) << c.what;
  }
}

TEST(QyAudioDataStreamWavTest, AFailingReadGivesMinusOne) {
  auto file =
      std::make_unique<MemoryFile>(WaveWriter().Format(WaveWriter::Pcm(22050, 1, 16)).Data(kTen).Build());
  // The stream owns the file after the move; this pointer stays valid as long as the stream keeps
  // it.
  MemoryFile* raw = file.get();
  QyAudioDataStreamWav stream;
  ASSERT_EQ(stream.OpenFile(std::move(file)), 1);
  // Set only after the open, which needs working reads itself.
  raw->readsBeforeFailure = 0;
  std::uint8_t bytes[4];
  EXPECT_EQ(stream.Read(bytes, 4), -1);
}

TEST(QyWaveFileReaderTest, ReadsFormatAndDataSizeAndRefusesOtherWidths) {
  QyWaveFileReader reader;
  const std::vector<std::uint8_t> file =
      WaveWriter().Data(kTen).Format(WaveWriter::Pcm(11025, 1, 8)).Build();  // order is free here
  EXPECT_EQ(reader.OpenFile(std::make_unique<MemoryFile>(file)), QY_WAVE_OK);
  ASSERT_NE(reader.GetFormat(), nullptr);
  EXPECT_EQ(reader.GetFormat()->samplesPerSec, 11025u);
  EXPECT_EQ(reader.GetDataSize(), 10u);

  // A width of 24 bits is refused, yet the format stays readable;
  // QyAudioManager::PrepareDefinition uses a format in that case too.
  EXPECT_EQ(reader.OpenFile(std::make_unique<MemoryFile>(
                WaveWriter().Format(WaveWriter::Pcm(44100, 1, 24)).Data(kTen).Build())),
            QY_WAVE_E_INVALIDARG);
  ASSERT_NE(reader.GetFormat(), nullptr) << "the format was read all the same";
  EXPECT_EQ(reader.GetFormat()->bitsPerSample, 24u);

  platform::SoundFormat adpcm = WaveWriter::Pcm(22050, 1, 16);
  adpcm.formatTag = 2;
  adpcm.extraSize = 4;
  // The 22 bytes are 18 of fixed fields and the 4 extra bytes announced by extraSize.
  EXPECT_EQ(reader.OpenFile(std::make_unique<MemoryFile>(WaveWriter().Format(adpcm, 22).Data(kTen).Build())),
            QY_WAVE_OK);
  EXPECT_EQ(reader.GetExtraBytes().size(), 4u);
  adpcm.extraSize = 400;  // more extra bytes than the chunk holds
  EXPECT_EQ(reader.OpenFile(std::make_unique<MemoryFile>(WaveWriter().Format(adpcm, 22).Data(kTen).Build())),
            QY_WAVE_E_FAIL);
  EXPECT_EQ(reader.OpenFile(std::make_unique<MemoryFile>(
                WaveWriter().Format(WaveWriter::Pcm(44100, 1, 16), 14).Data(kTen).Build())),
            QY_WAVE_E_FAIL)
      << "a format chunk under 16 bytes";
  EXPECT_EQ(reader.OpenFile(
                std::make_unique<MemoryFile>(WaveWriter().Format(WaveWriter::Pcm(44100, 1, 16)).Build())),
            QY_WAVE_E_FAIL)
      << "no data";
  EXPECT_EQ(reader.Open(nullptr), QY_WAVE_E_INVALIDARG);
  EXPECT_EQ(reader.Open("/nonexistent/file.wav"), QY_WAVE_E_FAIL);
}

TEST(QyAudioDataStreamMP3Test, DecodesToTheSourceLengthAndRefusesNonMp3) {
  const std::vector<std::int16_t> source = WaveWriter::Sine(22050, 1, 12345, 300.0);
  QyAudioDataStreamMP3 stream;
  ASSERT_EQ(stream.OpenFile(std::make_unique<MemoryFile>(MakeMp3(source, 22050, 1, 64))), 1);
  const platform::SoundFormat format = stream.GetFormat();
  EXPECT_EQ(format.formatTag, 1u);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  EXPECT_EQ(format.blockAlign, 2u);
  EXPECT_EQ(format.avgBytesPerSec, 44100u);
  std::vector<std::uint8_t> pcm(100000);
  int total = 0;
  for (int got; (got = stream.Read(pcm.data(), 4096)) > 0;) total += got;
  // Two bytes for each of the 12345 mono samples, 24690 in all: the decoder must not leave the
  // encoder's padding in the output.
  EXPECT_EQ(total, 12345 * 2);
  EXPECT_EQ(stream.Rewind(), 1);
  // A full 4096 bytes shows that Rewind works after the end was reached.
  EXPECT_EQ(stream.Read(pcm.data(), 4096), 4096);

  QyAudioDataStreamMP3 bad;
  // A valid WAV file has no MP3 frame to decode. The failed stream must then answer 0 instead of
  // reaching for a decoder.
  EXPECT_EQ(bad.OpenFile(std::make_unique<MemoryFile>(WaveWriter::Pcm16File(22050, 1, source))), 0);
  EXPECT_EQ(bad.Read(pcm.data(), 16), 0);
  EXPECT_EQ(bad.Rewind(), 0);
}

}  // namespace
