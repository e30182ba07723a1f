/*
 * Finds particles whose motion in one step carries them onto a shape's surface, and changes them
 * according to the collision's response. Testing and responding are separate stages joined by a
 * QyParticleCollHit, so a batch can be tested first and answered later. Single tests go through
 * ShapeHit; batches go through TestParticles or TestShapeParticles, which share an `open` array
 * that marks the particles still unclaimed. The SSE2 lanes repeat ShapeHit's arithmetic and must
 * keep the same accept and reject rules.
 */
#include "engine/particles/QySgParticleCollBase.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleLanes.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleMaths.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QyShapeBase.h"
#include "engine/particles/QyShapePlane.h"
#include "engine/particles/QyShapeSphere.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollBase::QySgParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollBase::~QySgParticleCollBase() = default;

QY_DEFINE_CLASS(QySgParticleCollBase, QySgTransformNode, "QPCI", 536, QyParticleManager::Find())

void QySgParticleCollBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  // The icons are set before this check, so a call without a list still registers them.
  if (!attributes) return;
  attributes->AddValue("TypeOverride", 0x5, &m_uiTypeOverride);
  attributes->AddValue("m_fRefVelThresholdOverride", 0x6, &m_fRefVelThresholdOverride);
  attributes->AddValue("m_fRefDistThresholdOverride", 0x6, &m_fRefDistThresholdOverride);
}

void QySgParticleCollBase::OnRelease() {
  QySgTransformNode::OnRelease();
  m_pShape.reset();
  m_pOwnerSystem = nullptr;
}

void QySgParticleCollBase::SetShape(std::unique_ptr<QyShapeBase> shape) {
  m_pShape = std::move(shape);
}

// A failed cast is remembered too: m_bCollDefKnown says that the lookup was made, while m_pCollDef
// may still be null. Without the flag, a node with no collision definition would repeat the cast
// on every GetCollDef.
void QySgParticleCollBase::LookUpCollDef(std::uint32_t version) {
  m_pCollDef = dynamic_cast<QyDefParticleCollBase*>(GetDefinition());
  m_uiCollDefVersion = version;
  m_bCollDefKnown = true;
}

std::uint32_t QySgParticleCollBase::GetResponse() {
  // The sign bit decides. The default 0xFFFFFFFF reads as -1 and falls through to the definition,
  // while 2 is returned as it stands. An override is returned even when there is no definition.
  if (static_cast<std::int32_t>(m_uiTypeOverride) >= 0) return m_uiTypeOverride;
  const QyDefParticleCollBase* d = GetCollDef();
  return d ? d->m_uiType : 0;
}

void QySgParticleCollBase::FollowMatrix() {
  // While the scene is paused the shape is left as it was, and a shape that has had no matrix yet
  // still has none.
  if (m_pShape && !g_scenePaused) m_pShape->SetMatrix(GetWorldMatrixForWrite());
}

void QySgParticleCollBase::DrawMarker() const {
  QyDrawParticleGlyph(QY_PARTICLE_COLLISION_GLYPH, QY_PARTICLE_GLYPH_COLOUR,
                      QyTranslationOf(GetWorldMatrix()));
}

void QySgParticleCollBase::DrawQuadOutline(float halfX, float halfY) const {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  const QyMatrix44& m = GetWorldMatrix();
  const QyVector3 o = QyTranslationOf(m);
  const QyVector3 x = QyVector3::Scale(halfX, QyMatrixRow(m, 0));
  const QyVector3 y = QyVector3::Scale(halfY, QyMatrixRow(m, 1));
  // The corners run round the edge, so that joining neighbours draws the sides and not the
  // diagonals. With half extents of 1 they are (1,1), (1,-1), (-1,-1) and (-1,1) in the node's
  // axes. The axes are not made unit, so the node's scale stretches the quad.
  const QyVector3 a = o + x + y;
  const QyVector3 b = o + x - y;
  const QyVector3 c = o - x - y;
  const QyVector3 d = o - x + y;
  const QyRGBA colour(QY_PARTICLE_COLLISION_COLOUR);
  debug->DrawLine(a, b, colour);
  debug->DrawLine(b, c, colour);
  debug->DrawLine(c, d, colour);
  debug->DrawLine(d, a, colour);
}

namespace {

// A shape's distance and ray test: through the class named (no virtual
// call) for a concrete shape class, through the base's interface else.
template <class Shape>
float DistanceTo(const Shape& shape, const QyVector4& point) {
  if constexpr (std::is_same_v<Shape, QyShapeBase>) {
    return shape.Distance(point);
  } else {
    // The qualified name binds the call at compile time. This needs an object of exactly this
    // class, which TestShapeParticles establishes with typeid before it casts.
    return shape.Shape::Distance(point);
  }
}
template <class Shape>
int RayTo(const Shape& shape, float& t, const QyVector4& point, const QyVector4& direction) {
  if constexpr (std::is_same_v<Shape, QyShapeBase>) {
    return shape.RayIntersect(t, point, direction);
  } else {
    return shape.Shape::RayIntersect(t, point, direction);
  }
}

// The shape test of one particle moving by `dt` x its velocity: true when
// it reaches the surface from outside in this step, with the hit.
template <class Shape>
bool ShapeHit(const Shape& shape, const QySgBasicParticle& particle, float dt, QyParticleCollHit& hit) {
  const QyVector4 position = QyVector4::FromPoint(particle.m_vPosition);
  const float distance = DistanceTo(shape, position);
  // A negative distance means the particle starts inside the volume or behind the plane. Exactly 0
  // goes on to the ray test, where t = 0 is turned away.
  if (distance < 0.0f) return false;
  const QyVector3 step = QyParticleScale(dt, particle.m_vVelocity);
  const QyVector3 u = QyParticleUnit(particle.m_vVelocity);
  float t = 0.0f;
  // The direction is unit, so t is a length along the path. Rejecting t <= 0 drops surfaces behind
  // the particle and one it already touches.
  if (!RayTo(shape, t, position, QyVector4(u.x, u.y, u.z, 0.0f)) || t <= 0.0f) return false;
  // Squares are compared to spare a root, which is valid because t is positive here. With t = 1, a
  // step of length 1 is a hit, and one of 0.99 gives 0.9801 < 1 and misses.
  if (QyParticleDot(step, step) < t * t) return false;
  hit.m_vPoint = particle.m_vPosition + QyParticleScale(t, u);
  hit.m_vDirection = u;
  // This is the gap to the surface at the start of the step, not the path length t; the two differ
  // when the particle comes in at a slant. The rest rule in Respond compares this gap.
  hit.m_fDistance = distance;
  hit.m_bRespond = true;
  hit.m_bHasNormal = false;
  return true;
}

// `ShapeHit` over the open particles of a batch.
template <class Shape>
void ShapeHits(const Shape& shape, QySgParticleCollBase* by, QySgBasicParticle* const* particles,
               std::uint32_t count, float dt, std::uint8_t* open, QyParticleCollHit* hits) {
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!open[i] || !ShapeHit(shape, *particles[i], dt, hits[i])) continue;
    hits[i].m_pBy = by;
    // Closing the entry makes later collisions given the same array pass over this particle, so
    // the first to claim it in a batch keeps it.
    open[i] = 0;
  }
}

#if defined(__SSE2__)
using namespace QyParticleLanes;

// The shape tests of `ShapeHit` for spheres and planes, four particles at a
// time: `Geometry` gives the distances and ray parameters of the lanes and
// the mask of the lanes whose ray meets the shape.
template <class Geometry>
void LaneHits(const Geometry& geometry, QySgParticleCollBase* by, QySgBasicParticle* const* particles,
              std::uint32_t count, float dt, std::uint8_t* open, QyParticleCollHit* hits) {
  const __m128 step = _mm_set1_ps(dt);
  const __m128 zero = _mm_setzero_ps();
  for (std::uint32_t start = 0; start < count; start += 4) {
    const std::uint32_t n = count - start < 4 ? count - start : 4;
    if (std::none_of(open + start, open + start + n, [](std::uint8_t o) { return o != 0; })) continue;
    // The lanes past the batch's end repeat its last particle.
    const QySgBasicParticle* lane[4];
    // The padding gives the transpose four valid pointers. With count = 6, the second group has n
    // = 2 and loads particles 4, 5, 5, 5; the loop over k < n below ignores the two repeats.
    for (std::uint32_t k = 0; k < 4; ++k) lane[k] = particles[start + (k < n ? k : n - 1)];
    const Lanes position = Transpose(lane, &QySgBasicParticle::m_vPosition);
    const Lanes velocity = Transpose(lane, &QySgBasicParticle::m_vVelocity);
    const Lanes moved = Scale(step, velocity);
    const __m128 travel = Dot(moved, moved);
    const Lanes u = Unit(velocity);
    __m128 distance;
    __m128 t;
    __m128 met = geometry(position, u, distance, t);
    // Outside (or NaN), met ahead, and reached in this step.
    met = _mm_and_ps(met, _mm_cmpnlt_ps(distance, zero));
    // The negated comparisons match the early returns of ShapeHit, NaN included: "not less or
    // equal" is true for a NaN just as `t <= 0.0f` is false for one. Plain greater-than
    // comparisons would make the two paths disagree.
    met = _mm_and_ps(met, _mm_cmpnle_ps(t, zero));
    met = _mm_and_ps(met, _mm_cmpnlt_ps(travel, _mm_mul_ps(t, t)));
    const int mask = _mm_movemask_ps(met);
    if (!mask) continue;
    alignas(16) float ts[4], ds[4], ux[4], uy[4], uz[4];
    _mm_store_ps(ts, t);
    _mm_store_ps(ds, distance);
    _mm_store_ps(ux, u.x);
    _mm_store_ps(uy, u.y);
    _mm_store_ps(uz, u.z);
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::uint32_t i = start + k;
      // A lane is computed even when its particle was claimed earlier, so `open` has to be checked
      // again here or the earlier hit would be overwritten.
      if (!open[i] || !(mask & (1 << k))) continue;
      QyParticleCollHit& hit = hits[i];
      const QyVector3 direction(ux[k], uy[k], uz[k]);
      hit.m_vPoint = particles[i]->m_vPosition + QyParticleScale(ts[k], direction);
      hit.m_vDirection = direction;
      hit.m_fDistance = ds[k];
      hit.m_bRespond = true;
      hit.m_bHasNormal = false;
      hit.m_pBy = by;
      open[i] = 0;
    }
  }
}

// `QyShapeSphere::Distance` and `RayIntersect` (the direction made unit
// again) over four lanes.
struct SphereLanes {
  Lanes origin;
  __m128 radius;
  __m128 radiusSquared;
  __m128 operator()(const Lanes& position, const Lanes& u, __m128& distance, __m128& t) const {
    const Lanes r = position - origin;
    const __m128 rr = Dot(r, r);
    distance = _mm_sub_ps(_mm_sqrt_ps(rr), radius);
    // Normalising once more keeps the arithmetic in line with the shape's own ray test.
    const Lanes d = Unit(u);
    const __m128 a = Dot(d, d);
    const __m128 b = _mm_mul_ps(_mm_set1_ps(2.0f), Dot(d, r));
    const __m128 c = _mm_sub_ps(rr, radiusSquared);
    const __m128 q = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(4.0f), a), c));
    const __m128 minusB = _mm_xor_ps(b, _mm_set1_ps(-0.0f));
    // The smaller root is where the ray enters. For radius 3 at the origin and a particle at z = 5
    // heading down, b = -10, c = 16 and q = 36, so t = (10 - 6) / 2 = 2.
    t = _mm_div_ps(_mm_sub_ps(minusB, _mm_sqrt_ps(q)), _mm_mul_ps(_mm_set1_ps(2.0f), a));
    // Lanes with no direction divide by zero above, and lanes whose line misses the sphere take
    // the root of a negative number. Their t is meaningless, and this mask is what keeps it out of
    // the result.
    return _mm_and_ps(_mm_cmpneq_ps(a, _mm_setzero_ps()), _mm_cmpnlt_ps(q, _mm_setzero_ps()));
  }
};

// `QyShapePlane::Distance` and `RayIntersect` over four lanes.
struct PlaneLanes {
  Lanes origin;
  Lanes axis;
  __m128 operator()(const Lanes& position, const Lanes& u, __m128& distance, __m128& t) const {
    distance = Dot(axis, position - origin);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const Lanes back{_mm_xor_ps(u.x, sign), _mm_xor_ps(u.y, sign), _mm_xor_ps(u.z, sign)};
    // Positive when the particle moves against the plane's axis. At height 1 and heading straight
    // down at a unit axis, den = 1 and t = 1. The axis length cancels out of t, since it scales
    // both terms.
    const __m128 den = Dot(axis, back);
    t = _mm_div_ps(distance, den);
    // Motion along the plane or away from it falls below the bound and is dropped, which also
    // discards the division by zero of a parallel path.
    return _mm_cmpnlt_ps(den, _mm_set1_ps(1e-10f));
  }
};
#endif

}  // namespace

int QySgParticleCollBase::ApplyToParticle(QySgBasicParticle& particle) {
  QyParticleCollHit hit;
  const int handled = TestParticle(particle, hit);
  // The return value reports that the particle was handled, which can be true even when the
  // response changes nothing.
  if (handled) RespondToHit(particle, hit);
  return handled;
}

int QySgParticleCollBase::TestParticle(const QySgBasicParticle& particle, QyParticleCollHit& hit) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || !m_pShape || !GetCollDef()) return 0;
  // The shape is passed as its base class, so this goes through the virtual interface and suits
  // any shape kind.
  return ShapeHit(*m_pShape, particle, QyParticleAffectorStep(m_pOwnerSystem), hit) ? 1 : 0;
}

void QySgParticleCollBase::TestParticles(QySgBasicParticle* const* particles, std::uint32_t count,
                                         std::uint8_t* open, QyParticleCollHit* hits) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // The call is virtual, so a kind that overrides only TestParticle gets matching batch
    // behaviour from this loop.
    if (!open[i] || !TestParticle(*particles[i], hits[i])) continue;
    hits[i].m_pBy = this;
    open[i] = 0;
  }
}

void QySgParticleCollBase::TestShapeParticles(QySgBasicParticle* const* particles, std::uint32_t count,
                                              std::uint8_t* open, QyParticleCollHit* hits) {
  // These conditions and the step are the same for the whole batch, so they are read once here
  // instead of once per particle.
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || !m_pShape || !GetCollDef()) return;
  const float dt = QyParticleAffectorStep(m_pOwnerSystem);
  const QyShapeBase& shape = *m_pShape;
  [[maybe_unused]] const QyMatrix44* m = shape.GetMatrix();
  // typeid asks for the exact class. A class derived from the sphere or plane might override the
  // tests, so it has to take the virtual branch at the end.
  if (typeid(shape) == typeid(QyShapeSphere)) {
#if defined(__SSE2__)
    if (!m) return;  // no hit before the first Update
    const float radius = static_cast<const QyShapeSphere&>(shape).m_fRadius;
    const SphereLanes sphere{Splat(QyMatrixRow(*m, 3)), _mm_set1_ps(radius), _mm_set1_ps(radius * radius)};
    LaneHits(sphere, this, particles, count, dt, open, hits);
#else
    ShapeHits(static_cast<const QyShapeSphere&>(shape), this, particles, count, dt, open, hits);
#endif
  } else if (typeid(shape) == typeid(QyShapePlane)) {
#if defined(__SSE2__)
    if (!m) return;
    // Row 3 of the matrix is the plane's origin and row 2, its z axis, serves as the normal.
    const PlaneLanes plane{Splat(QyMatrixRow(*m, 3)), Splat(QyMatrixRow(*m, 2))};
    LaneHits(plane, this, particles, count, dt, open, hits);
#else
    ShapeHits(static_cast<const QyShapePlane&>(shape), this, particles, count, dt, open, hits);
#endif
  } else {
    ShapeHits(shape, this, particles, count, dt, open, hits);
  }
}

void QySgParticleCollBase::RespondToHit(QySgBasicParticle& particle, const QyParticleCollHit& hit) {
  // The test may claim a particle and still ask for no response; it then stays unchanged.
  if (!hit.m_bRespond) return;
  Respond(particle, hit.m_vPoint, hit.m_vDirection, hit.m_fDistance,
          hit.m_bHasNormal ? &hit.m_vNormal : nullptr);
}

void QySgParticleCollBase::Respond(QySgBasicParticle& particle, const QyVector3& hit,
                                   const QyVector3& direction, float distance, const QyVector3* normal) {
  const QyDefParticleCollBase* d = GetCollDef();
  if (!d) return;
  switch (GetResponse()) {
    case QyDefParticleCollBase::KILL:
      particle.m_vVelocity = QyVector3();
      particle.m_vPosition = hit;
      particle.SetState(QY_PARTICLE_REMOVE);
      break;
    case QyDefParticleCollBase::BOUNCE: {
      const float distanceThreshold = m_fRefDistThresholdOverride >= 0.0f ? m_fRefDistThresholdOverride
                                                                          : d->m_fReflectionDistanceThreshold;
      const float velocityThreshold =
          m_fRefVelThresholdOverride >= 0.0f ? m_fRefVelThresholdOverride : d->m_fReflectionVelocityThreshold;
      const QyVector3 velocity = particle.m_vVelocity;
      // Both comparisons are strict, so a distance threshold of 0 never brings a particle outside
      // the surface to rest. With thresholds 2 and 3, a particle 1 away at speed 2 rests, since 2
      // > 1 and 4 < 9. It stops where it is and is not moved to the hit point.
      if (distanceThreshold > distance &&
          QyVector3::Dot(velocity, velocity) < velocityThreshold * velocityThreshold) {
        particle.m_vVelocity = QyVector3();
        particle.m_fForceMultiplier = 0.0f;
        particle.m_fSpinRate = 0.0f;
        break;
      }
      // This random draw comes before the three for the spread, and a resting particle draws none.
      // Changing the order changes the results for a given seed.
      const float k = d->m_fBounceMult + QyParticleRandom() * d->m_fBounceMultRandom;
      particle.m_fSpinRate *= k;
      QyVector3 n;
      if (normal) {
        n = *normal;
      } else if (m_pShape) {
        const QyVector4 at = m_pShape->NormalAt(QyVector4::FromPoint(hit));
        n = QyVector3(at.x, at.y, at.z);
      }
      // Mirrors the direction about the normal: (0,0,-1) against (0,0,1) has a dot product of -1
      // and becomes (0,0,1). The formula relies on n being unit.
      QyVector3 reflected = direction - QyVector3::Scale(2.0f * QyVector3::Dot(n, direction), n);
      const float spread = d->m_fBounceReflectionRandomSpread;
      reflected.x += (QyParticleRandom() - 0.5f) * spread;
      reflected.y += (QyParticleRandom() - 0.5f) * spread;
      reflected.z += (QyParticleRandom() - 0.5f) * spread;
      // The spread alters the vector's length, so it is made unit again before the speed is
      // applied; otherwise the spread would also change the speed.
      reflected.Normalise();
      particle.m_vVelocity = QyVector3::Scale(QyVector3::Length(velocity) * k, reflected);
      // The small lift keeps the particle on the outer side. If rounding left it slightly inside,
      // ShapeHit would see a negative distance and let it pass through from then on.
      particle.m_vPosition = hit + QyVector3::Scale(0.001f, n);
      break;
    }
    case QyDefParticleCollBase::START_DYING:
      // Position and velocity are left alone, so the particle carries on through the surface while
      // it dies.
      particle.SetState(QY_PARTICLE_DYING);
      particle.m_fAge = particle.m_fLife;
      break;
    case QyDefParticleCollBase::STOP_MOTION:
      particle.m_vPosition = hit;
      particle.m_vVelocity = QyVector3();
      // The state is not touched, so the particle stays alive on the surface with its motion terms
      // cleared.
      particle.m_fSpinRate = 0.0f;
      particle.m_fForceMultiplier = 0.0f;
      particle.m_fAcceleration = 0.0f;
      break;
    case QyDefParticleCollBase::STOP_DRAWING:
      particle.SetDrawFlag(false);
      break;
    case QyDefParticleCollBase::START_DRAWING:
      particle.SetDrawFlag(true);
      break;
    default:  // nothing, though the particle counts as handled
      break;
  }
}
