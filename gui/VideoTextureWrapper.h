#pragma once
// A movie texture played by a render rectangle.

#include "gui/TextureWrapper.h"
#include "gui/VideoTexture.h"

namespace Gui {

/// Plays a video texture for the movie control; it shows the movie's frame
/// image.
class VideoTextureWrapper : public TextureWrapper {
 public:
  explicit VideoTextureWrapper(VideoTexture* texture) : m_pTexture(texture) {}

  /// Stops the movie, makes the frame texture and image again and starts it.
  void Restart() override {
    if (!m_pTexture) return;
    m_pTexture->Stop();
    m_pTexture->Play();
  }
  SingleTexture* GetSingleTexture() override { return m_pTexture ? m_pTexture->GetFrameImage() : nullptr; }
  VideoTextureWrapper* AsVideoWrapper() override { return this; }

  void Play() {
    if (m_pTexture) m_pTexture->Play();
  }
  void Stop() {
    if (m_pTexture) m_pTexture->Stop();
  }
  bool IsStarted() const { return m_pTexture && m_pTexture->IsStarted(); }
  bool IsPlaying() const { return m_pTexture && m_pTexture->IsPlaying(); }
  VideoTexture* GetVideoTexture() const { return m_pTexture; }

 private:
  VideoTexture* m_pTexture;
};

}  // namespace Gui
