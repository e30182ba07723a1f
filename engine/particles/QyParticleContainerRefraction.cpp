/*
 * Keeps the shared index of the refraction pool, moves its particles with the basic particle steps
 * and draws them as one triangle strip. Drawing takes the material from the first live particle's
 * owner, reserves room for the whole strip, then fills one quad per particle and commits. Colour
 * and axis lock still come from each particle's own owner. Two sets of texture coordinates are
 * worked out: the particle's own rectangle, and the screen position of its corners for the stage
 * showing the screen copy.
 */
#include "engine/particles/QyParticleContainerRefraction.h"

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"

std::uint32_t QyParticleContainerRefraction::ms_uiRefractionIndex = 0xFFFFFFFFu;

QyParticleContainerRefraction::QyParticleContainerRefraction() {
  ms_uiRefractionIndex = GetContainerIndex();
}

QyParticleContainerRefraction::~QyParticleContainerRefraction() {
  // Only the object the registry still holds at that index resets it, so destroying a pool built
  // with the same index leaves it alone. The range test must come before the slot is read.
  if (GetRegistry() && ms_uiRefractionIndex == GetContainerIndex() &&
      ms_uiRefractionIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiRefractionIndex] == this) {
    ms_uiRefractionIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerRefraction::UpdateAll(QySgParticleSystemNode* system) {
  // Both steps dereference the system, so a null one has to stop here.
  if (!system) return;
  UpdateFrame([system](QySgBasicParticle& record) { QyUpdateBasicParticleAlive(record, *system); },
              [system](QySgBasicParticle& record) { QyUpdateBasicParticleDying(record, *system); });
}

namespace {

// Whether a stage's texture shows the screen copy.
bool IsScreenTexture(const QyNodeBase* node) {
  const auto* texture = dynamic_cast<const QyDefTextureNode*>(node);
  if (!texture) return false;
  // The flag may sit on the definition or only on the resource it holds, so both are looked at; a
  // null or non-texture node has already given false.
  if ((texture->GetResourceFlags() & QY_TEXFLAG_SCREEN) != 0) return true;
  const auto* resource = dynamic_cast<const QyResTextureBase*>(texture->GetResource());
  return resource && (resource->m_uiFlags & QY_TEXFLAG_SCREEN) != 0;
}

}  // namespace

void QyParticleContainerRefraction::Render() {
  QyPrimManager* prims = QyPrimManager::Find();
  const std::uint32_t count = GetCount();
  if (!prims || count == 0 || QyIsRenderToTextureWindow()) return;
  auto* firstOwner = static_cast<QySgStaticParticleNode*>(GetLive(0)->m_pOwner);
  QyDefStaticParticleNode* firstDef = firstOwner ? firstOwner->GetStaticDef() : nullptr;
  const QyNodePtr material = firstDef ? firstDef->GetMaterial() : QyNodePtr();
  if (!material) return;
  const auto* stages = dynamic_cast<const QyDefMaterialNode*>(material.Get());
  const std::uint32_t stageCount = stages ? stages->GetStageCount() : 0;
  if (stageCount > 2) return;
  // The screen stage: the last one showing the screen copy, else stage 0.
  std::uint32_t screen = 0;
  for (std::uint32_t s = 0; s < stageCount; ++s) {
    if (IsScreenTexture(stages->GetTexture(s))) screen = s;
  }
  const std::uint32_t n = count < MAX_DRAWN ? count : MAX_DRAWN;
  // Four corners per quad plus two repeated vertices at each of the n - 1 joins: 4n + 2(n - 1).
  // Two particles take 10 vertices. The empty pool has returned above, so this cannot wrap below
  // zero.
  const std::uint32_t m = 6 * n - 2;
  QyPrimReservation reservation;
  const bool two = stageCount == 2;
  const bool reserved =
      two ? prims->AddPrimitivesSecondPool(material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, m, m, reservation,
                                           LAYER)
          : prims->AddPrimitives(material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, m, m, reservation, LAYER);
  if (!reserved) return;
  float* screenUv = two ? reservation.m_apTexCoords[screen] : nullptr;
  const QyMatrix44 camera = QyParticleCameraMatrix();
  const QyMatrix44 viewProjection = QyParticleCameraViewProjection();
  QyParticleQuadOwner state;
  bool ownerUsable = false;
  std::uint32_t v = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const QySgBasicParticle& p = *GetLive(i);
    // Owner data is fetched only when the owner changes from one particle to the next. The owner
    // is stored even if Take fails, so a run of particles with an unusable owner stays hidden
    // without asking again.
    if (p.m_pOwner != state.owner) {
      ownerUsable = p.m_pOwner && state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner));
      state.owner = p.m_pOwner;
    }
    const QyVector3 centre = p.m_vPosition;
    QyVector3 r;
    QyVector3 u;
    std::uint32_t colour = 0;
    if (ownerUsable && p.GetState() != QY_PARTICLE_REMOVE && p.GetDrawFlag()) {
      colour = state.Colour(p.m_uiColour);
      QyBasicParticleAxes(p, state.lockAxis, camera, centre, r, u);
      // Negating both axes swaps corner 0 with 3 and 1 with 2: a half turn that keeps the winding.
      if (state.lockAxis == 6) {
        r = QyVector3::Scale(-1.0f, r);
        u = QyVector3::Scale(-1.0f, u);
      }
    }
    // A hidden particle keeps its place as a zero-area quad at its centre.
    const QyVector3 corners[4] = {centre + r + u, centre - r + u, centre + r - u, centre - r - u};
    const float* t = p.m_afTexRect;
    const float tex[4][2] = {{t[0], t[1]}, {t[2], t[1]}, {t[0], t[3]}, {t[2], t[3]}};
    float uv[4][2];
    const std::uint32_t flips = p.GetFlips();
    for (int j = 0; j < 4; ++j) {
      // Size z is a fraction of the way to the centre: with corner x 4, centre x 2 and size z
      // 0.25, the sample lies at 3.5.
      const QyVector3 pulled = corners[j] + QyVector3::Scale(p.m_vSize.z, centre - corners[j]);
      const QyVector3 s = QyVector3::TransformPoint(pulled, viewProjection);
      uv[j][0] = (s.x / s.z + 1.0f) * 0.5f;
      uv[j][1] = (s.y / s.z + 1.0f) * 0.5f;
      // Screen y is turned over unless flip bit 2 is set: a ratio of 0.5 becomes 0.75, then 0.25.
      // The flips leave the rectangle coordinates as they are.
      if (!(flips & 2u)) uv[j][1] = 1.0f - uv[j][1];
      if (flips & 1u) uv[j][0] = 1.0f - uv[j][0];
    }
    const auto write = [&](int j) {
      const QyVector3& k = corners[j];
      reservation.SetVertex(v, QyPrimVertex{k.x, k.y, k.z, colour, tex[j][0], tex[j][1]});
      if (screenUv) {
        screenUv[v * 2] = uv[j][0];
        screenUv[v * 2 + 1] = uv[j][1];
      }
      ++v;
    };
    // Repeating the first and last corners at a join makes zero-area triangles between quads. Each
    // quad then starts at vertex 6i, an even place, so all keep the same winding.
    if (i > 0) write(0);
    for (int j = 0; j < 4; ++j) write(j);
    if (i + 1 < n) write(3);
  }
  for (std::uint32_t k = 0; k < m; ++k) reservation.SetIndex(k, k);
  prims->CommitPrimitives(reservation, m, m - 2, -1);
}
