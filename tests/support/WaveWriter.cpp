/*
 * Chunks are appended as little pieces of bytes to one growing body, and Build wraps that body in
 * the RIFF header without changing it, so a writer can be built from repeatedly. The chunk calls
 * return the writer for chaining, in the order the file should have. Sizes are computed from the
 * bytes unless the caller overrides them, which lets a test make a header disagree with its
 * contents.
 */
#include "tests/support/WaveWriter.h"

#include <cmath>

#include "tests/support/LittleEndianBytes.h"

platform::SoundFormat WaveWriter::Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
  platform::SoundFormat format;
  format.formatTag = platform::kSoundFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  // The byte rate depends on this, so it is set first. Stereo at 16 bits gives 2 * 16 / 8 = 4
  // bytes a frame, and 176400 bytes a second at 44100.
  format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

std::vector<std::uint8_t> WaveWriter::Bytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (std::int16_t sample : samples) AppendU16(bytes, static_cast<std::uint16_t>(sample));
  return bytes;
}

std::vector<std::uint8_t> WaveWriter::Pcm16File(std::uint32_t rate, std::uint16_t channels,
                                                const std::vector<std::int16_t>& samples) {
  return WaveWriter().Format(Pcm(rate, channels, 16)).Data(Bytes(samples)).Build();
}

std::vector<std::int16_t> WaveWriter::Sine(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames,
                                           double hertz, double amplitude) {
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(frames) * channels);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // The cast needs a value within 16 bits, so the amplitude must not exceed 32767.
    const auto value = static_cast<std::int16_t>(amplitude * std::sin(2.0 * M_PI * hertz * i / rate));
    for (std::uint16_t c = 0; c < channels; ++c) samples.push_back(value);
  }
  return samples;
}

std::vector<std::int16_t> WaveWriter::Ramp(std::uint16_t channels, std::uint32_t frames) {
  std::vector<std::int16_t> samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    // Values run from 1 to 30000 and then start again at 1, so no sample is zero and none
    // overflows.
    for (std::uint16_t c = 0; c < channels; ++c) samples.push_back(static_cast<std::int16_t>(1 + i % 30000));
  }
  return samples;
}

WaveWriter& WaveWriter::Chunk(const std::string& id, const std::vector<std::uint8_t>& data,
                              std::optional<std::uint32_t> declaredSize) {
  // An id shorter than four characters is filled with spaces and a longer one is cut, keeping the
  // header at eight bytes.
  for (int i = 0; i < 4; ++i)
    m_body.push_back(static_cast<std::uint8_t>(i < static_cast<int>(id.size()) ? id[i] : ' '));
  AppendU32(m_body, declaredSize.value_or(static_cast<std::uint32_t>(data.size())));
  m_body.insert(m_body.end(), data.begin(), data.end());
  return *this;
}

WaveWriter& WaveWriter::Format(const platform::SoundFormat& format, std::uint32_t chunkSize) {
  std::vector<std::uint8_t> bytes;
  AppendU16(bytes, format.formatTag);
  AppendU16(bytes, format.channels);
  AppendU32(bytes, format.samplesPerSec);
  AppendU32(bytes, format.avgBytesPerSec);
  AppendU16(bytes, format.blockAlign);
  AppendU16(bytes, format.bitsPerSample);
  AppendU16(bytes, format.extraSize);
  // At the default 16 bytes this drops extraSize, written last.
  bytes.resize(chunkSize, 0);
  return Chunk("fmt ", bytes);
}

WaveWriter& WaveWriter::Data(const std::vector<std::uint8_t>& bytes,
                             std::optional<std::uint32_t> declaredSize) {
  return Chunk("data", bytes, declaredSize);
}

std::vector<std::uint8_t> WaveWriter::Build() const {
  std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
  // The 4 counts the WAVE tag. Two mono 16-bit samples make a body of 24 + 12 = 36 bytes, so the
  // size is 40 and the file 48.
  AppendU32(file, riffSize.value_or(static_cast<std::uint32_t>(m_body.size() + 4)));
  file.insert(file.end(), {'W', 'A', 'V', 'E'});
  file.insert(file.end(), m_body.begin(), m_body.end());
  return file;
}
