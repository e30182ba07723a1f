/*
 * Updates a pool of particles and draws them as joined strips whose colours are scaled by the
 * active lights. Take copies the light data out of the light manager once per drawing, and Sum
 * evaluates that copy at each particle's position, so the colour callback in Render relies on Take
 * having run first. The static index ties the pool type to its registry slot: the prototype's
 * constructor sets it, and only the object registered there clears it.
 */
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
  // A pool built with the tag constructor can carry the same container index, so the comparison
  // with the registry entry keeps its destruction from clearing an index still in use.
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
  // Linear in the cosine, not in the angle: with cosines 0.98 and 0.54, a c of 0.76 gives 0.22 /
  // 0.44 = 0.5.
  return (c - cosOuter) / (cosInner - cosOuter);
}

}  // namespace

void QyParticleLightSet::Take() {
  m_aLights.clear();
  const QyLightManager* lights = QyLightManager::Find();
  const std::uint32_t count = lights ? lights->GetActiveLightCount() : 0;
  // Set from the manager's count, before lights without a definition are skipped, so a set can be
  // active yet empty; Sum then returns true with zeros.
  m_bActive = count != 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto* light = dynamic_cast<const QySgLightNode*>(lights->GetActiveLight(i));
    const QyDefLightNode* definition = light ? light->GetLightDefinition() : nullptr;
    if (!definition) continue;
    Light taken{};
    const QyMatrix44& world = light->GetWorldMatrix();
    taken.position = QyTranslationOf(world);
    taken.axis = QyMatrixRow(world, 2);
    // Without unit length, a scaled node would distort the dot product that Sum compares with the
    // cone cosines.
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
    // Power 0 leaves a at 1 whatever the distance; power 2 at distance 2 gives 4, hence a weight
    // of 0.25.
    for (std::uint32_t k = 0; k < light.falloff; ++k) a *= dist;
    // Keeps the division finite for a particle exactly at the light. An infinite weight times a
    // colour channel of 0 would be NaN, which passes both comparisons of the clamp below.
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
  // Clamped only after summing, so a negative channel of one light can cancel part of another's.
  for (int c = 0; c < 4; ++c) sum[c] = l[c] < 0.0f ? 0.0f : (l[c] > 1.0f ? 1.0f : l[c]);
  return true;
}

bool QyParticleLightSum(const QyVector3& position, float sum[4]) {
  QyParticleLightSet lights;
  lights.Take();
  return lights.Sum(position, sum);
}

void QyParticleContainerLit::Render() {
  const std::uint32_t count = GetCount();
  if (count == 0 || QyIsRenderToTextureWindow()) return;
  // The first particle's type gives every strip its material.
  QyNodePtr material;
  if (auto* first = static_cast<QySgStaticParticleNode*>(GetLive(0)->m_pOwner)) {
    if (QyDefStaticParticleNode* definition = first->GetStaticDef()) material = definition->GetMaterial();
  }
  if (!material) material.Reset(QyParticleFallbackMaterial());
  m_Lights.Take();
  QyDrawJoinedParticleStrips(
      *this, material.Get(), BATCH_PARTICLES, -1,
      [this](const QySgBasicParticle& p, const QyParticleQuadOwner& state) {
        const std::uint32_t b = p.m_uiColour;
        // A byte of 128 stands for 1.0: 0x80 with multiplier 1 and addend 0 gives 1.0, and 0xFF
        // gives about 1.99.
        float c[4] = {static_cast<float>((b >> 16) & 0xFFu) / 128.0f * state.mul.r + state.add.r,
                      static_cast<float>((b >> 8) & 0xFFu) / 128.0f * state.mul.g + state.add.g,
                      static_cast<float>(b & 0xFFu) / 128.0f * state.mul.b + state.add.b,
                      static_cast<float>(b >> 24) / 128.0f * state.mul.a + state.add.a};
        float l[4];
        // Light scales the colour after the owner's multiplier and addend, alpha included. With no
        // active light the colour stays as it is rather than turning black.
        if (m_Lights.Sum(p.m_vPosition, l)) {
          for (int i = 0; i < 4; ++i) c[i] *= l[i];
        }
        return (QyParticleByte(c[3] * 128.0f) << 24) | (QyParticleByte(c[0] * 128.0f) << 16) |
               (QyParticleByte(c[1] * 128.0f) << 8) | QyParticleByte(c[2] * 128.0f);
      });
}
