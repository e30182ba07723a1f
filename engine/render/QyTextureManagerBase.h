#pragma once
// The renderer's manager of textures.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefTextureNode;

/// Priority of the texture manager.
inline constexpr std::int32_t QY_TEXTURE_MANAGER_PRIORITY = -950;

/// Pixel formats of `QyTextureManagerBase::CreateTexture`.
enum : std::uint32_t {
  /// 32 bits per texel: blue, green, red, alpha in memory order (packed ARGB).
  QY_TEXTURE_FORMAT_ARGB8888 = 21,
};

/// Keeps every texture definition in its definition list, in order.
///
/// Until the renderer exists a texture is its definition with the size and
/// the pixels it was made from; nothing reaches a device. At most one exists
/// at a time. Main thread only.
class QyTextureManagerBase : public QyManagerBase {
 public:
  QyTextureManagerBase();
  ~QyTextureManagerBase() override;

  /// The texture manager, or null.
  static QyTextureManagerBase* Find() { return ms_pInstance; }

  /// Makes a texture definition of `width` x `height` texels with `levels`
  /// levels from `pixels` (32-bit texels, row by row; `width` x `height` of
  /// them), appends it to the definition list and returns it (the caller's
  /// reference). Null when a size is 0 or there are no pixels.
  virtual QyNodePtr CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t format, const std::uint32_t* pixels);

 private:
  static QyTextureManagerBase* ms_pInstance;
};
