#pragma once
// A material definition: how the renderer draws with it.

#include <cstdint>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"

class QyDeferredSection;

/// Render-state word of a freshly reset material.
inline constexpr std::uint32_t QY_MATERIAL_DEFAULT_RENDER_STATE = 0x841C61;

/// A material definition.
///
/// So far it carries its class registration, its render-state word (the
/// packed switches the renderer sets on the device when drawing with it) and
/// the textures bound to its stages.
/// Main thread only.
class QyDefMaterialNode : public QyDefNode {
 public:
  /// A material with the identity of its class's descriptor and the default
  /// render-state word.
  QyDefMaterialNode();

  QY_DECLARE_CLASS(QyDefMaterialNode);

  std::uint32_t GetRenderStateWord() const { return m_uiRenderState; }
  void SetRenderStateWord(std::uint32_t word) { m_uiRenderState = word; }

  /// Texture stages of a material.
  static constexpr std::uint32_t TEXTURE_STAGES = 8;
  /// Binds `texture` (counted; null unbinds) to `stage`; nothing for a stage
  /// beyond the last.
  void SetTextureStage(QyNodeBase* texture, std::uint32_t stage) {
    if (stage < TEXTURE_STAGES) m_aTextures[stage].Reset(texture);
  }
  /// Makes the device draw with this material for `section`: its render-state
  /// word (sent when it differs from the cached one) and its textures bound
  /// to their stages. 1 when drawing may go on.
  virtual int SetRenderStates(const QyDeferredSection& section);

  /// The texture of `stage`, or null.
  QyNodeBase* GetTexture(std::uint32_t stage) const {
    return stage < TEXTURE_STAGES ? m_aTextures[stage].Get() : nullptr;
  }

 private:
  QyNodePtr m_aTextures[TEXTURE_STAGES];
  std::uint32_t m_uiRenderState = QY_MATERIAL_DEFAULT_RENDER_STATE;
};
