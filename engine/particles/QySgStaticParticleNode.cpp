/*
 * Spawns static particles and carries them through an alive and a dying phase. A spawn takes a
 * record from a pool of the emitter's system, lets the emitter place it, then fills in colour,
 * life, size, tile and flips from the definition. The two update functions work on a bare record
 * and find the definition through the owner stored at spawn. Age runs on from the spawn through
 * the dying phase, so both phases read the same counter. Strategies work from base values and not
 * from the last result, so their changes do not build up.
 */
#include "engine/particles/QySgStaticParticleNode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticle.h"

QySgStaticParticleNode::QySgStaticParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgStaticParticleNode, QySgParticleNodeBase, "QPPs", 1884, QyParticleManager::Find())

void QySgStaticParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (attributes) attributes->AddValue("ScaleMultiplier", 6, &m_fScaleMultiplier);
}

QyDefStaticParticleNode* QySgStaticParticleNode::GetStaticDef() {
  const QyNodeBase* definition = GetDefinition();
  // The particle updates ask for the definition at each step, so the dynamic cast is repeated just
  // when the pointer changes. A failed cast is remembered too, as null.
  if (definition != m_pStaticDefOf) {
    m_pStaticDefOf = definition;
    m_pStaticDef = dynamic_cast<QyDefStaticParticleNode*>(GetDefinition());
  }
  return m_pStaticDef;
}

void QySgStaticParticleNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  QyDrawParticleGlyph(QY_PARTICLE_GLYPH, QY_PARTICLE_GLYPH_COLOUR, QyTranslationOf(GetWorldMatrix()));
}

QySgParticleBase* QySgStaticParticleNode::TakeRecord(QySgParticleEmitterNode* emitter,
                                                     std::uint32_t containerIndex) {
  if (!emitter || !CanSpawn()) return nullptr;
  QySgParticleSystemNode* system = emitter->GetSystem();
  QyParticleContainerBase* pool = system ? system->GetPool(containerIndex) : nullptr;
  if (!pool) return nullptr;
  QySgParticleBase* record = pool->Allocate();
  if (!record) return nullptr;
  // Counted only once the pool gave a record, so a refusal leaks no count.
  AddLiveCount(1);
  return record;
}

void QySgStaticParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record =
      static_cast<QySgStaticParticle*>(TakeRecord(emitter, QyParticleContainerStatic::GetStaticIndex()));
  // TakeRecord gives null for a null emitter, so this check also covers the use of the emitter
  // below.
  if (!record) return;
  emitter->InitPosition(record);
  SetupParticle(record);
}

namespace {

// A channel byte of `value` x 128, kept to 0..255 (NaN 0).
std::uint32_t ChannelByte(float value) {
  // 0.5 gives 64, 1.0 gives 128, and 2.0 would give 256 and is held at 255.
  return QyParticleByte(value * 128.0f);
}

// `byte` plus the whole part of `increment`, kept to 0..255.
std::uint32_t AddSaturated(std::uint32_t byte, float increment) {
  // A signed 64-bit sum lets a negative increment pass below 0 before the clamp: 10 - 20 ends at
  // 0, and 250 + 12.7 ends at 255.
  const std::int64_t sum = static_cast<std::int64_t>(byte) + QyFloatToInt(increment);
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, 255));
}

std::uint32_t PackColour(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void SetAlpha(QySgStaticParticle& record, std::uint32_t alpha) {
  record.m_uiColour = (record.m_uiColour & 0x00FFFFFFu) | (alpha << 24);
}

// The alpha and scale strategies at phase fraction t.
void ApplyStrategies(QySgStaticParticle& record, std::uint32_t alphaStrategy, std::uint32_t scaleStrategy,
                     float colBaseA, float t) {
  // Half a sine wave over the phase: 0 at both ends and 1 at t = 0.5.
  const float s = std::sin(QY_PARTICLE_PI * t);
  // Codes outside 1 to 4 leave the alpha as it stands; the scale test below does the same for the
  // size.
  if (alphaStrategy >= 1 && alphaStrategy <= 4) {
    SetAlpha(record, QyParticleByte(128.0f * colBaseA * QyParticleStrategyFactor(alphaStrategy, t, s, 1.0f)));
  }
  if (scaleStrategy >= 1 && scaleStrategy <= 4) {
    record.m_vSize =
        QyVector3::Scale(QyParticleStrategyFactor(scaleStrategy, t, s, 1.0f), record.m_vBaseSize);
  }
}

}  // namespace

// Writes U0, V0, U1, V1 of one tile, with row 0 at the V = 1 end. For dim 4, column 1 and row 0
// give U 0.25 to 0.5 and V 0.75 to 1. dim must not be 0.
void QyParticleTileRect(std::uint32_t dim, std::uint32_t column, std::uint32_t row, float* rect) {
  const float d = static_cast<float>(dim);
  rect[0] = static_cast<float>(column) / d;
  rect[1] = static_cast<float>(dim - 1 - row) / d;
  rect[2] = static_cast<float>(column + 1) / d;
  rect[3] = static_cast<float>(dim - row) / d;
}

void QyApplyParticleFlips(std::uint32_t code, float* rect) {
  // Each flip swaps two edges, so applying a code twice undoes it; callers apply it once to a
  // freshly written rectangle.
  if (code & 1) std::swap(rect[0], rect[2]);
  if (code & 2) std::swap(rect[1], rect[3]);
}

void QySgStaticParticleNode::SetupParticle(QySgStaticParticle* record) {
  QyDefStaticParticleNode* definition = GetStaticDef();
  if (!record || !definition) return;
  const QyDefStaticParticleNode& d = *definition;
  // The update functions get back to the definition through this pointer.
  record->m_pOwner = this;

  std::uint32_t red = ChannelByte(d.m_ColBase.r);
  std::uint32_t green = ChannelByte(d.m_ColBase.g);
  std::uint32_t blue = ChannelByte(d.m_ColBase.b);
  std::uint32_t alpha = ChannelByte(d.m_ColBase.a);
  const float r1 = QyParticleRandom();
  // The random part adds up to 127 steps: a ColRand of 1 with a draw of 0.5 adds 63.
  red = AddSaturated(red, d.m_ColRand.r * r1 * 127.0f);
  // When locked, the first draw serves all four channels, so they shift together and fewer numbers
  // are taken from the generator.
  const bool locked = d.m_uiLockRandColComp != 0;
  const float rg = locked ? r1 : QyParticleRandom();
  green = AddSaturated(green, d.m_ColRand.g * rg * 127.0f);
  const float rb = locked ? r1 : QyParticleRandom();
  blue = AddSaturated(blue, d.m_ColRand.b * rb * 127.0f);
  const float ra = locked ? r1 : QyParticleRandom();
  alpha = AddSaturated(alpha, d.m_ColRand.a * ra * 127.0f);
  // Strategies 2 and 3 start from nothing, so the particle does not show at full alpha before its
  // first update. The size is treated alike below.
  if (d.m_uiAlphaStrategy == 2 || d.m_uiAlphaStrategy == 3) alpha = 0;
  record->m_uiColour = PackColour(alpha, red, green, blue);

  record->m_fLife = QyParticleRandomBetween(d.m_fMinLife, d.m_fMaxLife) * m_fLifeMultiplier;
  record->m_fDeathDuration = QyParticleRandomBetween(d.m_fMinDeath, d.m_fMaxDeath);
  // One negative limit is enough to make the life endless: the alive update ends a particle just
  // when its life is 0 or more.
  if (d.m_fMinLife < 0.0f || d.m_fMaxLife < 0.0f) record->m_fLife = -1.0f;
  record->m_fAge = 0.0f;

  QyVector3 size;
  size.x = QyParticleRandomBetween(d.m_vSclMin.x, d.m_vSclMax.x);
  if (d.m_uiLockRandScaleAxes) {
    size.y = size.x;
    size.z = size.x;
  } else {
    size.y = QyParticleRandomBetween(d.m_vSclMin.y, d.m_vSclMax.y);
    size.z = QyParticleRandomBetween(d.m_vSclMin.z, d.m_vSclMax.z);
  }
  size = QyVector3::Scale(m_fScaleMultiplier, size);
  // Kept apart from the drawn size because the scale strategies multiply it at each step.
  record->m_vBaseSize = size;
  record->m_vSize = (d.m_uiScaleStrategy == 2 || d.m_uiScaleStrategy == 3) ? QyVector3() : size;

  record->SetDrawFlag((d.m_uiSpawnDrawState & 1) != 0);

  std::copy(d.m_afTexRect, d.m_afTexRect + 4, record->m_afTexRect);
  const std::uint32_t dim = d.GetAtlasDim();
  if (dim > 1) {
    // A tile used as a texture is drawn at random here and kept for life; otherwise tile 0 is a
    // start that the alive update replaces.
    if (d.m_uiTileAsTexture) {
      const auto row = static_cast<std::uint32_t>(QyRand()) % dim;
      const auto column = static_cast<std::uint32_t>(QyRand()) % dim;
      QyParticleTileRect(dim, column, row, record->m_afTexRect);
    } else {
      QyParticleTileRect(dim, 0, 0, record->m_afTexRect);
    }
  }

  std::uint32_t flips = (d.m_uiFlipU ? 1u : 0u) + (d.m_uiFlipV ? 2u : 0u);
  if (d.m_uiRandomiseU && d.m_uiRandomiseV) {
    // The code is 0 for no flip, 1 for U, 2 for V and 3 for both.
    flips = static_cast<std::uint32_t>(QyRand()) % 4;
  } else if (d.m_uiRandomiseU) {
    flips = static_cast<std::uint32_t>(QyRand()) % 2;
  } else if (d.m_uiRandomiseV) {
    flips = 2 * (static_cast<std::uint32_t>(QyRand()) % 2);
  }
  // Stored as well as applied, because the alive update rewrites the rectangle for an animated
  // tile and must flip it again.
  record->SetFlips(flips);
  QyApplyParticleFlips(flips, record->m_afTexRect);
}

void QyUpdateStaticParticleAlive(QySgStaticParticle& record, const QySgParticleSystemNode& system) {
  record.m_fAge += system.GetStep();
  if (record.m_fLife >= 0.0f && record.m_fAge > record.m_fLife) {
    // Without a death duration the dying phase is skipped.
    record.SetState(record.m_fDeathDuration == 0.0f ? QY_PARTICLE_REMOVE : QY_PARTICLE_DYING);
    return;
  }
  auto* owner = static_cast<QySgStaticParticleNode*>(record.m_pOwner);
  const QyDefStaticParticleNode* definition = owner ? owner->GetStaticDef() : nullptr;
  if (!definition) return;
  const QyDefStaticParticleNode& d = *definition;
  // A life of 0 or less counts as over: a life of 0 seen at age 0 (a step
  // of 0) would otherwise divide 0 by 0.
  const float t = record.m_fLife > 0.0f ? record.m_fAge / record.m_fLife : 1.0f;
  if (d.m_uiFadeColoursOverLifetime) {
    // While fading, ColRand is the end colour and not a random range. From 1 to 0 at t = 0.25 a
    // channel is 0.75 x 128 = 96.
    const auto channel = [&](float base, float end) { return ChannelByte(base * (1.0f - t) + end * t); };
    record.m_uiColour =
        PackColour(channel(d.m_ColBase.a, d.m_ColRand.a), channel(d.m_ColBase.r, d.m_ColRand.r),
                   channel(d.m_ColBase.g, d.m_ColRand.g), channel(d.m_ColBase.b, d.m_ColRand.b));
  }
  // Runs after the fade, so an alpha strategy from 1 to 4 replaces the faded alpha and leaves the
  // faded colour alone.
  ApplyStrategies(record, d.m_uiAlphaStrategy, d.m_uiScaleStrategy, d.m_ColBase.a, t);

  const std::uint32_t dim = d.GetAtlasDim();
  // Returning on dim 0 also keeps the remainder and divisions below from dividing by 0.
  if (dim == 0 || d.m_uiTileAsTexture) return;
  const std::uint32_t tiles = dim * dim;
  std::uint32_t k = 0;
  if (d.m_uiAnimTexLoopsAsFps) {
    // Here the value is a rate in tiles per second: 10 at age 0.75 gives frame 7, which is tile 3
    // of a 2 x 2 atlas.
    const std::int64_t frame = QyFloatToInt64(d.m_fAnimTexLoops * record.m_fAge);
    k = static_cast<std::uint32_t>(std::clamp<std::int64_t>(frame, 0, 0xFFFFFFFFll)) % tiles;
  } else {
    const float x = t * d.m_fAnimTexLoops;
    // Here the value is the number of runs through the atlas in one life: 2 loops at t = 0.6 give
    // 1.2, fraction 0.2, and tile 3 of 16.
    const float fraction = x - std::floor(x);
    const std::int64_t tile =
        fraction >= 1.0f ? tiles - 1 : QyFloatToInt64(fraction * static_cast<float>(tiles));
    k = static_cast<std::uint32_t>(std::clamp<std::int64_t>(tile, 0, tiles - 1));
  }
  // Tiles are counted along the rows: with dim 4, tile 6 is column 2 of row 1.
  QyParticleTileRect(dim, k % dim, k / dim, record.m_afTexRect);
  QyApplyParticleFlips(record.GetFlips(), record.m_afTexRect);
}

void QyUpdateStaticParticleDying(QySgStaticParticle& record, const QySgParticleSystemNode& system) {
  record.m_fAge += system.GetStep();
  // Without a dying phase (a collision may start one), the particle ends.
  if (record.m_fLife + record.m_fDeathDuration < record.m_fAge || !(record.m_fDeathDuration > 0.0f)) {
    record.SetState(QY_PARTICLE_REMOVE);
    return;
  }
  auto* owner = static_cast<QySgStaticParticleNode*>(record.m_pOwner);
  const QyDefStaticParticleNode* definition = owner ? owner->GetStaticDef() : nullptr;
  if (!definition) return;
  // The fraction covers the dying phase alone: with the same numbers, age 2.25 gives 0.5. The
  // check above has ruled out a duration of 0.
  const float t = (record.m_fAge - record.m_fLife) / record.m_fDeathDuration;
  ApplyStrategies(record, definition->m_uiDeathAlphaStrategy, definition->m_uiDeathScaleStrategy,
                  definition->m_ColBase.a, t);
}
