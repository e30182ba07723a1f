#pragma once
// The player for ".Avi" movies.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/CTextureRenderer.h"
#include "engine/scene/PcMovieImpl.h"
#include "platform/MovieDecoder.h"

/// The player for ".Avi" files: any video the platform's decoder reads. A
/// decoding thread paces the frames against the movie clock, turns each into
/// a bottom-up 24-bit sample and hands it to the sink (`CTextureRenderer`),
/// which the main thread copies into the texture during Update. The end of
/// the movie is posted once; Update then loops it (back to the start) or
/// reports the end. Open leaves it stopped; Resume runs it, Pause pauses it,
/// Rewind stops it at the start.
///
/// Without a renderer (before Open) Rewind and Pause answer 1 and do
/// nothing, Resume answers 0, the UV rectangle is (0, 0, 1, 1), there is
/// no texture and no statistics. Main thread only, apart from the thread it owns, which it
/// stops and joins before the sink and the decoder go.
class PcAviMovie : public PcMovieImpl {
 public:
  PcAviMovie() = default;
  ~PcAviMovie() override;

  int Update(const QyMovieSettings& settings) override;
  int Open(const QyMovieSettings& settings, const char* name) override;
  int Rewind() override;
  int Pause() override;
  int Resume() override;
  void GetUVRect(float rect[4]) override;
  QyNodePtr GetTexture() override { return m_pRenderer ? m_pRenderer->GetTexture() : QyNodePtr(); }
  /// The movie's frame rate, frame count and audio tracks, the frame to show
  /// (the last one once the movie is over), the last frame decoded and the
  /// seconds of the movie clock it ran since opening or rewinding. No frame
  /// is ever skipped. False before Open.
  bool GetStats(QyMovieStats& stats) override;

  CTextureRenderer* GetRenderer() const { return m_pRenderer.get(); }

  /// The linear gain of a volume in hundredths of a decibel (0 full level,
  /// -10000 and below silence).
  static float GainOf(std::int32_t hundredthsOfDecibel);

 private:
  enum class State { Stopped, Paused, Running };

  void Run();
  void SetVolume(float volume);
  void StopThread();
  // The running time so far, under the lock.
  std::uint64_t RunNanoseconds() const;

  std::unique_ptr<CTextureRenderer> m_pRenderer;
  std::unique_ptr<platform::MovieDecoder> m_pDecoder;
  std::thread m_Thread;
  // Guards the decoder and the fields below it.
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  State m_State = State::Stopped;
  bool m_bQuit = false;
  bool m_bEnded = false;
  std::uint32_t m_uiGeneration = 0;
  std::atomic<bool> m_bComplete{false};
  std::int32_t m_iVolume = 1;
  std::vector<std::uint8_t> m_aSample;
  // The movie clock, and the time run before the current run and when that
  // run started (while running).
  platform::Clock* m_pClock = nullptr;
  std::uint64_t m_uiRunBefore = 0;
  std::uint64_t m_uiRunSince = 0;
};
