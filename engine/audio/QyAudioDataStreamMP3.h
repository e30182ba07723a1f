#pragma once
// The decoder of MP3 files.

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/QyDataStreamBase.h"
#include "platform/Mp3Decoder.h"

class QyFile;

/// Decodes an MP3 file, read through the engine's files, to 16-bit PCM
/// (the platform's decoder, gapless). Open fails without a decodable frame.
/// Read gives 0 on a decoding error, which the stream takes as the end.
/// One mutex serialises Close, Read, Rewind and GetFormat: the worker reads
/// while the main thread may rewind.
class QyAudioDataStreamMP3 : public QyAudioDataStreamBase {
 public:
  QyAudioDataStreamMP3();
  ~QyAudioDataStreamMP3() override;

  int Open(const char* name) override;
  /// Opens an already open file (owned from now on).
  int OpenFile(std::unique_ptr<QyFile> file);
  int Close() override;
  int Read(void* destination, std::uint32_t bytes) override;
  int Rewind() override;
  platform::SoundFormat GetFormat() override;

 private:
  // The compressed bytes, read from the file.
  class Source : public platform::Mp3Source {
   public:
    explicit Source(QyAudioDataStreamMP3& owner) : m_Owner(owner) {}
    std::int64_t Read(void* destination, std::uint64_t bytes) override;
    std::int64_t Seek(std::int64_t offset, int whence) override;

   private:
    QyAudioDataStreamMP3& m_Owner;
  };

  std::mutex m_Mutex;
  std::unique_ptr<QyFile> m_pFile;
  // The file's size and read position, kept here: the decoder asks for both
  // at every read, and the file would answer each with a system call.
  std::uint32_t m_uiFileSize = 0;
  std::uint32_t m_uiFilePosition = 0;
  Source m_Source{*this};
  std::unique_ptr<platform::Mp3Decoder> m_pDecoder;
};
