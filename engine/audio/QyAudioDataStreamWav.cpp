/*
 * Finds the format and the data chunk of a RIFF WAVE file, then serves the data bytes in order.
 * OpenFile fills the format, offset and size that Read and Rewind depend on, so it must succeed
 * first.
 */
#include "engine/audio/QyAudioDataStreamWav.h"

#include <algorithm>

#include "engine/audio/QyRiffReader.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"

QyAudioDataStreamWav::QyAudioDataStreamWav() = default;

QyAudioDataStreamWav::~QyAudioDataStreamWav() {
  Close();
}

int QyAudioDataStreamWav::Open(const char* name) {
  QyFileManager* files = QyFileManager::Find();
  if (!files || !name) return 0;
  return OpenFile(std::unique_ptr<QyFile>(files->OpenFile(name, false)));
}

int QyAudioDataStreamWav::OpenFile(std::unique_ptr<QyFile> file) {
  m_pFile = std::move(file);
  if (!m_pFile) return 0;
  const std::uint32_t size = m_pFile->GetSize();
  std::uint32_t riffSize = 0;
  if (!QyReadRiffHeader(*m_pFile, &riffSize)) return 0;
  // The sum is made in 64 bits, so a RIFF size near the 32-bit limit can't wrap round to match.
  if (static_cast<std::uint64_t>(riffSize) + 8u != size) return 0;
  bool formatSeen = false;
  bool dataSeen = false;
  bool failed = false;
  // Returning false ends the walk, both on failure and once the data is found, so chunks after
  // "data" are not looked at.
  const bool walked = QyWalkRiffChunks(*m_pFile, size, [&](const QyRiffChunk& chunk) {
    if (chunk.m_uiId == QyRiffId("fmt ")) {
      m_Format = platform::SoundFormat{};
      if (!QyReadWaveFormat(*m_pFile, chunk, &m_Format)) {
        failed = true;
        return false;
      }
      formatSeen = true;
    } else if (chunk.m_uiId == QyRiffId("data")) {
      if (!formatSeen) {
        failed = true;
        return false;
      }
      m_uiDataOffset = chunk.m_uiDataOffset;
      // With a file of 54 bytes and data from 44, a larger chunk size is cut to 10.
      m_uiDataSize = std::min(chunk.m_uiSize, size - chunk.m_uiDataOffset);
      dataSeen = true;
      return false;
    }
    return true;
  });
  if (!walked || failed || !dataSeen || !m_pFile->Seek(m_uiDataOffset)) return 0;
  m_uiBytesRead = 0;
  return 1;
}

int QyAudioDataStreamWav::Close() {
  m_pFile.reset();
  return 1;
}

int QyAudioDataStreamWav::Read(void* destination, std::uint32_t bytes) {
  if (!m_pFile) return -1;
  // After a successful open m_uiBytesRead never passes m_uiDataSize, so this can't wrap.
  const std::uint32_t count = std::min(bytes, m_uiDataSize - m_uiBytesRead);
  if (count == 0) return 0;
  if (!m_pFile->ReadExact(count, destination)) return -1;
  m_uiBytesRead += count;
  return static_cast<int>(count);
}

int QyAudioDataStreamWav::Rewind() {
  if (!m_pFile) return 0;
  m_pFile->Seek(m_uiDataOffset);
  m_uiBytesRead = 0;
  return 1;
}
