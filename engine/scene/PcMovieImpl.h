#pragma once
// The player behind a movie node: decodes one movie file into a texture.

#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyMovieSettings.h"
#include "engine/scene/QyMovieStats.h"

/// A movie player. The movie node (`QySgMovieNode`) makes the player that
/// fits the file it found, opens it and drives it: Resume on Play, Pause,
/// Rewind on Stop, Update every frame with the node's settings. The player
/// decodes into a texture of its own, of which the UV rectangle holds the
/// picture. Main thread only.
class PcMovieImpl {
 public:
  PcMovieImpl() = default;
  virtual ~PcMovieImpl() = default;
  PcMovieImpl(const PcMovieImpl&) = delete;
  PcMovieImpl& operator=(const PcMovieImpl&) = delete;

  /// Advances playback by the frame; 0 when a movie that does not loop has
  /// ended, else 1.
  virtual int Update(const QyMovieSettings& settings) = 0;
  /// Opens the movie `name` (without extension); 1 on success. The movie
  /// starts paused.
  virtual int Open(const QyMovieSettings& settings, const char* name) = 0;
  /// Back to the first frame, paused.
  virtual int Rewind() = 0;
  virtual int Pause() = 0;
  /// 1 when playback runs.
  virtual int Resume() = 0;
  /// The part of the texture that holds the picture: left u, top v, right
  /// u, bottom v.
  virtual void GetUVRect(float rect[4]) = 0;
  /// The texture definition the frames go to (counted), or none.
  virtual QyNodePtr GetTexture() = 0;
  /// Fills `stats`; false when the player has none (here).
  virtual bool GetStats(QyMovieStats& /*stats*/) { return false; }

 protected:
  /// Writes a UV rectangle.
  static void WriteRect(float rect[4], float left, float top, float right, float bottom) {
    rect[0] = left;
    rect[1] = top;
    rect[2] = right;
    rect[3] = bottom;
  }
};
