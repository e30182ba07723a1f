#pragma once
// The player for ".Avi" movies.

#include "engine/scene/PcMovieImpl.h"

/// The player for ".Avi" files. Its decoder is not part of the engine yet,
/// so it is the player without a renderer: Open fails, Update answers 1,
/// Rewind and Pause answer 1 and do nothing, Resume answers 0, the UV
/// rectangle is (0, 0, 1, 1), there is no texture and no statistics. Main
/// thread only.
class PcAviMovie : public PcMovieImpl {
 public:
  int Update(const QyMovieSettings& /*settings*/) override { return 1; }
  int Open(const QyMovieSettings& /*settings*/, const char* /*name*/) override { return 0; }
  int Rewind() override { return 1; }
  int Pause() override { return 1; }
  int Resume() override { return 0; }
  void GetUVRect(float rect[4]) override { WriteRect(rect, 0.0f, 0.0f, 1.0f, 1.0f); }
  QyNodePtr GetTexture() override { return QyNodePtr(); }
};
