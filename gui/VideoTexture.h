#pragma once
// A GUI image that shows a movie played by the engine.

#include <memory>

#include "engine/core/QyNodePtr.h"
#include "gui/Texture.h"

class QySgMovieNode;
class XQTexture;

namespace Gui {

class SingleTexture;

/// A movie instance of the engine (a child of the scene "QyDefaultScene"),
/// with, while it plays, a framework texture over the movie's current
/// texture and an image over the movie picture inside it. Every request of
/// a movie makes its own video texture. Main thread only.
class VideoTexture : public Texture {
 public:
  /// `moviePath`: directory and name without extension (the engine picks
  /// the player by the file found); `textureName`: the registry name. The
  /// movie is started once and stopped again, so that it is ready.
  VideoTexture(const char* moviePath, const char* textureName);
  /// Stops the movie, deletes the frame image and texture, takes the
  /// instance out of the scene and releases it and its definition.
  ~VideoTexture() override;

  VideoTexture* AsVideoTexture() override { return this; }

  /// Makes the frame texture and image when there are none, then starts the
  /// movie; the started flag takes the result.
  void Play();
  /// Stops the movie and deletes the frame image and frame texture.
  void Stop();
  bool IsStarted() const { return m_bStarted; }
  bool IsPlaying() const;
  /// The image over the movie picture while playing, else null.
  SingleTexture* GetFrameImage() const { return m_pFrameImage.get(); }
  QySgMovieNode* GetMovie() const;

 private:
  QyNodePtr m_movie;
  std::unique_ptr<XQTexture> m_pFrameTexture;
  QyNodePtr m_movieDefinition;
  std::unique_ptr<SingleTexture> m_pFrameImage;
  bool m_bStarted = false;
};

}  // namespace Gui
