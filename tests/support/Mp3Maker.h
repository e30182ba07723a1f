#pragma once
// Encodes MP3 files in memory with libmp3lame, for the sound tests.

#include <cstdint>
#include <vector>

/// An MP3 of interleaved 16-bit samples (1 or 2 channels) at `kbps`, with
/// the encoder's gapless tag, so a gapless decoder gives back the source
/// length. Empty when encoding fails.
std::vector<std::uint8_t> MakeMp3(const std::vector<std::int16_t>& samples, std::uint32_t rate,
                                  std::uint32_t channels, int kbps = 128);
