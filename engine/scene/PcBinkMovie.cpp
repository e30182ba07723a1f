/*
 * Opens a Bink movie through the platform decoder, gives it a texture and moves it on from Update.
 * Open refuses unusable streams before it makes anything for them, so a decoder still held after
 * Open means a positive frame period and a texture. From there either the decoder's sound timing
 * or the accumulated frame time decides how many frames are due, and their pictures go straight
 * into the locked texture. An answer of 0 from Open or Update means refused or ended.
 */
#include "engine/scene/PcBinkMovie.h"

#include <cmath>
#include <string>

#include "engine/audio/QyAudioManager.h"
#include "engine/common/QyDebugLine.h"
#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/scene/QyMovieFile.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QyMovieTexture.h"

namespace {

// The limit is inclusive and is checked before the sides are masked to 16 bits, so the mask cannot
// alter a side that passed.
constexpr std::uint32_t kMaxMovieSide = 8192;

}  // namespace

PcBinkMovie::~PcBinkMovie() {
  Close();
}

// Dropping the decoder is what makes the player inert: Update, Resume and GetStats test it before
// anything else.
void PcBinkMovie::Close() {
  m_pDecoder.reset();
  QyReleaseMovieTexture(m_pTexture);
}

// Doubles from 16 until the side is covered: 480 gives 512, 8 gives 16 and 1024 stays 1024. Open
// passes at most 1024 when `keep` is false, so the doubling soon ends.
std::uint32_t PcBinkMovie::TextureSide(std::uint32_t side, bool keep) {
  if (keep) return side;
  std::uint32_t texture = 16;
  while (texture < side) texture <<= 1;
  return texture;
}

// Null when there is no texture or its resource is of another type; the callers then skip the
// copy.
QyResTexture* PcBinkMovie::Resource() const {
  auto* definition = dynamic_cast<QyDefNode*>(m_pTexture.Get());
  return definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
}

// The movie held so far is closed first, so it is gone even when the new one is refused or the
// name is null.
int PcBinkMovie::Open(const QyMovieSettings& /*settings*/, const char* name) {
  Close();
  if (!name) return 0;
  const std::string path = std::string(name) + ".bik";
  platform::MovieOpenOptions options;
  options.container = platform::MovieContainer::Bink;
  if (QyMovieManager* movies = QyMovieManager::Find()) options.sound = movies->GetSoundOutput();
  m_pDecoder = QyMovieFile::OpenDecoder(path.c_str(), options);
  if (!m_pDecoder) return 0;

  // A movie without frames or with a frame period that is not a positive
  // number would never move (or never stop catching up): refused.
  const platform::MovieInfo& info = m_pDecoder->Info();
  // Seconds per frame: a rate of 10 with a divisor of 1 gives 0.1. A rate of 0 becomes a period of
  // 0 instead of a division by zero, and the check below refuses it.
  const float period = info.frameRate == 0
                           ? 0.0f
                           : static_cast<float>(info.frameRateDivisor) / static_cast<float>(info.frameRate);
  if (info.width == 0 || info.height == 0 || info.width > kMaxMovieSide || info.height > kMaxMovieSide ||
      info.frameCount == 0 || !std::isfinite(period) || period <= 0.0f) {
    QyDebugLine(("Movie \"" + path + "\" has no frames or an unusable size or frame rate\n").c_str());
    Close();
    return 0;
  }

  const bool keep = (info.width & 0xFFFFu) > 1024 || (info.height & 0xFFFFu) > 1024;
  const std::uint32_t width = TextureSide(info.width & 0xFFFFu, keep);
  const std::uint32_t height = TextureSide(info.height & 0xFFFFu, keep);
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (textures) m_pTexture = textures->CreateTexture(width, height, QY_MOVIE_TEXTURE_FLAGS, 0, nullptr, 0);
  if (!m_pTexture) {
    // Every later step needs the texture: the player stays inert.
    QyDebugLine(("Movie \"" + path + "\" gets no texture\n").c_str());
    Close();
    return 0;
  }

  // The picture fills only a corner of an enlarged texture: 640 x 480 in 1024 x 512 ends at
  // (0.625, 0.9375).
  WriteRect(m_afUV, 0.0f, 0.0f, static_cast<float>(info.width) / static_cast<float>(width),
            static_cast<float>(info.height) / static_cast<float>(height));
  m_fVideoHeight = static_cast<float>(info.height);
  m_fFramePeriod = period;
  m_fElapsed = 0.0f;
  // A movie whose first frame does not decode would show whatever its
  // texture held: refused.
  if (!m_pDecoder->DoFrame()) {
    QyDebugLine(("Movie \"" + path + "\" has no first frame that decodes\n").c_str());
    Close();
    return 0;
  }
  CopyFrame();
  Pause();
  return 1;
}

void PcBinkMovie::CopyFrameInto(void* bits, std::int32_t pitch) {
  m_pDecoder->CopyToBuffer(bits, pitch, static_cast<std::uint32_t>(m_fVideoHeight),
                           platform::MoviePixels::Bgra32);
}

// A lock that succeeds without giving pixels must still be undone, so only the copy depends on
// `bits`.
void PcBinkMovie::CopyFrame() {
  QyResTexture* texture = Resource();
  std::int32_t pitch = 0;
  void* bits = nullptr;
  if (!texture || !texture->LockLevel0(pitch, bits)) return;
  if (bits) CopyFrameInto(bits, pitch);
  texture->UnlockLevel0();
}

int PcBinkMovie::Update(const QyMovieSettings& settings) {
  if (!m_pDecoder || (settings.m_uiFlags & QY_MOVIE_PLAYING) == 0 ||
      (settings.m_uiFlags & QY_MOVIE_PAUSED) != 0 || !m_pTexture)
    return 1;
  platform::MovieDecoder& movie = *m_pDecoder;
  const platform::MovieInfo& info = movie.Info();

  QyAudioManager* audio = QyAudioManager::Find();
  const float master = audio ? audio->GetMasterVolume() : 1.0f;
  // Full volume under a master volume of 0.8 gives 1.0 x 32768 x 0.8 x 0.8, about 20971.
  const std::int32_t volume = QyFloatToInt(settings.m_fVolume * 32768.0f * master * 0.8f);
  for (std::uint32_t i = 0; i < info.audioTracks; ++i) movie.SetVolume(movie.GetTrackId(i), volume);

  // A frame time that is not a number moves nothing (it would stop the
  // clocks for good).
  float delta = QyFrameState::GetFrameDelta();
  if (std::isnan(delta)) delta = 0.0f;
  m_fElapsed += delta;
  m_fFrameClock += delta;
  m_uiSkipped = 0;

  if (info.audioTracks != 0) {
    // The sound keeps pace; movies with sound do not loop.
    if (movie.Wait()) return 1;
    for (;;) {
      // A frame that no longer decodes ends the movie.
      if (!movie.DoFrame()) return 0;
      if (movie.ShouldSkip()) {
        m_uiSkipped = 1;
      } else {
        CopyFrame();
      }
      movie.NextFrame();
      m_fFrameClock -= m_fFramePeriod;
      // The movie ends as soon as the decoder stands at the last frame, before decoding it: of
      // three frames, this loop decodes 1 and 2.
      if (movie.CurrentFrame() == info.frameCount) return 0;
      if (movie.Wait()) return 1;
    }
  }

  // Silent: the frame clock keeps pace. A looping movie drops whole runs
  // from a backlog of two or more: they would only replay unseen, and it
  // ends on the same frame.
  if (!(m_fFrameClock >= m_fFramePeriod)) return 1;
  // With three frames of 0.1 s a run is 0.3 s, so a backlog of 1.0 s shrinks to 0.3 + 0.1 = 0.4 s,
  // four frames instead of ten.
  const float run = m_fFramePeriod * static_cast<float>(info.frameCount);
  if ((settings.m_uiFlags & QY_MOVIE_LOOP) != 0 && m_fFrameClock >= 2.0f * run)
    m_fFrameClock = std::isfinite(m_fFrameClock) ? run + std::fmod(m_fFrameClock, run) : run;
  QyResTexture* texture = Resource();
  std::int32_t pitch = 0;
  void* bits = nullptr;
  // One lock serves the whole catch-up, so each way out below has to undo it. Without a lock the
  // frames are still decoded and the clock still runs down.
  const bool locked = texture && texture->LockLevel0(pitch, bits);
  while (m_fFrameClock >= m_fFramePeriod) {
    // The current frame has already been shown, so the end comes only when a further period is due
    // after the last frame.
    if (movie.CurrentFrame() >= info.frameCount) {
      if ((settings.m_uiFlags & QY_MOVIE_LOOP) == 0) {
        if (locked) texture->UnlockLevel0();
        return 0;
      }
      movie.Goto(0);
    } else {
      movie.NextFrame();
    }
    movie.DoFrame();
    if (locked && bits) CopyFrameInto(bits, pitch);
    m_fFrameClock -= m_fFramePeriod;
  }
  if (locked) texture->UnlockLevel0();
  return 1;
}

// Moves the decoder and the clocks only; the texture keeps the picture last copied into it.
int PcBinkMovie::Rewind() {
  if (m_pDecoder) m_pDecoder->Goto(0);
  m_fFrameClock = 0.0f;
  m_fElapsed = 0.0f;
  Pause();
  return 1;
}

// Halts the decoder only. Update goes by the flags in its settings, so a caller has to change
// both.
int PcBinkMovie::Pause() {
  if (m_pDecoder) m_pDecoder->Pause(true);
  return 1;
}

int PcBinkMovie::Resume() {
  if (!m_pDecoder) return 0;
  m_pDecoder->Pause(false);
  return 1;
}

bool PcBinkMovie::GetStats(QyMovieStats& stats) {
  if (!m_pDecoder) return false;
  const platform::MovieInfo& info = m_pDecoder->Info();
  // Open refused a zero divisor, since it makes the period 0, so this division is sound.
  stats.m_fFramesPerSecond = static_cast<float>(info.frameRate) / static_cast<float>(info.frameRateDivisor);
  stats.m_fElapsed = m_fElapsed;
  stats.m_uiCurrentFrame = m_pDecoder->CurrentFrame();
  stats.m_uiFrameCount = info.frameCount;
  stats.m_uiLastFrame = m_pDecoder->LastFrame();
  stats.m_uiSkipped = m_uiSkipped;
  stats.m_uiAudioTracks = info.audioTracks;
  return true;
}
