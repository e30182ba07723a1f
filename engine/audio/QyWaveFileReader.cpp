/*
 * Checks a WAV file's headers and keeps its format, extra bytes and data size, without reading the
 * samples. Open hands a disk file to OpenFile, which drops the previous file's state, then runs
 * ReadFormat and FindData. Each walks the chunks on its own, up to the end that ReadFormat stores,
 * so ReadFormat must come first.
 */
#include "engine/audio/QyWaveFileReader.h"

#include <algorithm>
#include <array>

#include "engine/audio/QyRiffReader.h"
#include "engine/common/QyByteReader.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyPcDiskFile.h"

std::int32_t QyWaveFileReader::Open(const char* path) {
  if (!path) return QY_WAVE_E_INVALIDARG;
  platform::PlatformFile file = platform::PlatformFile::OpenForReading(path);
  if (!file.IsOpen()) {
    Close();
    return QY_WAVE_E_FAIL;
  }
  return OpenFile(std::make_unique<QyPcDiskFile>(std::move(file)));
}

std::int32_t QyWaveFileReader::OpenFile(std::unique_ptr<QyFile> file) {
  Close();
  m_pFile = std::move(file);
  if (!m_pFile) return QY_WAVE_E_FAIL;
  const std::int32_t read = ReadFormat();
  if (read != QY_WAVE_OK) {
    m_pFile.reset();
    return read;
  }
  // With 24 bits, say, GetFormat still gives the format, but the data size stays 0 because
  // FindData is not run.
  if (m_Format.bitsPerSample != 8 && m_Format.bitsPerSample != 16) return QY_WAVE_E_INVALIDARG;
  return FindData();
}

void QyWaveFileReader::Close() {
  m_pFile.reset();
  m_bHasFormat = false;
  m_Extra.clear();
  m_uiDataSize = 0;
}

std::int32_t QyWaveFileReader::ReadFormat() {
  std::uint32_t riffSize = 0;
  if (!QyReadRiffHeader(*m_pFile, &riffSize)) return QY_WAVE_E_FAIL;
  // Added in 64 bits, since 0xFFFFFFFF + 8 would wrap to 7 in 32; a size beyond the file is cut to
  // the file's length.
  m_uiRiffEnd = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(riffSize) + 8u, m_pFile->GetSize()));
  QyRiffChunk found;
  bool seen = false;
  if (!QyWalkRiffChunks(*m_pFile, m_uiRiffEnd,
                        [&](const QyRiffChunk& chunk) {
                          if (chunk.m_uiId != QyRiffId("fmt ")) return true;
                          found = chunk;
                          seen = true;
                          return false;
                        }) ||
      !seen || found.m_uiSize < 16) {
    return QY_WAVE_E_FAIL;
  }
  QyRiffChunk sixteen = found;
  sixteen.m_uiSize = 16;
  platform::SoundFormat format;
  if (!QyReadWaveFormat(*m_pFile, sixteen, &format)) return QY_WAVE_E_FAIL;
  format.extraSize = 0;
  if (format.formatTag != platform::kSoundFormatPcm) {
    std::array<std::uint8_t, 2> size{};
    if (!m_pFile->ReadExact(2, size.data())) return QY_WAVE_E_FAIL;
    // The check below counts the 16 fixed bytes and this 2-byte field: a chunk of 40 bytes has
    // room for 22 extra bytes, and a non-PCM chunk of 16 fails even with an extra size of 0.
    format.extraSize = *QyByteReader(size).ReadU16LE(0);
    // The extra bytes must lie inside the chunk.
    if (18u + format.extraSize > found.m_uiSize) return QY_WAVE_E_FAIL;
    m_Extra.resize(format.extraSize);
    if (format.extraSize && !m_pFile->ReadExact(format.extraSize, m_Extra.data())) return QY_WAVE_E_FAIL;
  }
  // Stored only after every read succeeded, so GetFormat gives null when this method fails.
  m_Format = format;
  m_bHasFormat = true;
  return QY_WAVE_OK;
}

std::int32_t QyWaveFileReader::FindData() {
  if (!m_pFile) return QY_WAVE_E_NOTINITIALIZED;
  bool seen = false;
  if (!QyWalkRiffChunks(*m_pFile, m_uiRiffEnd,
                        [&](const QyRiffChunk& chunk) {
                          if (chunk.m_uiId != QyRiffId("data")) return true;
                          m_uiDataSize = chunk.m_uiSize;
                          seen = true;
                          return false;
                        }) ||
      !seen) {
    return QY_WAVE_E_FAIL;
  }
  return QY_WAVE_OK;
}
