#pragma once
// The chunk walk of RIFF WAVE files, bounded by the file.

#include <cstdint>
#include <functional>

#include "platform/SoundOutput.h"

class QyFile;

/// Four-character chunk ids as read little-endian.
constexpr std::uint32_t QyRiffId(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

/// One chunk: its id, the offset of its data and its declared size.
struct QyRiffChunk {
  std::uint32_t m_uiId = 0;
  std::uint32_t m_uiDataOffset = 0;
  std::uint32_t m_uiSize = 0;
};

/// Reads the 12-byte header ("RIFF", size, "WAVE") from the file's start;
/// the RIFF size through `riffSize`. False when it is not there.
bool QyReadRiffHeader(QyFile& file, std::uint32_t* riffSize);

/// Walks the chunks from offset 12 while the offset is below `end`: for each
/// whole 8-byte header read, calls `visit`, which returns false to stop
/// (the file then stands at the chunk's data). The next chunk starts at
/// offset + 8 + size, no pad byte, computed in 64 bits: one past `end` ends
/// the walk. False when a header cannot be read or a seek fails.
bool QyWalkRiffChunks(QyFile& file, std::uint32_t end, const std::function<bool(const QyRiffChunk&)>& visit);

/// Reads up to 18 bytes of a "fmt " chunk (the rest zero) into a format.
bool QyReadWaveFormat(QyFile& file, const QyRiffChunk& chunk, platform::SoundFormat* format);
