/*
 * Draws an old television picture by laying a copy of the screen back over itself in rows that
 * slip sideways. `PostCreate` makes the effect's own material; `Update` writes row positions and
 * texture coordinates into the members, and `Render` turns them into triangle strips. `Update` has
 * to run before the first `Render`, because the strip is all zeros until then. The noise band and
 * noise layer are randomised in `Render` itself and need only the tracking material, which
 * `Update` looks up by name.
 */
#include "engine/effects/QySgSfxTV.h"

#include <cstdlib>
#include <string>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QyDefSfxTV.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyPrimManager.h"

namespace {

// rand() mod 100, as a fraction.
float Random100() {
  // Gives 0.00 to 0.99 in steps of 0.01 and never 1, so subtracting 0.5 yields -0.50 to 0.49.
  return static_cast<float>(std::rand() % 100) / 100.0f;  // NOLINT(cert-msc30-c,cert-msc50-cpp)
}

}  // namespace

QySgSfxTV::QySgSfxTV() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxTV, QySgNode, "QXTv", 700, QySfxManager::Find())

int QySgSfxTV::PostCreate() {
  // A `std::string` must not be built from a null pointer, hence the stand-by text for a nameless
  // node.
  const std::string name = std::string(GetName() ? GetName() : "NoName") + "_TV_Material";
  m_pMaterial = QyPostEffect::MakeStripMaterial(name.c_str());
  return 1;
}

void QySgSfxTV::OnRelease() {
  // Only the material made in `PostCreate` is detached; the tracking material was merely found by
  // name and may serve others.
  m_pMaterial.DetachAndRelease();
  QySgNode::OnRelease();
}

void QySgSfxTV::Update() {
  // A paused scene keeps the last row offsets.
  if (g_scenePaused != 0) return;
  const float width = QyPostEffect::ExtentWidth();
  const float height = QyPostEffect::ExtentHeight();
  for (std::uint32_t d = 0; d < ROWS; ++d) {
    // The last row, 9, lies at 0.9 of the height: 900 for a height of 1000.
    const float y = static_cast<float>(d) * height / 10.0f;
    float* row = m_aafStrip[d];
    row[0] = 0.0f;
    row[1] = y;
    row[2] = 0.0f;
    row[3] = width;
    row[4] = y;
    row[5] = 0.0f;
    // The same fraction of the texture as `y` is of the height, so the copy is not stretched
    // vertically.
    const float v = 0.1f * static_cast<float>(d);
    float* uv = m_aafTexCoords[d];
    uv[0] = 0.0f;
    uv[1] = v;
    uv[2] = 1.0f;
    uv[3] = v;
  }
  // At most 0.0075 of the width either way. Left and right get the same offset, so a row slides
  // without changing width; row 2 follows row 1 at 0.66 of its shift. The additions rely on the
  // loop above having reset the coordinates, or the offsets would pile up frame by frame.
  const float top = (Random100() - 0.5f) * 0.015f;
  m_aafTexCoords[1][0] += top;
  m_aafTexCoords[1][2] += top;
  m_aafTexCoords[2][0] += 0.66f * top;
  m_aafTexCoords[2][2] += 0.66f * top;
  const float bottom = (Random100() - 0.5f) * 0.01f;
  m_aafTexCoords[8][0] += bottom;
  m_aafTexCoords[8][2] += bottom;
  // Tried at each update until a material of that name turns up, then kept without further
  // lookups.
  if (!m_pTrackingMaterial) {
    const auto* definition = dynamic_cast<const QyDefSfxTV*>(GetDefinition());
    QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
    if (definition && materials && !definition->m_strUidTrackMat.IsEmpty()) {
      m_pTrackingMaterial = materials->FindDefByName(definition->m_strUidTrackMat.GetText());
    }
  }
}

void QySgSfxTV::Render() {
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyNodeBase* screen = post ? post->GetTarget(7, 512, 0) : nullptr;
  auto* material = dynamic_cast<QyDefMaterialNode*>(m_pMaterial.Get());
  // Without the screen copy the strip would cover the picture untextured.
  if (screen && material) {
    material->SetTextureStage(screen, 0);
    QyPrimVertex strip[ROWS * 2];
    for (std::uint32_t d = 0; d < ROWS; ++d) {
      const float* row = m_aafStrip[d];
      const float* uv = m_aafTexCoords[d];
      // Left and right vertices alternate down the rows, as a triangle strip needs: 20 vertices,
      // 18 triangles.
      strip[d * 2] = QyPrimVertex{row[0], row[1], row[2], m_uiColour, uv[0], uv[1]};
      strip[d * 2 + 1] = QyPrimVertex{row[3], row[4], row[5], m_uiColour, uv[2], uv[3]};
    }
    QyPostEffect::AddStrip(material, strip, ROWS * 2, 7);
  }
  if (!m_pTrackingMaterial) return;
  const float width = QyPostEffect::ExtentWidth();
  const float height = QyPostEffect::ExtentHeight();
  // The noise band: it fades in from its top edge to its bottom edge; its
  // third pair lies on the bottom pair and adds nothing.
  const float spread = (Random100() * 0.66f + 0.34f) * 12.0f;
  const float jitter = (Random100() - 0.5f) * 4.0f;
  const float a = Random100();
  const float b = Random100();
  const float c = Random100();
  const float topY = m_aafStrip[1][1] - spread + jitter;
  const float bottomY = m_aafStrip[1][1] + spread + jitter;
  const float uRight = a + 0.2f + 0.8f * c;
  // The same grey as the strip colour with alpha 0, so only opacity changes across the band.
  constexpr std::uint32_t clear = 0x00808080u;
  const QyPrimVertex band[6] = {
      {0.0f, topY, 0.0f, clear, a, b},
      {width, topY, 0.0f, clear, uRight, b},
      {0.0f, bottomY, 0.0f, m_uiColour, a, b + 0.1f},
      {width, bottomY, 0.0f, m_uiColour, uRight, b + 0.1f},
      {0.0f, bottomY, 0.0f, clear, a, b + 0.2f},
      {width, bottomY, 0.0f, clear, uRight, b + 0.2f},
  };
  QyPostEffect::AddStrip(m_pTrackingMaterial.Get(), band, 6, 8);
  // The noise layer: the texture three times across the screen.
  const float p = Random100();
  const float q = Random100();
  constexpr std::uint32_t faint = 0x20404040u;
  const QyPrimVertex layer[4] = {
      {0.0f, 0.0f, 0.0f, faint, p, q},
      {width, 0.0f, 0.0f, faint, p + 3.0f, q},
      {0.0f, height, 0.0f, faint, p, q + 3.0f},
      {width, height, 0.0f, faint, p + 3.0f, q + 3.0f},
  };
  QyPostEffect::AddStrip(m_pTrackingMaterial.Get(), layer, 4, 8);
}
