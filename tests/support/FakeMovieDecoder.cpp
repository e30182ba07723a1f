/*
 * Simulates a decoder with three frame numbers: the current frame, the last one decoded and the
 * one whose pixels can be copied. DoFrame decodes the current frame, NextFrame moves on without
 * decoding, and CopyToBuffer paints the decoded frame from the Pixel formula. Log lines are added
 * under one lock shared by all instances, the same one Snapshot takes.
 */
#include "tests/support/FakeMovieDecoder.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

void FakeMovieDecoder::Log(const std::string& line) {
  const std::lock_guard<std::mutex> guard(LogMutex());
  if (m_pLog) m_pLog->push_back(line);
}

std::vector<std::string> FakeMovieDecoder::Snapshot(const std::vector<std::string>& log) {
  const std::lock_guard<std::mutex> guard(LogMutex());
  return log;
}

bool FakeMovieDecoder::DoFrame() {
  Log("DoFrame " + std::to_string(m_uiCurrent));
  // Frames count from 1: with a frameCount of 3, frame 3 decodes and frame 4 does not. A count of
  // 0 sets no end.
  if (m_Info.frameCount != 0 && m_uiCurrent > m_Info.frameCount) return false;
  if (undecodable.count(m_uiCurrent) != 0) return false;
  m_uiDecoded = m_uiLast = m_uiCurrent;
  return true;
}

void FakeMovieDecoder::NextFrame() {
  Log("NextFrame");
  ++m_uiCurrent;
}

bool FakeMovieDecoder::Wait() {
  if (waits.empty()) return false;
  const bool early = waits.front();
  waits.pop_front();
  return early;
}

void FakeMovieDecoder::Goto(std::uint32_t frame) {
  Log("Goto " + std::to_string(frame));
  m_uiCurrent = 1;
  // CopyToBuffer refuses until the next successful DoFrame; LastFrame keeps its value.
  m_uiDecoded = 0;
}

void FakeMovieDecoder::Pause(bool pause) {
  Log(pause ? "Pause 1" : "Pause 0");
  paused = pause;
}

void FakeMovieDecoder::SetVolume(std::uint32_t trackId, std::int32_t volume) {
  Log("SetVolume " + std::to_string(trackId) + " " + std::to_string(volume));
}

bool FakeMovieDecoder::CopyToBuffer(void* buffer, std::int32_t pitch, std::uint32_t rows,
                                    platform::MoviePixels layout) {
  if (m_uiDecoded == 0 || !buffer) return false;
  Log("Copy " + std::to_string(m_uiDecoded));
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (std::uint32_t y = 0; y < rows && y < m_Info.height; ++y) {
    for (std::uint32_t x = 0; x < m_Info.width; ++x) {
      const std::uint32_t pixel = Pixel(m_uiDecoded, x, y);
      if (layout == platform::MoviePixels::Bgra32) {
        std::memcpy(bytes + static_cast<std::ptrdiff_t>(y) * pitch + x * 4, &pixel, 4);
      } else {
        // This layout is stored bottom row first, 3 bytes a pixel: with 4 rows, y = 0 lands in row
        // 3.
        std::uint8_t* at = bytes + static_cast<std::ptrdiff_t>(rows - 1 - y) * pitch + x * 3;
        at[0] = static_cast<std::uint8_t>(pixel);
        at[1] = static_cast<std::uint8_t>(pixel >> 8);
        at[2] = static_cast<std::uint8_t>(pixel >> 16);
      }
    }
  }
  return true;
}
