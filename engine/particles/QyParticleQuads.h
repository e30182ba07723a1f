#pragma once
// The quad writer every camera-facing particle pool shares.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleBase.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyPrimManager.h"

/// The half axes of a quad locked by `RenderLockAxis` 1 to 5 (sx across, sy
/// up): 1 replaces R by (sx, 0, 0); 2 U by (0, sy, 0); 3 R by (0, 0, sx) and U
/// by (0, sy, 0); 4 R by (sx, 0, 0) and U by (0, 0, sy); 5 R by (-sx, 0, 0)
/// and U by (0, sy, 0). Other values leave both.
inline void QyLockParticleAxes(std::uint32_t lockAxis, float sx, float sy, QyVector3& r, QyVector3& u) {
  switch (lockAxis) {
    case 1:
      r = QyVector3(sx, 0.0f, 0.0f);
      break;
    case 2:
      u = QyVector3(0.0f, sy, 0.0f);
      break;
    case 3:
      r = QyVector3(0.0f, 0.0f, sx);
      u = QyVector3(0.0f, sy, 0.0f);
      break;
    case 4:
      r = QyVector3(sx, 0.0f, 0.0f);
      u = QyVector3(0.0f, 0.0f, sy);
      break;
    case 5:
      r = QyVector3(-sx, 0.0f, 0.0f);
      u = QyVector3(0.0f, sy, 0.0f);
      break;
    default:
      break;
  }
}

/// The byte of a channel byte b through a multiplier and an addend.
inline std::uint32_t QyParticleColourThrough(std::uint32_t b, float mul, float add) {
  return QyParticleByte((static_cast<float>(b) / 128.0f * mul + add) * 128.0f);
}

/// What every particle of one owner shares while its quads are written,
/// taken when the owner changes (a pool's particles come in runs of one
/// owner).
struct QyParticleQuadOwner {
  const QySgParticleNodeBase* owner = nullptr;
  QyNodePtr material;
  std::uint32_t lockAxis = 0;
  QyVector3 translation;
  QyfRGBA mul;
  QyfRGBA add;
  bool identityColour = false;
  std::uint32_t lastIn = 0;
  std::uint32_t lastOut = 0;

  /// Takes the owner's material (else the fallback), lock axis, local
  /// translation and colour; false without a static definition.
  bool Take(QySgStaticParticleNode* node) {
    QyDefStaticParticleNode* definition = node->GetStaticDef();
    if (!definition) return false;
    owner = node;
    material = definition->GetMaterial();
    if (!material) material.Reset(QyParticleFallbackMaterial());
    lockAxis = definition->m_uiRenderLockAxis;
    translation = QyTranslationOf(node->GetLocalMatrix());
    mul = node->GetColourMul();
    add = node->GetColourAdd();
    // A byte through 1 x b + 0 comes back unchanged.
    identityColour = mul.r == 1.0f && mul.g == 1.0f && mul.b == 1.0f && mul.a == 1.0f && add.r == 0.0f &&
                     add.g == 0.0f && add.b == 0.0f && add.a == 0.0f;
    lastIn = 0;
    lastOut = identityColour ? 0 : Through(0);
    return true;
  }
  /// A record's colour through the owner's multiplier and addend.
  std::uint32_t Colour(std::uint32_t c) {
    if (identityColour) return c;
    if (c != lastIn) {
      lastIn = c;
      lastOut = Through(c);
    }
    return lastOut;
  }

 private:
  std::uint32_t Through(std::uint32_t c) const {
    return (QyParticleColourThrough(c >> 24, mul.a, add.a) << 24) |
           (QyParticleColourThrough((c >> 16) & 0xFF, mul.r, add.r) << 16) |
           (QyParticleColourThrough((c >> 8) & 0xFF, mul.g, add.g) << 8) |
           QyParticleColourThrough(c & 0xFF, mul.b, add.b);
  }
};

/// How many joined quads the next reservation of textured strips can take
/// without the primitive manager moving to a new chunk: as many as would
/// have fitted one by one (each quad 4 vertices, 4 indices and 2 joining
/// ones), at most `wanted`; `wanted` when the current chunk is empty or
/// full (the request then starts a chunk of its own).
inline std::uint32_t QyParticleQuadRoom(const QyPrimManager& prims, std::uint32_t wanted) {
  constexpr std::uint32_t capacity = QyPrimChunk::CAPACITY;
  // An empty chunk holds (capacity - 4) / 6 + 1 quads one by one.
  constexpr std::uint32_t fresh = (capacity - 5) / 6 + 1;
  const QyPrimChunk* chunk = prims.GetChunkPool(QyPrimChunkKind::Textured).GetCurrent();
  std::uint32_t room = fresh;
  if (chunk && (chunk->GetIndicesUsed() != 0 || chunk->GetVerticesUsed() != 0)) {
    const std::uint32_t indices =
        chunk->GetIndicesUsed() < capacity ? (capacity - 1 - chunk->GetIndicesUsed()) / 6 : 0;
    const std::uint32_t vertices =
        chunk->GetVerticesUsed() < capacity ? (capacity - 1 - chunk->GetVerticesUsed()) / 4 : 0;
    room = indices < vertices ? indices : vertices;
    if (room == 0) room = fresh;
  }
  return wanted < room ? wanted : room;
}

/// Writes one quad (a four-vertex strip, on `layer`) per live, drawn record of
/// `pool` not about to be removed, in pool order: `axes` (record, owner
/// state, camera matrix, centre, R, U) gives the half axes of the quad
/// around its centre (the record's position plus its owner's local
/// translation). The quads of a run of one owner are reserved together and
/// joined by repeated indices, as the primitive manager joins strips
/// reserved one by one, so the batches come out the same; every
/// reservation is checked. Nothing without a primitive manager or into a
/// render-to-texture window.
template <class Pool, class Axes>
void QyDrawParticleQuads(const Pool& pool, Axes&& axes, std::uint32_t layer = QY_PRIM_DEFAULT_LAYER) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || QyIsRenderToTextureWindow()) return;
  const QyMatrix44 camera = QyParticleCameraMatrix();
  QyParticleQuadOwner state;
  constexpr std::uint32_t kGroup = 256;
  std::uint32_t group[kGroup];
  std::uint32_t grouped = 0;
  const auto flush = [&]() {
    std::uint32_t done = 0;
    while (done < grouped) {
      const std::uint32_t quads = QyParticleQuadRoom(*prims, grouped - done);
      QyPrimReservation reservation;
      if (prims->AddPrimitives(state.material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 6 * quads - 2, 4 * quads,
                               reservation, layer)) {
        // Written as `SetVertex` and `SetIndex` write them (position with w
        // 1, the coordinates into every texture set the chunk has), through
        // pointers taken once per reservation.
        float* position = reservation.m_pPositions;
        std::uint32_t* colours = reservation.m_pColours;
        float* uv0 = reservation.m_apTexCoords[0];
        float* uv1 = reservation.m_apTexCoords[1];
        std::uint16_t* indices = reservation.m_pIndices;
        const std::uint32_t first = reservation.m_usFirstVertex;
        for (std::uint32_t q = 0; q < quads; ++q) {
          const auto& p = *pool.GetLive(group[done + q]);
          const QyVector3 m = p.m_vPosition + state.translation;
          const std::uint32_t colour = state.Colour(p.m_uiColour);
          QyVector3 r;
          QyVector3 u;
          axes(p, state, camera, m, r, u);
          const float* t = p.m_afTexRect;
          const QyVector3 corners[4] = {m + r + u, m - r + u, m + r - u, m - r - u};
          const float uv[8] = {t[0], t[3], t[2], t[3], t[0], t[1], t[2], t[1]};
          for (std::uint32_t k = 0; k < 4; ++k) {
            position[0] = corners[k].x;
            position[1] = corners[k].y;
            position[2] = corners[k].z;
            position[3] = 1.0f;
            position += 4;
            colours[k] = colour;
          }
          colours += 4;
          if (uv0) {
            for (std::uint32_t k = 0; k < 8; ++k) uv0[k] = uv[k];
            uv0 += 8;
          }
          if (uv1) {
            for (std::uint32_t k = 0; k < 8; ++k) uv1[k] = uv[k];
            uv1 += 8;
          }
          const auto v = static_cast<std::uint16_t>(first + 4 * q);
          if (q > 0) {
            // The join: the last vertex repeated, then the quad's first.
            *indices++ = static_cast<std::uint16_t>(v - 1);
            *indices++ = v;
          }
          for (std::uint16_t k = 0; k < 4; ++k) *indices++ = static_cast<std::uint16_t>(v + k);
        }
        prims->CommitPrimitives(reservation, 4 * quads, 6 * quads - 4, -1);
      }
      done += quads;
    }
    grouped = 0;
  };
  const std::uint32_t count = pool.GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto& p = *pool.GetLive(i);
    if (p.GetState() == QY_PARTICLE_REMOVE || !p.GetDrawFlag() || !p.m_pOwner) continue;
    if (p.m_pOwner != state.owner) {
      flush();
      if (!state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner))) continue;
    }
    group[grouped++] = i;
    if (grouped == kGroup) flush();
  }
  flush();
}
