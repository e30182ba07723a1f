#include "gui/RenderBuffer.h"

#include <typeinfo>

#include "engine/core/QyResNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "xq/graphics/XQTextureQy.h"

namespace Gui {

namespace {

// Blend rows: source alpha over inverse source alpha, and source alpha
// added to the destination.
constexpr std::uint32_t kAlphaBlendRow = 2;
constexpr std::uint32_t kAdditiveBlendRow = 3;
// The shader effect of the engine's 2D drawing (bits 1 to 11 of key word 0).
constexpr std::uint32_t kShaderEffect2D = 4;
// Sampler word: linear minification and magnification (bits 2-5), and the
// addressing of u and v (bits 8-11): 0 clamps, 1 repeats.
constexpr std::uint32_t kFilterBits = 0x3Cu;
constexpr std::uint32_t kLinearFilters = (2u << 2) | (2u << 4);
constexpr std::uint32_t kAddressBits = 0xF00u;
constexpr std::uint32_t kClampAddress = 0x000u;
constexpr std::uint32_t kRepeatAddress = (1u << 8) | (1u << 10);

// `object` as a `T`, or null. The class the engine's textures mostly are
// (`Exact`) is checked first: a dynamic cast walks the class hierarchy
// comparing type names, which costs more than the rest of a quad's set-up.
template <typename T, typename Exact = T, typename From>
T* ExactOrCast(From* object) {
  if (!object) return nullptr;
  if (typeid(*object) == typeid(Exact)) return static_cast<Exact*>(object);
  return dynamic_cast<T*>(object);
}

std::uint32_t Byte(float value) {
  if (!(value > 0.0f)) return 0;
  return value >= 255.0f ? 255u : static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t RenderBuffer::PackColour(const GuiColour& colour, float alpha) {
  const std::uint32_t a = Byte(static_cast<float>(colour.alpha) * alpha) / 2u;
  const std::uint32_t r = colour.red / 2u;
  const std::uint32_t g = colour.green / 2u;
  const std::uint32_t b = colour.blue / 2u;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

QyNodeBase* RenderBuffer::EngineTextureOf(XQTexture* texture) {
  const auto* engine = ExactOrCast<const XQTextureQy>(texture);
  QyNodeBase* node = engine ? engine->GetTextureResource() : nullptr;
  if (!node) return nullptr;
  // Mostly a texture resource, its definition the owner.
  if (typeid(*node) != typeid(QyResTexture) && ExactOrCast<QyDefTextureNode>(node)) return node;
  const auto* resource = ExactOrCast<const QyResNode, const QyResTexture>(node);
  QyDefNode* owner = resource ? resource->GetOwner() : nullptr;
  return ExactOrCast<QyDefTextureNode>(owner);
}

void RenderBuffer::Draw() const {
  if (!m_bVisible || (!m_pTexture && !m_bPlain)) return;
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  QyDebugManager* debug = QyDebugManager::Find();
  if (!materials || !debug) return;
  QyDefTextureNode* texture = nullptr;
  if (m_pTexture) {
    texture = static_cast<QyDefTextureNode*>(EngineTextureOf(m_pTexture));
    if (!texture) return;
  } else if (const QyTextureManagerBase* textures = QyTextureManagerBase::Find()) {
    // A plain quad: its colours over white.
    texture = dynamic_cast<QyDefTextureNode*>(textures->GetNullWhite());
  }
  const QyNodePtr handle = materials->AllocTempMaterial();
  // The manager's temporary materials are material nodes of its pool.
  auto* material = static_cast<QyDefMaterialNode*>(handle.Get());
  if (!material) return;
  if (texture) material->SetTextureStage(texture, 0);
  // The shared white texture keeps its own sampling.
  auto* resource =
      m_pTexture && texture ? ExactOrCast<QyResTextureBase, QyResTexture>(texture->GetResource()) : nullptr;
  if (resource) {
    resource->m_uiSamplerWord = (resource->m_uiSamplerWord & ~(kFilterBits | kAddressBits)) | kLinearFilters |
                                (m_bTiled ? kRepeatAddress : kClampAddress);
  }
  std::uint32_t word = material->GetRenderStateWord();
  const std::pair<std::uint32_t, std::uint32_t> states[] = {
      {QY_STATE_ALPHABLEND, 1u},
      {QY_STATE_ALPHATEST, 1u},
      {QY_STATE_BLENDFUNC, m_bAdditive ? kAdditiveBlendRow : kAlphaBlendRow},
      {QY_STATE_CULL, 0u},
      {QY_STATE_DEPTHWRITE, 0u}};
  for (const auto& [field, value] : states) word = QY_MATERIAL_STATE_BITS[field].Write(word, value);
  material->SetRenderStateWord(word);
  std::uint32_t& key = material->GetKey().m_auiWords[0];
  key = (key & ~0xFFEu) | (kShaderEffect2D << 1);
  // Colours are stored at half value: the renderer's first stage modulates
  // twice, alpha too.
  material->m_ColourMul = QyVector4(2.0f, 2.0f, 2.0f, 2.0f);

  QyDebugManager::IndexedDraw draw;
  draw.material = material;
  draw.type = QY_PRIMITIVE_TRIANGLESTRIP;
  draw.positions = m_positions;
  draw.colours = m_colours;
  draw.texCoords = m_uvs;
  draw.indices = m_indices;
  draw.indexCount = 4;
  draw.vertexCount = 4;
  draw.primitiveCount = 2;
  draw.layer = kLayer;
  debug->DrawIndexedTextured(draw);
}

}  // namespace Gui
