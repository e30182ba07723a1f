/*
 * Plays an AVI movie by decoding on its own thread and showing the pictures through a
 * CTextureRenderer. Open builds the renderer, sample buffer and decoder and starts the thread;
 * Resume sets it running, and Run passes decoded frames to the renderer. Update, called repeatedly
 * by the owner, copies the latest picture to the texture and handles the end of the movie. m_Mutex
 * guards the decoder and play state, and m_uiGeneration tells Run that the movie went back to its
 * start while the mutex was free.
 */
#include "engine/scene/PcAviMovie.h"

#include <cmath>
#include <string>

#include "engine/common/QyDebugLine.h"
#include "engine/common/QyFloatToInt.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/scene/QyMovieFile.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QyMovieStats.h"

namespace {

bool DeviceReady() {
  QyFrameWindows* window = QyFrameWindows::Find();
  return window && window->IsDeviceReady();
}

}  // namespace

// The thread uses the decoder, renderer and sample buffer, so it must end before the members are
// destroyed.
PcAviMovie::~PcAviMovie() {
  StopThread();
}

void PcAviMovie::StopThread() {
  {
    // Set under the mutex so that Run cannot test the flag, miss the notification and then wait
    // for good.
    const std::lock_guard<std::mutex> guard(m_Mutex);
    m_bQuit = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
}

// Turns a level into an amplitude factor, 20 decibels being a factor of ten: -2000 gives 0.1.
// Levels from -10000 down are silent, and levels from 0 up are full volume.
float PcAviMovie::GainOf(std::int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= -10000) return 0.0f;
  if (hundredthsOfDecibel >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

int PcAviMovie::Open(const QyMovieSettings& settings, const char* name) {
  if (m_pDecoder || !name) return 0;
  m_pRenderer = std::make_unique<CTextureRenderer>();
  const std::string path = std::string(name) + ".Avi";
  platform::MovieOpenOptions options;
  if (QyMovieManager* movies = QyMovieManager::Find()) options.sound = movies->GetSoundOutput();
  std::unique_ptr<platform::MovieDecoder> decoder = QyMovieFile::OpenDecoder(path.c_str(), options);
  if (!decoder) return 0;
  const platform::MovieInfo& info = decoder->Info();
  QyVideoMediaType type;
  type.m_iWidth = static_cast<std::int32_t>(info.width);
  type.m_iHeight = static_cast<std::int32_t>(info.height);
  if (CTextureRenderer::CheckMediaType(&type) != QyMediaCheck::Accepted || !m_pRenderer->SetMediaType(type)) {
    QyDebugLine(("Movie \"" + path + "\" gets no texture\n").c_str());
    return 0;
  }
  m_aSample.assign(static_cast<std::size_t>(m_pRenderer->GetSourceStride()) * m_pRenderer->GetVideoHeight(),
                   0);
  decoder->Pause(true);
  // Set only after the renderer took the size. After a failure it stays null, so the other methods
  // see no open movie and Open may be tried again.
  m_pDecoder = std::move(decoder);
  m_pRenderer->SetDeviceReady(DeviceReady());
  SetVolume(settings.m_fVolume);
  m_pClock = &QyMovieFile::GetClock();
  // Started last, since Run reads the renderer, decoder and sample buffer without checking them.
  m_Thread = std::thread([this] { Run(); });
  return 1;
}

// Holds the mutex except while waiting, sleeping or converting a sample, so that the main thread
// can pause or rewind in between. After each of these gaps the state has to be tested again.
void PcAviMovie::Run() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  platform::Clock& clock = QyMovieFile::GetClock();
  const std::uint32_t height = m_pRenderer->GetVideoHeight();
  const auto stride = static_cast<std::int32_t>(m_pRenderer->GetSourceStride());
  while (!m_bQuit) {
    if (m_State != State::Running || m_bEnded) {
      // Going back to the loop's test makes a wake-up without a change harmless.
      m_Wake.wait(lock);
      continue;
    }
    if (!m_pDecoder->DoFrame()) {
      // The end: posted once, until the movie goes back to its start.
      m_bEnded = true;
      m_bComplete.store(true);
      continue;
    }
    const std::uint32_t generation = m_uiGeneration;
    while (m_State == State::Running && !m_bQuit && generation == m_uiGeneration && m_pDecoder->Wait()) {
      lock.unlock();
      clock.Sleep(1);
      lock.lock();
    }
    if (m_State != State::Running || m_bQuit || generation != m_uiGeneration) continue;
    if (m_pDecoder->CopyToBuffer(m_aSample.data(), stride, height, platform::MoviePixels::Bgr24BottomUp)) {
      // The sample buffer belongs to this thread once it runs, so the conversion needs no lock
      // here; the renderer has its own.
      lock.unlock();
      m_pRenderer->DoRenderSample(m_aSample.data(), m_aSample.size());
      lock.lock();
    }
    // If the movie went back to its start during the conversion, advancing now would skip its
    // first frame.
    if (generation == m_uiGeneration) m_pDecoder->NextFrame();
  }
}

// Returns 0 when a movie without the loop flag has ended, else 1. The exchange clears the posted
// end, so one end is reported by one call.
int PcAviMovie::Update(const QyMovieSettings& settings) {
  if (!m_pDecoder) return 1;
  int result = 1;
  if (m_bComplete.exchange(false)) {
    if ((settings.m_uiFlags & QY_MOVIE_LOOP) != 0) {
      {
        const std::lock_guard<std::mutex> guard(m_Mutex);
        m_pDecoder->Goto(0);
        m_bEnded = false;
        // Play time is not reset here, so the elapsed time in GetStats keeps growing over loops.
        ++m_uiGeneration;
      }
      m_Wake.notify_all();
    } else {
      result = 0;
    }
  }
  m_pRenderer->SetDeviceReady(DeviceReady());
  if (!m_pRenderer->CopyToTexture()) return result;
  SetVolume(settings.m_fVolume);
  return result;
}

// Maps 1 to level 0 and 0 to level -10000. For 0.9 the level is -1000, the gain about 0.316 and
// the decoder's value about 10362, where 32768 is full volume. An unchanged level returns early,
// without taking the mutex.
void PcAviMovie::SetVolume(float volume) {
  const std::int32_t level = QyFloatToInt((1.0f - volume) * -10000.0f);
  if (level == m_iVolume || !m_pDecoder) return;
  m_iVolume = level;
  const std::int32_t scaled = QyFloatToInt(GainOf(level) * 32768.0f);
  const std::lock_guard<std::mutex> guard(m_Mutex);
  for (std::uint32_t i = 0; i < m_pDecoder->Info().audioTracks; ++i)
    m_pDecoder->SetVolume(m_pDecoder->GetTrackId(i), scaled);
}

int PcAviMovie::Rewind() {
  if (!m_pDecoder) return 1;
  const std::lock_guard<std::mutex> guard(m_Mutex);
  m_pDecoder->Goto(0);
  m_pDecoder->Pause(true);
  m_State = State::Stopped;
  m_uiRunBefore = 0;
  m_bEnded = false;
  // Drops an end already posted, which the next Update would otherwise report for the rewound
  // movie.
  m_bComplete.store(false);
  ++m_uiGeneration;
  return 1;
}

int PcAviMovie::Pause() {
  if (!m_pDecoder) return 1;
  const std::lock_guard<std::mutex> guard(m_Mutex);
  m_pDecoder->Pause(true);
  // Must come before the state changes, because RunNanoseconds adds the current stretch only while
  // running.
  m_uiRunBefore = RunNanoseconds();
  m_State = State::Paused;
  return 1;
}

int PcAviMovie::Resume() {
  if (!m_pDecoder) return 0;
  m_pRenderer->SetDeviceReady(DeviceReady());
  {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    m_pDecoder->Pause(false);
    // A second Resume while running must keep the old start, or the time since then would be lost.
    if (m_State != State::Running) m_uiRunSince = m_pClock->NowNanoseconds();
    m_State = State::Running;
  }
  m_Wake.notify_all();
  return 1;
}

// Expects the caller to hold m_Mutex, as Pause and GetStats do; locking it again here would
// deadlock. With 2 s stored, a start at 10 s and now 13 s, it gives 5 s.
std::uint64_t PcAviMovie::RunNanoseconds() const {
  if (m_State != State::Running) return m_uiRunBefore;
  const std::uint64_t now = m_pClock->NowNanoseconds();
  return m_uiRunBefore + (now > m_uiRunSince ? now - m_uiRunSince : 0);
}

bool PcAviMovie::GetStats(QyMovieStats& stats) {
  if (!m_pDecoder) return false;
  const std::lock_guard<std::mutex> guard(m_Mutex);
  const platform::MovieInfo& info = m_pDecoder->Info();
  // The rate is a fraction: 30000 over 1001 gives about 29.97.
  stats.m_fFramesPerSecond = info.frameRateDivisor != 0 ? static_cast<float>(info.frameRate) /
                                                              static_cast<float>(info.frameRateDivisor)
                                                        : 0.0f;
  stats.m_fElapsed = static_cast<float>(static_cast<double>(RunNanoseconds()) / 1e9);
  // Past its end the decoder stands one frame beyond the last.
  const std::uint32_t current = m_pDecoder->CurrentFrame();
  stats.m_uiCurrentFrame = info.frameCount != 0 && current > info.frameCount ? info.frameCount : current;
  stats.m_uiFrameCount = info.frameCount;
  stats.m_uiLastFrame = m_pDecoder->LastFrame();
  stats.m_uiSkipped = 0;
  stats.m_iValue = 0;
  stats.m_uiAudioTracks = info.audioTracks;
  return true;
}

void PcAviMovie::GetUVRect(float rect[4]) {
  if (m_pRenderer) {
    // The renderer knows how much of the texture the picture fills; before Open has made one, the
    // whole texture is reported.
    m_pRenderer->GetUVRect(rect);
  } else {
    WriteRect(rect, 0.0f, 0.0f, 1.0f, 1.0f);
  }
}
