#pragma once
// A material definition: how the renderer draws with it.

#include <cstdint>

#include "engine/core/QyDefNode.h"

/// Render-state word of a freshly reset material.
inline constexpr std::uint32_t QY_MATERIAL_DEFAULT_RENDER_STATE = 0x841C61;

/// A material definition. So far it carries its render-state word, the
/// packed switches the renderer sets on the device when drawing with it.
/// Main thread only.
class QyDefMaterialNode : public QyDefNode {
 public:
  QyDefMaterialNode() = default;

  std::uint32_t GetRenderStateWord() const { return m_uiRenderState; }
  void SetRenderStateWord(std::uint32_t word) { m_uiRenderState = word; }

 private:
  std::uint32_t m_uiRenderState = QY_MATERIAL_DEFAULT_RENDER_STATE;
};
