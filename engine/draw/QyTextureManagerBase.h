#pragma once
// The renderer's manager of textures.

#include <cstddef>
#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "platform/GpuDevice.h"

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
  /// The words live in the renderer's device-state shadow (`QyDeviceState`).
  static std::uint32_t* GetSamplerStates();
  /// Sets every stage's cached sampler state to `SAMPLER_STATE_DEFAULT`; the
  /// engine's bootstrap does so when it builds the renderer's static objects.
  static void ResetSamplerStates();

  /// Makes a texture definition of `width` x `height` texels with `levels`
  /// levels from `pixels` (32-bit texels, row by row; `width` x `height` of
  /// them), appends it to the definition list and returns it (the caller's
  /// reference); the definition keeps the texels. Null when a size is 0 or
  /// there are no pixels.
  virtual QyNodePtr CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t format, const std::uint32_t* pixels);
  /// Makes a texture resource with `flags` and `levels` (its pixel data
  /// `bytes` bytes from `pixels`, or none), creates its device texture and
  /// wraps it in a definition (a render-target definition for flag 0x2000)
  /// appended to the definition list; null when the device texture cannot be
  /// made.
  QyNodePtr CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t flags,
                          std::uint32_t levels, const std::uint8_t* pixels, std::size_t bytes);

  /// Makes the null textures "QyT_NULL_WHITE" and "QyT_NULL_BLACK".
  int PostInit() override;
  /// Releases the null textures and the bound definitions.
  void PreShutdown() override;
  QyNodeBase* GetNullWhite() const { return m_pNullWhite.Get(); }
  QyNodeBase* GetNullBlack() const { return m_pNullBlack.Get(); }

  /// Binds texture definition `definition` (its resource) to `stage`; null
  /// unbinds. The definition is held until replaced.
  void BindStage(std::uint32_t stage, QyNodeBase* definition);
  /// Records `definition` as the one bound to `stage` (counted).
  void SetBoundDefinition(std::uint32_t stage, QyNodeBase* definition) {
    if (stage < SAMPLER_STAGES && m_aBoundDefinitions[stage].Get() != definition)
      m_aBoundDefinitions[stage].Reset(definition);
  }
  QyNodeBase* GetBoundDefinition(std::uint32_t stage) const {
    return stage < SAMPLER_STAGES ? m_aBoundDefinitions[stage].Get() : nullptr;
  }
  /// Binds a device texture to `stage` unless it is bound already.
  void BindDeviceTexture(std::uint32_t stage, platform::GpuHandle texture);
  platform::GpuHandle GetBoundDeviceTexture(std::uint32_t stage) const {
    return stage < SAMPLER_STAGES ? m_ahBound[stage] : 0;
  }
  /// Sets stages 0 to 7 to no texture, empties the bound-texture cache and
  /// the per-stage value cache and releases the bound definitions.
  void UnbindAll();

  /// Statistics: textures, block-compressed textures, texture bytes, binds.
  void CountTexture(bool compressed, std::uint32_t bytes);
  void CountBytes(std::uint32_t bytes) { m_uiTextureBytes += bytes; }
  std::uint32_t GetTextureCount() const { return m_uiTextureCount; }
  std::uint32_t GetDxtTextureCount() const { return m_uiDxtCount; }
  std::uint32_t GetTextureBytes() const { return m_uiTextureBytes; }
  std::uint32_t GetBindCount() const { return m_uiBinds; }

  /// Carried only (`m_uiTextureQualityBias`).
  std::uint32_t m_uiTextureQualityBias = 0;

 private:
  static QyTextureManagerBase* ms_pInstance;
  QyNodePtr m_aBoundDefinitions[SAMPLER_STAGES];
  platform::GpuHandle m_ahBound[SAMPLER_STAGES] = {};
  QyNodePtr m_pNullWhite;
  QyNodePtr m_pNullBlack;
  std::uint32_t m_uiTextureCount = 0;
  std::uint32_t m_uiDxtCount = 0;
  std::uint32_t m_uiTextureBytes = 0;
  std::uint32_t m_uiBinds = 0;
};
