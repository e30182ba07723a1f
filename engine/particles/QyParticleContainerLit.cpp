#include "engine/particles/QyParticleContainerLit.h"

#include <cmath>

#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgLightNode.h"

std::uint32_t QyParticleContainerLit::ms_uiLitIndex = 0xFFFFFFFFu;

QyParticleContainerLit::QyParticleContainerLit() {
  ms_uiLitIndex = GetContainerIndex();
}

QyParticleContainerLit::~QyParticleContainerLit() {
  if (GetRegistry() && ms_uiLitIndex == GetContainerIndex() && ms_uiLitIndex < GetRegistry()->GetCount() &&
      (*GetRegistry())[ms_uiLitIndex] == this) {
    ms_uiLitIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerLit::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  UpdateFrame([system](QySgBasicParticle& record) { QyUpdateBasicParticleAlive(record, *system); },
              [system](QySgBasicParticle& record) { QyUpdateBasicParticleDying(record, *system); });
}

namespace {

constexpr std::uint32_t kAmbient = 0;
constexpr std::uint32_t kDirectional = 1;
constexpr std::uint32_t kPoint = 2;
constexpr std::uint32_t kSpot = 3;

// The spot cone factor of cosine c between the cosines of the inner and
// outer angles; equal angles fall into the 0 and 1 branches.
float ConeFactor(float c, float cosInner, float cosOuter) {
  if (c >= cosInner) return 1.0f;
  if (c <= cosOuter) return 0.0f;
  return (c - cosOuter) / (cosInner - cosOuter);
}

}  // namespace

void QyParticleLightSet::Take() {
  m_aLights.clear();
  const QyLightManager* lights = QyLightManager::Find();
  const std::uint32_t count = lights ? lights->GetActiveLightCount() : 0;
  m_bActive = count != 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto* light = dynamic_cast<const QySgLightNode*>(lights->GetActiveLight(i));
    const QyDefLightNode* definition = light ? light->GetLightDefinition() : nullptr;
    if (!definition) continue;
    Light taken{};
    const QyMatrix44& world = light->GetWorldMatrix();
    taken.position = QyTranslationOf(world);
    taken.axis = QyMatrixRow(world, 2);
    taken.axis.Normalise();
    const float* colour = definition->GetColour();
    for (int c = 0; c < 4; ++c) taken.colour[c] = colour[c];
    taken.type = definition->GetType();
    taken.falloff = definition->GetFalloffPower();
    if (taken.type == kSpot) {
      taken.cosInner = std::cos(definition->GetInnerConeAngle());
      taken.cosOuter = std::cos(definition->GetOuterConeAngle());
    }
    m_aLights.push_back(taken);
  }
}

bool QyParticleLightSet::Sum(const QyVector3& position, float sum[4]) const {
  if (!m_bActive) return false;
  float l[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (const Light& light : m_aLights) {
    const float dx = light.position.x - position.x;
    const float dy = light.position.y - position.y;
    const float dz = light.position.z - position.z;
    const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    float a = 1.0f;
    for (std::uint32_t k = 0; k < light.falloff; ++k) a *= dist;
    if (a == 0.0f) a = 1.1754944e-37f;
    float weight = 1.0f / a;
    float flat = 0.0f;
    switch (light.type) {
      case kAmbient:
      case kDirectional:
        flat = 1.0f;
        break;
      case kPoint:
        break;
      case kSpot: {
        // The unit direction to the light (unchanged when nearly zero).
        const float inverse = dist > 1e-7f ? 1.0f / dist : 1.0f;
        const float c =
            light.axis.x * (dx * inverse) + light.axis.y * (dy * inverse) + light.axis.z * (dz * inverse);
        weight *= ConeFactor(c, light.cosInner, light.cosOuter);
        break;
      }
      default:
        weight = 0.0f;
        break;
    }
    for (int c = 0; c < 4; ++c) l[c] += light.colour[c] * flat + light.colour[c] * weight;
  }
  for (int c = 0; c < 4; ++c) sum[c] = l[c] < 0.0f ? 0.0f : (l[c] > 1.0f ? 1.0f : l[c]);
  return true;
}

bool QyParticleLightSum(const QyVector3& position, float sum[4]) {
  QyParticleLightSet lights;
  lights.Take();
  return lights.Sum(position, sum);
}

void QyParticleContainerLit::Render() {
  QyPrimManager* prims = QyPrimManager::Find();
  const std::uint32_t count = GetCount();
  if (!prims || count == 0 || QyIsRenderToTextureWindow()) return;
  const QyMatrix44 camera = QyParticleCameraMatrix();
  // The first particle's type gives every strip its material.
  QyNodePtr material;
  if (auto* first = static_cast<QySgStaticParticleNode*>(GetLive(0)->m_pOwner)) {
    if (QyDefStaticParticleNode* definition = first->GetStaticDef()) material = definition->GetMaterial();
  }
  if (!material) material.Reset(QyParticleFallbackMaterial());
  m_Lights.Take();
  QyParticleQuadOwner state;
  bool ownerUsable = false;
  for (std::uint32_t start = 0; start < count; start += BATCH_PARTICLES) {
    const std::uint32_t k = count - start < BATCH_PARTICLES ? count - start : BATCH_PARTICLES;
    const std::uint32_t m = 6 * k - 2;
    QyPrimReservation reservation;
    if (!prims->AddPrimitives(material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, m, m, reservation, 3)) continue;
    std::uint32_t v = 0;
    for (std::uint32_t q = 0; q < k; ++q) {
      const QySgBasicParticle& p = *GetLive(start + q);
      if (p.m_pOwner != state.owner) {
        state.owner = p.m_pOwner;
        ownerUsable = p.m_pOwner && state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner));
        state.owner = p.m_pOwner;
      }
      const QyVector3 m0 = ownerUsable ? p.m_vPosition + state.translation : p.m_vPosition;
      QyVector3 r;
      QyVector3 u;
      std::uint32_t colour = 0;
      if (ownerUsable && p.GetState() != QY_PARTICLE_REMOVE && p.GetDrawFlag()) {
        const std::uint32_t b = p.m_uiColour;
        float c[4] = {static_cast<float>((b >> 16) & 0xFFu) / 128.0f * state.mul.r + state.add.r,
                      static_cast<float>((b >> 8) & 0xFFu) / 128.0f * state.mul.g + state.add.g,
                      static_cast<float>(b & 0xFFu) / 128.0f * state.mul.b + state.add.b,
                      static_cast<float>(b >> 24) / 128.0f * state.mul.a + state.add.a};
        float l[4];
        if (m_Lights.Sum(p.m_vPosition, l)) {
          for (int i = 0; i < 4; ++i) c[i] *= l[i];
        }
        colour = (QyParticleByte(c[3] * 128.0f) << 24) | (QyParticleByte(c[0] * 128.0f) << 16) |
                 (QyParticleByte(c[1] * 128.0f) << 8) | QyParticleByte(c[2] * 128.0f);
        QyBasicParticleAxes(p, state.lockAxis, camera, m0, r, u);
      }
      // A hidden particle keeps its place as a zero-area quad at its centre.
      const float* t = p.m_afTexRect;
      const QyVector3 v0 = m0 + r + u;
      const QyVector3 v1 = m0 - r + u;
      const QyVector3 v2 = m0 + r - u;
      const QyVector3 v3 = m0 - r - u;
      const QyPrimVertex first{v0.x, v0.y, v0.z, colour, t[0], t[3]};
      const QyPrimVertex last{v3.x, v3.y, v3.z, colour, t[2], t[1]};
      if (q > 0) reservation.SetVertex(v++, first);
      reservation.SetVertex(v++, first);
      reservation.SetVertex(v++, QyPrimVertex{v1.x, v1.y, v1.z, colour, t[2], t[3]});
      reservation.SetVertex(v++, QyPrimVertex{v2.x, v2.y, v2.z, colour, t[0], t[1]});
      reservation.SetVertex(v++, last);
      if (q + 1 < k) reservation.SetVertex(v++, last);
    }
    for (std::uint32_t i = 0; i < m; ++i) reservation.SetIndex(i, i);
    prims->CommitPrimitives(reservation, m, m - 2, -1);
  }
}
