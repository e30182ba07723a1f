#pragma once
// The player for ".bik" movies.

#include <cstdint>
#include <memory>

#include "engine/scene/PcMovieImpl.h"
#include "platform/MovieDecoder.h"

class QyResTexture;

/// The player for ".bik" files. Open reads the movie from its pack entry
/// (else the loose file), makes a 32-bit texture (power-of-two sides of at
/// least 16 unless a side exceeds 1024) and copies the first frame into it,
/// paused. Update keeps pace with the sound (movies with sound, which never
/// loop) or with the scene's frame clock (silent movies, which loop on
/// request), decoding straight into the locked texture.
///
/// A player whose movie did not open is inert: Update answers 1, Rewind and
/// Pause answer 1 and Rewind only zeroes the clocks, Resume answers 0, there
/// is no texture and no statistics. Main thread only.
class PcBinkMovie : public PcMovieImpl {
 public:
  PcBinkMovie() = default;
  ~PcBinkMovie() override;

  int Update(const QyMovieSettings& settings) override;
  int Open(const QyMovieSettings& settings, const char* name) override;
  int Rewind() override;
  int Pause() override;
  int Resume() override;
  void GetUVRect(float rect[4]) override { WriteRect(rect, m_afUV[0], m_afUV[1], m_afUV[2], m_afUV[3]); }
  QyNodePtr GetTexture() override { return m_pTexture; }
  bool GetStats(QyMovieStats& stats) override;

  float GetFrameClock() const { return m_fFrameClock; }
  float GetElapsed() const { return m_fElapsed; }

  /// The texture side for a movie side: when either side exceeds 1024 both
  /// stay; otherwise the smallest power of two not below it, at least 16.
  static std::uint32_t TextureSide(std::uint32_t side, bool keep);

 private:
  QyResTexture* Resource() const;
  // Copies the decoded frame into the texture (locked here unless `bits`).
  void CopyFrame();
  void CopyFrameInto(void* bits, std::int32_t pitch);
  void Close();

  QyNodePtr m_pTexture;
  float m_afUV[4] = {};
  float m_fVideoHeight = 0.0f;
  std::unique_ptr<platform::MovieDecoder> m_pDecoder;
  float m_fFrameClock = 0.0f;
  float m_fElapsed = 0.0f;
  float m_fFramePeriod = 0.0f;
  std::uint32_t m_uiSkipped = 0;
};
