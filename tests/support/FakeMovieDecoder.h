#pragma once
// A scripted movie decoder of synthetic frames, for the movie players' tests.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/MovieDecoder.h"

/// Frames are made up: pixel (x, y) of frame f is 0xFF000000 | f << 16 |
/// (y & 0xFF) << 8 | (x & 0xFF). Every call is logged into a shared log
/// ("DoFrame 3", "NextFrame", "Goto 0", "Pause 1", "SetVolume 7 20971",
/// "Copy 3"). `Wait` gives the answers of `waits` in turn ("too early"
/// when true), then false; `ShouldSkip` answers true for the frames in
/// `skip`. The
/// first audio track's id is 7, the next 8, and so on.
class FakeMovieDecoder : public platform::MovieDecoder {
 public:
  FakeMovieDecoder(const platform::MovieInfo& info, std::vector<std::string>* log)
      : m_Info(info), m_pLog(log) {}

  /// The colour of pixel (x, y) of frame `frame`.
  static std::uint32_t Pixel(std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
    return 0xFF000000u | (frame & 0xFFu) << 16 | (y & 0xFFu) << 8 | (x & 0xFFu);
  }

  const platform::MovieInfo& Info() const override { return m_Info; }
  std::uint32_t CurrentFrame() const override { return m_uiCurrent; }
  std::uint32_t LastFrame() const override { return m_uiLast; }
  bool DoFrame() override;
  void NextFrame() override;
  bool Wait() override;
  bool ShouldSkip() override { return skip.count(m_uiCurrent) != 0; }
  void Goto(std::uint32_t frame) override;
  void Pause(bool paused) override;
  std::uint32_t GetTrackId(std::uint32_t index) const override { return 7 + index; }
  void SetVolume(std::uint32_t trackId, std::int32_t volume) override;
  bool CopyToBuffer(void* buffer, std::int32_t pitch, std::uint32_t rows,
                    platform::MoviePixels layout) override;

  /// A copy of `log`, taken under the lock every fake writes its log under
  /// (a player may call its decoder from a thread of its own).
  static std::vector<std::string> Snapshot(const std::vector<std::string>& log);

  /// Answers of Wait still to come.
  std::deque<bool> waits;
  std::set<std::uint32_t> skip;
  /// Frames that do not decode (`DoFrame` gives false).
  std::set<std::uint32_t> undecodable;
  bool paused = false;

 private:
  void Log(const std::string& line);

  platform::MovieInfo m_Info;
  std::vector<std::string>* m_pLog;
  std::uint32_t m_uiCurrent = 1;
  std::uint32_t m_uiLast = 0;
  std::uint32_t m_uiDecoded = 0;
};
