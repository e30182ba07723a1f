#pragma once
// The player for ".bik" movies.

#include "engine/scene/PcMovieImpl.h"

/// The player for ".bik" files. Its decoder is not part of the engine yet,
/// so it is the player whose movie did not open: Open fails, Update answers
/// 1 and advances nothing, Rewind and Pause answer 1, Resume 0, the UV
/// rectangle is all zeros, there is no texture and no statistics. Main
/// thread only.
class PcBinkMovie : public PcMovieImpl {
 public:
  int Update(const QyMovieSettings& /*settings*/) override { return 1; }
  int Open(const QyMovieSettings& /*settings*/, const char* /*name*/) override { return 0; }
  int Rewind() override { return 1; }
  int Pause() override { return 1; }
  int Resume() override { return 0; }
  void GetUVRect(float rect[4]) override { WriteRect(rect, 0.0f, 0.0f, 0.0f, 0.0f); }
  QyNodePtr GetTexture() override { return QyNodePtr(); }
};
