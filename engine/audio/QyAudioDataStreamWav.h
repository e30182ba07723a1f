#pragma once
// The decoder of RIFF WAVE files.

#include <cstdint>
#include <memory>

#include "engine/audio/QyDataStreamBase.h"

class QyFile;

/// Reads the PCM of a RIFF WAVE file through the engine's files (so inside
/// packs too). Open needs "RIFF" and "WAVE", a RIFF size of the file size
/// minus 8, a "fmt " chunk (up to 18 bytes read) and after it a "data"
/// chunk; a "data" chunk longer than the file is cut at its end. A file
/// whose chunks end without "data" fails. One thread at a time.
class QyAudioDataStreamWav : public QyAudioDataStreamBase {
 public:
  QyAudioDataStreamWav();
  ~QyAudioDataStreamWav() override;

  /// Opens a file through the file manager.
  int Open(const char* name) override;
  /// Opens an already open file (owned from now on).
  int OpenFile(std::unique_ptr<QyFile> file);
  int Close() override;
  /// Up to `bytes` of the data chunk: the count, 0 at its end, -1 on failure.
  int Read(void* destination, std::uint32_t bytes) override;
  /// Back to the first data byte; 1, or 0 without a file.
  int Rewind() override;
  platform::SoundFormat GetFormat() override { return m_Format; }

  std::uint32_t GetDataOffset() const { return m_uiDataOffset; }
  std::uint32_t GetDataSize() const { return m_uiDataSize; }

 private:
  std::uint32_t m_uiBytesRead = 0;
  platform::SoundFormat m_Format;
  std::unique_ptr<QyFile> m_pFile;
  std::uint32_t m_uiDataOffset = 0;
  std::uint32_t m_uiDataSize = 0;
};
