#pragma once
// The header reader of WAV files on disk.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/SoundOutput.h"

class QyFile;

/// Result codes of `QyWaveFileReader::Open` (the system's HRESULT values).
enum : std::int32_t {
  QY_WAVE_OK = 0,
  QY_WAVE_E_INVALIDARG = static_cast<std::int32_t>(0x80070057u),
  QY_WAVE_E_FAIL = static_cast<std::int32_t>(0x80004005u),
  QY_WAVE_E_NOTINITIALIZED = static_cast<std::int32_t>(0x800401F0u),
};

/// Reads the format and the data size of a WAV file on disk: a "RIFF"
/// chunk of form "WAVE", its "fmt " chunk (at least 16 bytes; the extra
/// bytes of a non-PCM format after them) and its "data" chunk, wherever
/// they stand. Only 8 and 16 bits per sample are accepted (the format is
/// kept all the same). Main thread.
class QyWaveFileReader {
 public:
  QyWaveFileReader() = default;
  ~QyWaveFileReader() = default;

  /// Opens the disk file at `path`.
  std::int32_t Open(const char* path);
  /// Reads an open file (owned from now on).
  std::int32_t OpenFile(std::unique_ptr<QyFile> file);
  void Close();

  /// The format read, or null.
  const platform::SoundFormat* GetFormat() const { return m_bHasFormat ? &m_Format : nullptr; }
  const std::vector<std::uint8_t>& GetExtraBytes() const { return m_Extra; }
  std::uint32_t GetDataSize() const { return m_uiDataSize; }

 private:
  std::int32_t ReadFormat();
  std::int32_t FindData();

  std::unique_ptr<QyFile> m_pFile;
  platform::SoundFormat m_Format;
  bool m_bHasFormat = false;
  std::vector<std::uint8_t> m_Extra;
  std::uint32_t m_uiRiffEnd = 0;
  std::uint32_t m_uiDataSize = 0;
};
