#pragma once
// The quad writer every camera-facing particle pool shares.

#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  /// translation and drawn colour (its own through its system's
  /// multiplier); false without a static definition.
  bool Take(QySgStaticParticleNode* node) {
    QyDefStaticParticleNode* definition = node->GetStaticDef();
    if (!definition) return false;
    owner = node;
    material = definition->GetMaterial();
    if (!material) material.Reset(QyParticleFallbackMaterial());
    lockAxis = definition->m_uiRenderLockAxis;
    translation = QyTranslationOf(node->GetLocalMatrix());
    node->GetDrawnColour(mul, add);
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

/// Writes the four vertices of one quad around `m` with half axes `r` and
/// `u` (corners m + r + u, m - r + u, m + r - u, m - r - u, each sum taken
/// left to right; position w 1), its colour, and the texture rectangle `t`
/// (U0, V0, U1, V1) into the texture sets given (null for a set the chunk
/// lacks); the pointers step past the quad.
inline void QyWriteParticleQuad(float*& position, std::uint32_t*& colours, float*& uv0, float*& uv1,
                                const QyVector3& m, const QyVector3& r, const QyVector3& u,
                                std::uint32_t colour, const float* t) {
#if defined(__SSE2__)
  // One register per corner: lanes x, y, z and w. w is 1 for the centre
  // and 0 for the axes, so each corner's w comes out 1 and its x, y, z are
  // the scalar sums. (The lanes are set one by one: the inputs were just
  // written a component at a time.)
  const __m128 vm = _mm_setr_ps(m.x, m.y, m.z, 1.0f);
  const __m128 vr = _mm_setr_ps(r.x, r.y, r.z, 0.0f);
  const __m128 vu = _mm_setr_ps(u.x, u.y, u.z, 0.0f);
  const __m128 plus = _mm_add_ps(vm, vr);
  const __m128 minus = _mm_sub_ps(vm, vr);
  _mm_storeu_ps(position, _mm_add_ps(plus, vu));
  _mm_storeu_ps(position + 4, _mm_add_ps(minus, vu));
  _mm_storeu_ps(position + 8, _mm_sub_ps(plus, vu));
  _mm_storeu_ps(position + 12, _mm_sub_ps(minus, vu));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(colours), _mm_set1_epi32(static_cast<int>(colour)));
  if (uv0 || uv1) {
    // (U0, V1), (U1, V1), (U0, V0), (U1, V0).
    const __m128 rect = _mm_loadu_ps(t);
    const __m128 top = _mm_shuffle_ps(rect, rect, _MM_SHUFFLE(3, 2, 3, 0));
    const __m128 bottom = _mm_shuffle_ps(rect, rect, _MM_SHUFFLE(1, 2, 1, 0));
    if (uv0) {
      _mm_storeu_ps(uv0, top);
      _mm_storeu_ps(uv0 + 4, bottom);
      uv0 += 8;
    }
    if (uv1) {
      _mm_storeu_ps(uv1, top);
      _mm_storeu_ps(uv1 + 4, bottom);
      uv1 += 8;
    }
  }
#else
  const QyVector3 plus = m + r;
  const QyVector3 minus = m - r;
  const QyVector3 corners[4] = {plus + u, minus + u, plus - u, minus - u};
  for (std::uint32_t k = 0; k < 4; ++k) {
    position[4 * k] = corners[k].x;
    position[4 * k + 1] = corners[k].y;
    position[4 * k + 2] = corners[k].z;
    position[4 * k + 3] = 1.0f;
    colours[k] = colour;
  }
  const float uv[8] = {t[0], t[3], t[2], t[3], t[0], t[1], t[2], t[1]};
  if (uv0) {
    for (std::uint32_t k = 0; k < 8; ++k) uv0[k] = uv[k];
    uv0 += 8;
  }
  if (uv1) {
    for (std::uint32_t k = 0; k < 8; ++k) uv1[k] = uv[k];
    uv1 += 8;
  }
#endif
  position += 16;
  colours += 4;
}

/// Writes `quads` quads of `records` (one owner's) into `reservation` as a
/// strip joined by repeated indices; `axes` (record, lock axis, camera
/// matrix, centre, R, U) gives each quad's half axes around its centre.
/// What the owner and the camera give is read once, into locals the
/// writes cannot touch.
template <class Record, class Axes>
void QyWriteParticleQuadRun(const Record* const* records, std::uint32_t quads, QyParticleQuadOwner& owner,
                            const QyMatrix44& camera, Axes& axes, const QyPrimReservation& reservation) {
  const QyMatrix44 view = camera;
  const QyVector3 translation = owner.translation;
  const std::uint32_t lockAxis = owner.lockAxis;
  const bool identityColour = owner.identityColour;
  float* position = reservation.m_pPositions;
  std::uint32_t* colours = reservation.m_pColours;
  float* uv0 = reservation.m_apTexCoords[0];
  float* uv1 = reservation.m_apTexCoords[1];
  std::uint16_t* indices = reservation.m_pIndices;
  auto v = static_cast<std::uint16_t>(reservation.m_usFirstVertex);
  for (std::uint32_t q = 0; q < quads; ++q) {
    const Record& p = *records[q];
    const QyVector3 m = p.m_vPosition + translation;
    QyVector3 r;
    QyVector3 u;
    axes(p, lockAxis, view, m, r, u);
    const std::uint32_t colour = identityColour ? p.m_uiColour : owner.Colour(p.m_uiColour);
    QyWriteParticleQuad(position, colours, uv0, uv1, m, r, u, colour, p.m_afTexRect);
    if (q > 0) {
      // The join: the last vertex repeated, then the quad's first.
      indices[0] = static_cast<std::uint16_t>(v - 1);
      indices[1] = v;
      indices += 2;
    }
    indices[0] = v;
    indices[1] = static_cast<std::uint16_t>(v + 1);
    indices[2] = static_cast<std::uint16_t>(v + 2);
    indices[3] = static_cast<std::uint16_t>(v + 3);
    indices += 4;
    v = static_cast<std::uint16_t>(v + 4);
  }
}

/// Writes one quad (a four-vertex strip, on `layer`) per live, drawn record of
/// `pool` not about to be removed, in pool order: `axes` (record, the
/// owner's lock axis, camera matrix, centre, R, U) gives the half axes of
/// the quad around its centre (the record's position plus its owner's local
/// translation). The quads of a run of one owner are reserved together and
/// joined by repeated indices, as the primitive manager joins strips
/// reserved one by one, so the batches come out the same; every
/// reservation is checked. Nothing without a primitive manager or into a
/// render-to-texture window.
template <class Pool, class Axes>
void QyDrawParticleQuads(const Pool& pool, Axes&& axes, std::uint32_t layer = QY_PRIM_DEFAULT_LAYER) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || QyIsRenderToTextureWindow()) return;
  using Record = std::remove_cvref_t<decltype(*pool.GetLive(0))>;
  const QyMatrix44 camera = QyParticleCameraMatrix();
  QyParticleQuadOwner state;
  constexpr std::uint32_t kGroup = 256;
  const Record* group[kGroup];
  std::uint32_t grouped = 0;
  const auto flush = [&]() {
    std::uint32_t done = 0;
    while (done < grouped) {
      const std::uint32_t quads = QyParticleQuadRoom(*prims, grouped - done);
      QyPrimReservation reservation;
      if (prims->AddPrimitives(state.material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 6 * quads - 2, 4 * quads,
                               reservation, layer)) {
        QyWriteParticleQuadRun(group + done, quads, state, camera, axes, reservation);
        prims->CommitPrimitives(reservation, 4 * quads, 6 * quads - 4, -1);
      }
      done += quads;
    }
    grouped = 0;
  };
  const std::uint32_t count = pool.GetCount();
  constexpr std::uint32_t kAhead = 8;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(pool.GetLive(i + kAhead));
    const Record& p = *pool.GetLive(i);
    if (p.GetState() == QY_PARTICLE_REMOVE || !p.GetDrawFlag() || !p.m_pOwner) continue;
    if (p.m_pOwner != state.owner) {
      flush();
      if (!state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner))) continue;
    }
    group[grouped++] = &p;
    if (grouped == kGroup) flush();
  }
  flush();
}
