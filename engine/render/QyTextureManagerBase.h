#pragma once
// The texture manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the texture manager.
inline constexpr std::int32_t QY_TEXTURE_MANAGER_PRIORITY = -950;

/// Owns the textures. One static object, made by the engine's bootstrap; the first one made
/// is the one `Find` answers. Its Init names it "QyTextureManager" and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the renderer. Main thread only.
class QyTextureManagerBase : public QyManagerBase {
 public:
  QyTextureManagerBase();
  ~QyTextureManagerBase() override;

  /// The texture manager, or null.
  static QyTextureManagerBase* Find() { return ms_pInstance; }

  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class by name (tag "QMUK", instance size 236, parent
  /// `QyManagerBase`); no prototype.
  static void RegisterClass();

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

 private:
  static QyTextureManagerBase* ms_pInstance;
  static std::uint32_t ms_auiSamplerStates[SAMPLER_STAGES];
};
