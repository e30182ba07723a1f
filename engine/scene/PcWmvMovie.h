#pragma once
// The player chosen for ".Wmv" movies: it plays nothing.

#include "engine/scene/PcMovieImpl.h"

/// A player that opens no file, never ends and has no texture: Open fails,
/// Update answers 1, Rewind, Pause and Resume answer 0, the UV rectangle is
/// (0, 0, 1, 1). Main thread only.
class PcWmvMovie : public PcMovieImpl {
 public:
  int Update(const QyMovieSettings& /*settings*/) override { return 1; }
  int Open(const QyMovieSettings& /*settings*/, const char* /*name*/) override { return 0; }
  int Rewind() override { return 0; }
  int Pause() override { return 0; }
  int Resume() override { return 0; }
  void GetUVRect(float rect[4]) override { WriteRect(rect, 0.0f, 0.0f, 1.0f, 1.0f); }
  QyNodePtr GetTexture() override { return QyNodePtr(); }
};
