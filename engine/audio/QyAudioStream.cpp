/*
 * Streams a sound file through a buffer of two halves, decoding one half while the other is heard.
 * Open picks the decoder, CreateBuffer makes the buffer, Prime fills the first half, and
 * StartPlayback sets it going. From then on Refill has to be called regularly: it counts the bytes
 * played, detects the end and fills the half the cursor has left. Flags such as PLAYING live in
 * the node, reached through the voice, which also holds the byte count.
 */
#include "engine/audio/QyAudioStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/QyAudioDataStreamMP3.h"
#include "engine/audio/QyAudioDataStreamWav.h"
#include "engine/audio/QyAudioHandleBase.h"
#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"

QyAudioStream::~QyAudioStream() = default;

namespace {

// Zero and negative values give 0, since converting a negative double to an unsigned type is
// undefined.
std::uint32_t Truncated(double value) {
  return value <= 0.0 ? 0u : static_cast<std::uint32_t>(value);
}

bool Exists(const std::string& name) {
  QyFileManager* files = QyFileManager::Find();
  if (!files) return false;
  std::unique_ptr<QyFile> probe(files->OpenFile(name.c_str(), false));
  return probe != nullptr;
}

}  // namespace

// The half factor is 1.0 once ComputeStreamBufferFactors has run, so a half holds one second:
// 44100 bytes for 22050 Hz mono 16-bit, in a buffer of 88200.
std::uint32_t QyAudioStream::HalfBytes() const {
  return Truncated(static_cast<double>(m_Format.avgBytesPerSec) *
                   QyAudioManagerBase::GetHalfStreamBufferFactor());
}

std::uint32_t QyAudioStream::BufferBytes() const {
  return Truncated(static_cast<double>(m_Format.avgBytesPerSec) *
                   QyAudioManagerBase::GetStreamBufferFactor());
}

// The extension given is ignored: "a.wav" tries "a.mp3" first and "a.Wav" only if that does not
// exist. The members change only after the decoder has opened, so a failure keeps the earlier
// decoder and name.
int QyAudioStream::Open(const char* name) {
  if (!name) return 0;
  std::string base = name;
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.resize(dot);
  std::unique_ptr<QyAudioDataStreamBase> decoder;
  std::string chosen;
  if (Exists(base + ".mp3")) {
    decoder = std::make_unique<QyAudioDataStreamMP3>();
    chosen = base + ".mp3";
  } else if (Exists(base + ".Wav")) {
    decoder = std::make_unique<QyAudioDataStreamWav>();
    chosen = base + ".Wav";
  }
  if (!decoder || !decoder->Open(chosen.c_str())) return 0;
  m_pDecoder = std::move(decoder);
  m_OpenedName = chosen;
  return 1;
}

bool QyAudioStream::CreateBuffer(const platform::SoundFormat& format, std::uint32_t extraFlags) {
  // Stored first because BufferBytes computes the buffer size from it.
  m_Format = format;
  m_pBuffer.reset();
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  std::uint32_t flags = 0;
  if (manager && manager->GetLocDeferOn()) {
    flags = platform::kSoundLocDefer;
  } else if (manager && manager->GetLocForceSoftwareOn()) {
    flags = platform::kSoundLocSoftware;
  }
  flags |= extraFlags;
  if (m_pDevice && platform::IsPlayableSoundFormat(format)) {
    m_pBuffer = m_pDevice->CreateBuffer(format, BufferBytes(), flags);
  }
  if (!m_pBuffer) QyDebugLine("Create Second Sound Buffer Failed!");
  return m_pBuffer != nullptr;
}

bool QyAudioStream::IsLooped() const {
  QySgAudioNode* node = m_pVoice->GetNodePointer();
  QyDefAudioNode* definition = node ? node->GetAudioDefinition() : nullptr;
  return definition && definition->HasFlag(QY_AUDIODEFFLAG_PLAYLOOPED);
}

std::uint32_t QyAudioStream::ReadBlocks(std::span<std::uint8_t> region, std::uint32_t from) {
  const std::uint32_t align = m_Format.blockAlign;
  if (!m_pDecoder || align == 0 || from >= region.size()) return 0;
  // Only whole blocks are requested: with 4-byte blocks and 10 bytes left, 8 are asked for, and an
  // answer of 7 counts as 4.
  const std::uint32_t blocks = static_cast<std::uint32_t>(region.size() - from) / align;
  const int got = m_pDecoder->Read(region.data() + from, blocks * align);
  // A failure (-1) ends the data; nothing beyond what was asked is counted.
  const std::uint32_t bytes =
      got <= 0 ? 0u : std::min<std::uint32_t>(static_cast<std::uint32_t>(got), blocks * align);
  return bytes / align * align;
}

void QyAudioStream::FillRest(std::span<std::uint8_t> region, std::uint32_t filled, bool looped) {
  const auto size = static_cast<std::uint32_t>(region.size());
  if (!looped) {
    std::memset(region.data() + filled, 0, size - filled);
    return;
  }
  std::uint32_t at = filled;
  // FillHalf has already rewound the decoder, so a short sound is repeated until the region is
  // full. With 10000 bytes of sound and a region of 44100, four full copies are followed by 4100
  // bytes; no rewind follows that last read, so the next half continues from there.
  while (at + m_Format.blockAlign <= size) {
    const std::uint32_t got = ReadBlocks(region, at);
    if (got == 0) {
      // Nothing after a rewind: silence for the rest, and the voice ends.
      m_pDecoder->Rewind();
      if (ReadBlocks(region, at) == 0) {
        m_bStalled = true;
        break;
      }
      continue;
    }
    at += got;
    if (at < size) m_pDecoder->Rewind();
  }
  std::memset(region.data() + at, 0, size - at);
}

void QyAudioStream::FillHalf(std::span<std::uint8_t> region, bool looped, bool rewindAtEnd) {
  const std::uint32_t filled = ReadBlocks(region, 0);
  // Counting stops at the first end of data, so the total stays the length of one pass: 44100 +
  // 44100 + 11800 gives 100000, and later loops add nothing.
  if (!m_uiEndOfData) m_uiDecodedTotal += filled;
  const std::size_t whole = region.size() / m_Format.blockAlign * m_Format.blockAlign;
  // A sound that ends exactly on a half boundary fills this half completely; its end is noticed on
  // the next call, which reads 0.
  if (filled < whole || filled == 0) {
    m_uiEndOfData = 1;
    if (looped || rewindAtEnd) m_pDecoder->Rewind();
    FillRest(region, filled, looped);
  }
}

void QyAudioStream::Prime() {
  m_uiLastCursor = 0;
  if (!m_pDevice || !m_pBuffer || !m_pDecoder) return;
  m_pDecoder->Rewind();
  std::span<std::uint8_t> region;
  if (!m_pBuffer->Lock(0, HalfBytes(), &region)) {
    m_pVoice->Stop();
    return;
  }
  FillHalf(region, IsLooped(), true);
  m_pBuffer->Unlock();
  // Only the first half is filled so far; the first Refill finds the cursor there and fills the
  // second.
  m_uiNextHalf = 1;
  QySgAudioNode* node = m_pVoice->GetNodePointer();
  if (node) m_pBuffer->SetVolume(QyAudioGainToMillibels(node->GetPlayState().m_fCurrentVolume));
  m_pBuffer->SetCurrentPosition(0);
  if (node) {
    node->GetPlayState().Set(QY_AUDIOSTATEFLAG_PLAYBACKPENDING);
    // A node not yet in the active list stays pending, and StartPlayback is left to a later call.
    if (node->GetActiveIndex() != -1) StartPlayback();
  }
}

int QyAudioStream::StartPlayback() {
  if (!m_pBuffer) return 0;
  m_pBuffer->Play(true);
  if (QySgAudioNode* node = m_pVoice->GetNodePointer()) node->GetPlayState().Set(QY_AUDIOSTATEFLAG_PLAYING);
  m_pVoice->SetBytesPlayed(0);
  m_uiLastCursor = 0;
  return 1;
}

void QyAudioStream::Refill() {
  QySgAudioNode* node = m_pVoice->GetNodePointer();
  if (!node || !m_pBuffer || !node->GetPlayState().Has(QY_AUDIOSTATEFLAG_PLAYING)) return;
  QyDefAudioNode* definition = node->GetAudioDefinition();
  const bool looped = definition && definition->HasFlag(QY_AUDIODEFFLAG_PLAYLOOPED);
  const std::uint32_t cursor = m_pBuffer->GetCurrentPosition();
  m_pVoice->SetPlayCursor(cursor);
  std::uint32_t played = m_pVoice->GetBytesPlayed();
  // A smaller cursor means the buffer wrapped: with 88200 bytes, going from 80000 to 5000 adds
  // 8200 + 5000 = 13200. A full lap between two calls would go uncounted.
  if (cursor >= m_uiLastCursor) {
    played += cursor - m_uiLastCursor;
  } else {
    played =
        Truncated(static_cast<double>(played) + static_cast<double>(BufferBytes()) - m_uiLastCursor + cursor);
  }
  m_uiLastCursor = cursor;
  if (definition && played > definition->GetSize()) definition->SetSize(played);
  // The decoder reaches the end before the listener does, so the end counts only once the played
  // bytes catch up. A loop keeps the excess: 101000 played of 100000 becomes 1000.
  if (m_uiEndOfData && played >= m_uiDecodedTotal) {
    if (looped && !m_bStalled && m_uiDecodedTotal > 0) {
      node->GetPlayState().Set(QY_AUDIOSTATEFLAG_LOADED);
      played -= m_uiDecodedTotal;
    } else {
      m_pVoice->SetBytesPlayed(played);
      m_pVoice->Stop();
      return;
    }
  }
  m_pVoice->SetBytesPlayed(played);
  const std::uint32_t half = HalfBytes();
  std::uint32_t offset = 0;
  // The half under the cursor is never written. m_uiNextHalf flips only after a successful fill,
  // so each half is filled once per lap.
  if (cursor < half && m_uiNextHalf == 1) {
    offset = half;
  } else if (cursor >= half && m_uiNextHalf == 0) {
    offset = 0;
  } else {
    return;
  }
  std::span<std::uint8_t> region;
  if (!m_pBuffer->Lock(offset, half, &region)) {
    m_pVoice->Stop();
    return;
  }
  FillHalf(region, looped, false);
  m_pBuffer->Unlock();
  m_uiNextHalf = 1 - m_uiNextHalf;
}

// The PLAYING flag and m_uiLastCursor are left alone, unlike in Stop, so Refill's count carries on
// after a pause.
void QyAudioStream::SetPaused(int paused) {
  if (!m_pBuffer || !m_pVoice->GetNodePointer()) return;
  if (paused) {
    m_pBuffer->Stop();
  } else {
    m_pBuffer->Play(true);
  }
}

void QyAudioStream::Stop() {
  if (m_pBuffer) m_pBuffer->Stop();
  // Without this flag Refill returns at once, so a stopped stream is not refilled.
  if (QySgAudioNode* node = m_pVoice->GetNodePointer()) node->GetPlayState().Clear(QY_AUDIOSTATEFLAG_PLAYING);
  if (m_pBuffer) m_pBuffer->SetCurrentPosition(0);
  m_uiNextHalf = 0;
}
