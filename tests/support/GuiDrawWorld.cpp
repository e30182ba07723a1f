/*
 * Turns the primitive manager's queued batches back into plain records a test can compare.
 * Textures made here pair a framework texture with an engine definition over one shared resource,
 * so a recorded texture node can be matched to the texture that was drawn. Reading leaves the
 * queue in place until it is cleared.
 */
#include "tests/support/GuiDrawWorld.h"

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "xq/graphics/XQTextureQy.h"

GuiDrawWorld::GuiDrawWorld() {
  prims.PostInit();
}

GuiDrawWorld::~GuiDrawWorld() {
  // The framework textures go first, while the definitions that refer to the same resources still
  // exist.
  m_textures.clear();
  m_definitions.clear();
}

std::vector<GuiDrawWorld::Draw> GuiDrawWorld::Draws() {
  std::vector<Draw> draws;
  for (std::uint32_t b = 0; b < prims.GetOpenBatchCount(); ++b) {
    const QyPrimBatch& batch = prims.GetOpenBatch(b);
    QyPrimChunk& chunk = *batch.GetChunk();
    for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
      const QyPrimitiveRun& run = batch.GetRun(r);
      Draw draw;
      draw.type = run.m_usType;
      draw.layer = batch.GetLayer();
      // A run whose material is of another type keeps the zero and null defaults of the record.
      if (const auto* material = dynamic_cast<const QyDefMaterialNode*>(run.m_pMaterial.Get())) {
        draw.word = material->GetRenderStateWord();
        draw.key0 = material->GetKey().m_auiWords[0];
        draw.texture = material->GetStageCount() > 0 ? material->GetStage(0).m_pTexture.Get() : nullptr;
        if (const auto* definition = dynamic_cast<const QyDefTextureNode*>(draw.texture)) {
          if (const auto* resource = dynamic_cast<const QyResTextureBase*>(definition->GetResource())) {
            draw.samplerWord = resource->m_uiSamplerWord;
          }
        }
      }
      // A strip of n triangles has n + 2 indices and a list has 3n, so two triangles give 4 or 6.
      const std::uint32_t indices = run.m_usType == QY_PRIMITIVE_TRIANGLESTRIP ? run.m_usPrimitiveCount + 2u
                                                                               : run.m_usPrimitiveCount * 3u;
      for (std::uint32_t i = 0; i < indices; ++i) {
        // Vertices are looked up through the index, so one shared by two triangles of a list
        // appears twice. Positions are four floats apart and the fourth is not recorded; a chunk
        // without texture coordinates yields (0, 0).
        const std::uint32_t v = chunk.Indices()[run.m_usStartIndex + i];
        const float* p = chunk.Positions() + v * 4;
        draw.positions.emplace_back(p[0], p[1], p[2]);
        draw.colours.push_back(chunk.Colours()[v]);
        const float* uv = chunk.TexCoords(0);
        draw.uvs.emplace_back(uv ? uv[v * 2] : 0.0f, uv ? uv[v * 2 + 1] : 0.0f);
      }
      draws.push_back(std::move(draw));
    }
  }
  return draws;
}

void GuiDrawWorld::Clear() {
  prims.BeginWindow();
}

XQTexture* GuiDrawWorld::MakeTexture(std::uint16_t width, std::uint16_t height) {
  auto* resource = new QyResTexture;
  resource->m_usWidth = width;
  resource->m_usHeight = height;
  QyNodePtr definition(new QyDefTextureNode);
  static_cast<QyDefTextureNode*>(definition.Get())->SetResource(resource);
  // Both vectors grow together, so a texture and its definition share an index. DefinitionOf
  // depends on this.
  m_definitions.push_back(definition);
  m_textures.push_back(std::make_unique<XQTextureQy>(resource));
  return m_textures.back().get();
}

// Null for a texture that this world did not make.
QyNodeBase* GuiDrawWorld::DefinitionOf(const XQTexture* texture) const {
  for (std::size_t i = 0; i < m_textures.size(); ++i) {
    if (m_textures[i].get() == texture) return m_definitions[i].Get();
  }
  return nullptr;
}
