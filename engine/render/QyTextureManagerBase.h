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

/// Keeps every texture definition in its definition list, in order. Its
/// class is registered by name (no prototype); the one object is the static
/// `QyTextureManager`, made by the engine's bootstrap, and the first one made
/// is the one `Find` answers. Its Init names it "QyTextureManager" and lists
/// the texture classes.
///
/// Until the renderer exists a texture is its definition with the size and
/// the pixels it was made from; nothing reaches a device. Main thread only.
class QyTextureManagerBase : public QyManagerBase {
 public:
  QyTextureManagerBase();
  ~QyTextureManagerBase() override;

  /// The texture manager, or null.
  static QyTextureManagerBase* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyTextureManagerBase);

  /// Names the manager and lists its classes; 1.
  int Init() override;

  /// Number of texture stages with a cached sampler state.
  static constexpr std::uint32_t SAMPLER_STAGES = 8;
  /// The packed sampler state every stage starts with.
  static constexpr std::uint32_t SAMPLER_STATE_DEFAULT = 0x1C528;
  /// The cached sampler state of each texture stage, one packed word each,
  /// shared with the window manager. Process-wide; main thread only.
  static std::uint32_t* GetSamplerStates() { return ms_auiSamplerStates; }
  /// Sets every stage's cached sampler state to `SAMPLER_STATE_DEFAULT`; the
  /// engine's bootstrap does so when it builds the renderer's static objects.
  static void ResetSamplerStates();

  /// Makes a texture definition of `width` x `height` texels with `levels`
  /// levels from `pixels` (32-bit texels, row by row; `width` x `height` of
  /// them), appends it to the definition list and returns it (the caller's
  /// reference). Null when a size is 0 or there are no pixels.
  virtual QyNodePtr CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t format, const std::uint32_t* pixels);

 private:
  static QyTextureManagerBase* ms_pInstance;
  static std::uint32_t ms_auiSamplerStates[SAMPLER_STAGES];
};
