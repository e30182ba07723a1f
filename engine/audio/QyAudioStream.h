#pragma once
// The stream buffer of a voice: a two-second looping buffer refilled a
// second at a time from a decoder.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/QyDataStreamBase.h"
#include "platform/SoundOutput.h"

class QyAudioHandleBase;

/// Streams a decoder through one looping sound buffer of two seconds
/// (average bytes x 2.0), refilled one half (average bytes x 1.0) at a time
/// as the play cursor leaves it. The file is chosen by base name: ".mp3"
/// when it exists, else ".Wav".
///
/// Bad data: a read failure (-1) ends the data; a looped file that yields
/// nothing after a rewind gives silence for the rest of the half, and the
/// voice stops once the decoded length has played. No read exceeds the
/// locked span.
class QyAudioStream {
 public:
  QyAudioStream(QyAudioHandleBase* voice, platform::SoundOutput* device)
      : m_pVoice(voice), m_pDevice(device) {}
  virtual ~QyAudioStream();

  /// Picks and opens the decoder for `name`; 1 on success.
  int Open(const char* name);
  /// Makes the buffer for `format` with `extraFlags`; false (with the debug
  /// line "Create Second Sound Buffer Failed!") when refused.
  bool CreateBuffer(const platform::SoundFormat& format, std::uint32_t extraFlags);
  /// Rewinds the decoder, fills the first half, sets the node's
  /// playback-pending flag and, for a registered node, starts playback.
  void Prime();
  /// The double-buffer refill (worker thread).
  void Refill();
  /// Plays the buffer looping; sets the node's playing flag; 1.
  int StartPlayback();
  /// Stops (1) or resumes (0) the buffer.
  void SetPaused(int paused);
  /// Stops and rewinds the buffer; clears the node's playing flag.
  void Stop();

  platform::SoundBuffer* GetBuffer() const { return m_pBuffer.get(); }
  QyAudioDataStreamBase* GetDecoder() const { return m_pDecoder.get(); }
  const platform::SoundFormat& GetFormat() const { return m_Format; }
  std::uint32_t GetEndOfData() const { return m_uiEndOfData; }
  std::uint32_t GetDecodedTotal() const { return m_uiDecodedTotal; }
  std::uint32_t GetNextHalf() const { return m_uiNextHalf; }
  void SetNextHalf(std::uint32_t half) { m_uiNextHalf = half; }
  /// The name the decoder opened.
  const char* GetOpenedName() const { return m_OpenedName.c_str(); }

  /// Bytes in one half and in the buffer.
  std::uint32_t HalfBytes() const;
  std::uint32_t BufferBytes() const;

 private:
  // Reads whole blocks into `region` from `from`; the bytes filled.
  std::uint32_t ReadBlocks(std::span<std::uint8_t> region, std::uint32_t from);
  // Fills one locked half from the decoder and counts what it decoded; at
  // the end of the data rewinds (looped, or when asked) and fills the rest.
  void FillHalf(std::span<std::uint8_t> region, bool looped, bool rewindAtEnd);
  // Fills `region` after a short read: silence, or the file again.
  void FillRest(std::span<std::uint8_t> region, std::uint32_t filled, bool looped);
  bool IsLooped() const;

  std::uint32_t m_uiEndOfData = 0;
  std::uint32_t m_uiDecodedTotal = 0;
  std::uint32_t m_uiLastCursor = 0;
  std::unique_ptr<QyAudioDataStreamBase> m_pDecoder;
  QyAudioHandleBase* m_pVoice;
  std::uint32_t m_uiNextHalf = 1;
  platform::SoundFormat m_Format;
  platform::SoundOutput* m_pDevice;
  std::unique_ptr<platform::SoundBuffer> m_pBuffer;
  bool m_bStalled = false;
  std::string m_OpenedName;
};
