#pragma once
// The effect manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the effect manager.
inline constexpr std::int32_t QY_SFX_MANAGER_PRIORITY = -910;

/// The switches of the post effects, in the manager's declaration order.
enum class QySfxSwitch : std::uint32_t { AdaptiveGamma, Bloom, EmotionFilter, Blur, AdaptiveBloom };

/// Owns the effect classes: registers their descriptors, carries the five
/// switches of the post effects (set by engine settings files, read by each
/// effect every frame), offers the editor menu of effect nodes and builds the
/// default lightning texture and material. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. The
/// prototype its class registration makes is no manager (it is taken off the
/// manager list). Main thread only.
class QySfxManager : public QyManagerBase {
 public:
  QySfxManager();
  ~QySfxManager() override;

  /// The effect manager, or null.
  static QySfxManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QySfxManager);

  /// Whether `which` is on (not 0) for this frame; the default without a
  /// manager.
  static bool IsOn(QySfxSwitch which);

  /// The icons, the menu "Sfx Menu" with its two sub-menus, then the five
  /// switches.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// A new manager object.
  QyNodeBase* CreateNew() override { return new QySfxManager; }
  /// Names the manager, takes its class identity, lists the effect classes
  /// and builds the default lightning texture and material; 1.
  int Init() override;
  /// Takes the class identity again; 1.
  int PostInit() override;
  void Update() override {}
  void DebugRenderNodes() override {}

  /// Name of the default lightning material.
  static constexpr const char* LIGHTNING_MATERIAL = "Qy_SfxDefaultMaterial_Lightning";
  /// Name of its 16 x 16 texture.
  static constexpr const char* LIGHTNING_TEXTURE = "Qy_SfxDefualtTexture_Lightning";
  /// Alpha of the lightning texture's columns, left to right.
  static constexpr std::uint8_t LIGHTNING_ALPHA[16] = {0,   17,  34,  68,  102, 136, 221, 255,
                                                       255, 221, 136, 102, 68,  34,  17,  0};

  std::uint32_t m_uiEnableAdaptiveGamma = 0;
  std::uint32_t m_uiEnableBloom = 1;
  std::uint32_t m_uiEnableEmotionFilter = 1;
  std::uint32_t m_uiEnableBlurr = 1;
  std::uint32_t m_uiEnableAdaptiveBloom = 1;

 private:
  static QySfxManager* ms_pInstance;

  // The lightning material and its band texture, left registered with their
  // managers.
  static void BuildLightningMaterial();
};
