#pragma once
// How a render rectangle plays one of its textures.

namespace Gui {

class AnimTextureWrapper;
class SingleTexture;
class SingleTextureWrapper;
class VideoTextureWrapper;

/// One texture of a render rectangle with its playing state. The base
/// reports no frame change, restarts nothing and shows nothing. Owned by
/// its render rectangle; the texture is the data manager's. Main thread.
class TextureWrapper {
 public:
  TextureWrapper() = default;
  virtual ~TextureWrapper() = default;
  TextureWrapper(const TextureWrapper&) = delete;
  TextureWrapper& operator=(const TextureWrapper&) = delete;

  /// Advances by `seconds`; whether the shown image changed.
  virtual bool Update(float /*seconds*/) { return false; }
  virtual void Restart() {}
  /// The image shown now, or null.
  virtual SingleTexture* GetSingleTexture() { return nullptr; }
  virtual AnimTextureWrapper* AsAnimWrapper() { return nullptr; }
  virtual SingleTextureWrapper* AsSingleWrapper() { return nullptr; }
  virtual VideoTextureWrapper* AsVideoWrapper() { return nullptr; }
};

}  // namespace Gui
