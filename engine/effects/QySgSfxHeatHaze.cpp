/*
 * Makes the picture waver by redrawing a copy of the screen with each row's texture coordinates
 * shifted sideways. Update advances the node's own clock and computes row positions and shifts;
 * Render only packs those stored rows into vertices, so it shows the state of the last Update.
 * PostCreate must have made the material, or Render draws nothing.
 */
#include "engine/effects/QySgSfxHeatHaze.h"

#include <bit>
#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyPrimManager.h"

QySgSfxHeatHaze::QySgSfxHeatHaze() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxHeatHaze, QySgNode, "QXHh", 1256, QySfxManager::Find())

void QySgSfxHeatHaze::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddValue("WaveA", 6, &m_fWaveA);
  attributes->AddValue("SpeedA", 6, &m_fSpeedA);
  attributes->AddValue("MagA", 6, &m_fMagA);
  attributes->AddValue("OffsetA", 6, &m_fOffsetA);
  attributes->AddValue("WaveB", 6, &m_fWaveB);
  attributes->AddValue("SpeedB", 6, &m_fSpeedB);
  attributes->AddValue("MagB", 6, &m_fMagB);
  attributes->AddValue("OffsetB", 6, &m_fOffsetB);
  attributes->AddValue("Colour", 0x20011, &m_Colour);
  attributes->AddValue("Colour", 0x10511, &m_Colour);
  // The alpha byte of "Colour" (the high byte of the packed word).
  static_assert(std::endian::native == std::endian::little);
  attributes->AddValue("ColourA", 0x10001, reinterpret_cast<std::uint8_t*>(&m_Colour.value) + 3);
}

int QySgSfxHeatHaze::PostCreate() {
  m_pMaterial = QyPostEffect::MakeStripMaterial("HeatHaze");
  return 1;
}

void QySgSfxHeatHaze::OnRelease() {
  m_pMaterial.DetachAndRelease();
  QySgNode::OnRelease();
}

void QySgSfxHeatHaze::Update() {
  // The clock stops with the scene, so the waves hold their shape and go on from there without a
  // jump.
  if (g_scenePaused != 0) return;
  m_fTime += GetLocalDelta();
  const float width = QyPostEffect::ExtentWidth();
  // The 21 rows have 20 gaps between them, so the last row lies at y = width: for a width of 640
  // the rows are 32 apart.
  const float spacing = width / 20.0f;
  for (std::uint32_t i = 0; i < ROWS; ++i) {
    const float t = 0.05f * static_cast<float>(i);
    // The shift is at most the sum of the two magnitudes, 0.2 of the texture's width with the
    // defaults. `t` runs from 0 at the first row to 1 at the last, so a wave value of 1 spans one
    // radian over the strip.
    const float s = m_fMagA * std::sin(m_fWaveA * t + m_fSpeedA * m_fTime + m_fOffsetA) +
                    m_fMagB * std::sin(m_fWaveB * t + m_fSpeedB * m_fTime + m_fOffsetB);
    const float y = static_cast<float>(i) * spacing;
    float* row = m_aafStrip[i];
    row[0] = 0.0f;
    row[1] = y;
    row[2] = 0.0f;
    row[3] = width;
    row[4] = y;
    row[5] = 0.0f;
    float* uv = m_aafTexCoords[i];
    uv[0] = s;
    uv[1] = t;
    // Both edges move by the same amount, so a row is shifted but not stretched.
    uv[2] = s + 1.0f;
    uv[3] = t;
  }
}

void QySgSfxHeatHaze::Render() {
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyNodeBase* screen = post ? post->GetTarget(7, 512, 0) : nullptr;
  auto* material = dynamic_cast<QyDefMaterialNode*>(m_pMaterial.Get());
  // The screen copy or the material may be absent, and a material without stages has nowhere to
  // bind the copy; the effect is then left out for this frame.
  if (!screen || !material || material->GetStageCount() == 0) return;
  // Bound on each draw, because the target is asked for anew every time.
  material->SetTextureStage(screen, 0);
  QyPrimVertex strip[ROWS * 2];
  for (std::uint32_t i = 0; i < ROWS; ++i) {
    const float* row = m_aafStrip[i];
    const float* uv = m_aafTexCoords[i];
    // Left and right vertices alternate down the rows, 42 in all, which is the order a triangle
    // strip needs.
    strip[i * 2] = QyPrimVertex{row[0], row[1], row[2], m_Colour.value, uv[0], uv[1]};
    strip[i * 2 + 1] = QyPrimVertex{row[3], row[4], row[5], m_Colour.value, uv[2], uv[3]};
  }
  QyPostEffect::AddStrip(material, strip, ROWS * 2, 7);
}
