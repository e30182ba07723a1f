#pragma once
// Builds RIFF WAVE files in memory for the sound tests and fuzz seeds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SoundOutput.h"

/// Chunks in the order added; `Build` puts the 12-byte header in front
/// with the RIFF size of the rest (or `riffSize` when set).
class WaveWriter {
 public:
  /// A PCM format with consistent alignment and byte rate.
  static platform::SoundFormat Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits);
  /// A whole 16-bit PCM file of interleaved samples.
  static std::vector<std::uint8_t> Pcm16File(std::uint32_t rate, std::uint16_t channels,
                                             const std::vector<std::int16_t>& samples);
  /// Interleaved samples of a sine at `hertz` (same on every channel).
  static std::vector<std::int16_t> Sine(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames,
                                        double hertz, double amplitude = 8000.0);
  /// Interleaved samples counting 1, 2, 3 ... (each frame's channels equal).
  static std::vector<std::int16_t> Ramp(std::uint16_t channels, std::uint32_t frames);
  static std::vector<std::uint8_t> Bytes(const std::vector<std::int16_t>& samples);

  /// A chunk; `declaredSize` replaces the size written in its header.
  WaveWriter& Chunk(const std::string& id, const std::vector<std::uint8_t>& data,
                    std::optional<std::uint32_t> declaredSize = {});
  /// A "fmt " chunk of `chunkSize` bytes (the format's 18 bytes cut or padded).
  WaveWriter& Format(const platform::SoundFormat& format, std::uint32_t chunkSize = 16);
  WaveWriter& Data(const std::vector<std::uint8_t>& bytes, std::optional<std::uint32_t> declaredSize = {});

  std::vector<std::uint8_t> Build() const;

  std::optional<std::uint32_t> riffSize;

 private:
  std::vector<std::uint8_t> m_body;
};
