/*
 * Checks a RIFF WAVE header, steps through the chunks behind it and decodes the format chunk. Each
 * function seeks for itself, so none relies on where an earlier call left the file.
 */
#include "engine/audio/QyRiffReader.h"

#include <algorithm>
#include <array>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyFile.h"

bool QyReadRiffHeader(QyFile& file, std::uint32_t* riffSize) {
  std::array<std::uint8_t, 12> header{};
  if (!file.Seek(0) || !file.ReadExact(12, header.data())) return false;
  const QyByteReader bytes(header);
  if (*bytes.ReadU32LE(0) != QyRiffId("RIFF") || *bytes.ReadU32LE(8) != QyRiffId("WAVE")) return false;
  if (riffSize) *riffSize = *bytes.ReadU32LE(4);
  return true;
}

bool QyWalkRiffChunks(QyFile& file, std::uint32_t end, const std::function<bool(const QyRiffChunk&)>& visit) {
  // Kept in 64 bits so a huge size cannot wrap: at offset 12, size 0xFFFFFFFF leads to 4294967315,
  // which ends the walk, where 32 bits would give 19 and carry on.
  std::uint64_t offset = 12;
  while (offset < end) {
    std::array<std::uint8_t, 8> header{};
    if (!file.Seek(static_cast<std::uint32_t>(offset)) || !file.ReadExact(8, header.data())) return false;
    const QyByteReader bytes(header);
    QyRiffChunk chunk;
    chunk.m_uiId = *bytes.ReadU32LE(0);
    chunk.m_uiSize = *bytes.ReadU32LE(4);
    chunk.m_uiDataOffset = static_cast<std::uint32_t>(std::min<std::uint64_t>(offset + 8, end));
    if (!visit(chunk)) return true;
    offset += 8u + static_cast<std::uint64_t>(chunk.m_uiSize);
  }
  return true;
}

bool QyReadWaveFormat(QyFile& file, const QyRiffChunk& chunk, platform::SoundFormat* format) {
  std::array<std::uint8_t, 18> raw{};
  // A 16-byte chunk fills everything up to bitsPerSample, and extraSize then reads as 0 from the
  // zeroed buffer. Longer chunks are cut to 18 bytes.
  const std::uint32_t count = std::min<std::uint32_t>(chunk.m_uiSize, 18);
  if (!file.Seek(chunk.m_uiDataOffset) || !file.ReadExact(count, raw.data())) return false;
  const QyByteReader bytes(raw);
  format->formatTag = *bytes.ReadU16LE(0);
  format->channels = *bytes.ReadU16LE(2);
  format->samplesPerSec = *bytes.ReadU32LE(4);
  format->avgBytesPerSec = *bytes.ReadU32LE(8);
  format->blockAlign = *bytes.ReadU16LE(12);
  format->bitsPerSample = *bytes.ReadU16LE(14);
  format->extraSize = *bytes.ReadU16LE(16);
  return true;
}
