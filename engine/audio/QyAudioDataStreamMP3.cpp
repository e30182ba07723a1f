/*
 * Turns MP3 bytes from an engine file into PCM through the platform's decoder. OpenFile takes the
 * file, records its size and creates the decoder on m_Source; Read and Rewind then go to the
 * decoder, which fetches its bytes through Source. Source takes no lock, because the calls that
 * reach it come from methods already holding m_Mutex, which one thread must not lock twice.
 */
#include "engine/audio/QyAudioDataStreamMP3.h"

#include <algorithm>

#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"

QyAudioDataStreamMP3::QyAudioDataStreamMP3() = default;

QyAudioDataStreamMP3::~QyAudioDataStreamMP3() {
  Close();
}

int QyAudioDataStreamMP3::Open(const char* name) {
  QyFileManager* files = QyFileManager::Find();
  if (!files || !name) return 0;
  return OpenFile(std::unique_ptr<QyFile>(files->OpenFile(name, false)));
}

int QyAudioDataStreamMP3::OpenFile(std::unique_ptr<QyFile> file) {
  const std::lock_guard<std::mutex> hold(m_Mutex);
  // The decoder goes before the file it reads from is replaced.
  m_pDecoder.reset();
  m_pFile = std::move(file);
  if (!m_pFile) return 0;
  m_pFile->Seek(0);
  // Size and position must be set before the decoder is created, since opening may already read
  // through m_Source.
  m_uiFileSize = m_pFile->GetSize();
  m_uiFilePosition = 0;
  m_pDecoder = platform::OpenMp3Decoder(m_Source);
  if (!m_pDecoder) {
    m_pFile.reset();
    return 0;
  }
  return 1;
}

int QyAudioDataStreamMP3::Close() {
  const std::lock_guard<std::mutex> hold(m_Mutex);
  m_pDecoder.reset();
  m_pFile.reset();
  return 1;
}

int QyAudioDataStreamMP3::Read(void* destination, std::uint32_t bytes) {
  const std::lock_guard<std::mutex> hold(m_Mutex);
  if (!m_pDecoder) return 0;
  const std::int64_t got = m_pDecoder->Read(destination, bytes);
  return got < 0 ? 0 : static_cast<int>(got);
}

int QyAudioDataStreamMP3::Rewind() {
  const std::lock_guard<std::mutex> hold(m_Mutex);
  return m_pDecoder && m_pDecoder->Rewind() ? 1 : 0;
}

platform::SoundFormat QyAudioDataStreamMP3::GetFormat() {
  const std::lock_guard<std::mutex> hold(m_Mutex);
  platform::SoundFormat format;
  if (!m_pDecoder) return format;
  format.formatTag = platform::kSoundFormatPcm;
  format.channels = static_cast<std::uint16_t>(m_pDecoder->Channels());
  format.samplesPerSec = m_pDecoder->SampleRate();
  format.bitsPerSample = static_cast<std::uint16_t>(m_pDecoder->BitsPerSample());
  // For 16-bit stereo, 16 / 8 * 2 gives 4 bytes a frame.
  format.blockAlign = static_cast<std::uint16_t>(format.bitsPerSample / 8u * format.channels);
  format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  format.extraSize = 0;
  return format;
}

std::int64_t QyAudioDataStreamMP3::Source::Read(void* destination, std::uint64_t bytes) {
  const std::unique_ptr<QyFile>& file = m_Owner.m_pFile;
  if (!file) return -1;
  const std::uint32_t position = m_Owner.m_uiFilePosition;
  const std::uint32_t size = m_Owner.m_uiFileSize;
  // The comparison keeps the unsigned subtraction from wrapping. With size 1000 and position 990,
  // a request for 4096 bytes becomes 10.
  const std::uint64_t count = std::min<std::uint64_t>(bytes, size > position ? size - position : 0);
  if (count == 0) return 0;
  std::uint32_t got = 0;
  if (!file->Read(static_cast<std::uint32_t>(count), destination, &got)) {
    // A failed read may have moved the file, so the kept position is taken from it again.
    m_Owner.m_uiFilePosition = file->Tell();
    return -1;
  }
  m_Owner.m_uiFilePosition = position + got;
  return got;
}

std::int64_t QyAudioDataStreamMP3::Source::Seek(std::int64_t offset, int whence) {
  const std::unique_ptr<QyFile>& file = m_Owner.m_pFile;
  if (!file) return -1;
  std::int64_t base = 0;
  if (whence == 1) base = m_Owner.m_uiFilePosition;
  if (whence == 2) base = m_Owner.m_uiFileSize;
  const std::int64_t target = base + offset;
  // The end itself is a valid target. With size 1000, whence 2 and offset -128 the target is 872;
  // offset 1 would be refused.
  if (target < 0 || target > static_cast<std::int64_t>(m_Owner.m_uiFileSize)) return -1;
  if (!file->Seek(static_cast<std::uint32_t>(target))) return -1;
  m_Owner.m_uiFilePosition = static_cast<std::uint32_t>(target);
  return target;
}
