/*
 * Builds a jagged bolt as a polyline, a trembling copy of it, colours along it and a ribbon facing
 * the camera. Init sizes the arrays, Generate places the points and ends with Rejitter,
 * BuildGeometry turns the trembling copy into vertices, and Draw joins those with the output of
 * BuildColours. A new tremble or camera needs BuildGeometry again before Draw shows it. PointAt
 * and ColourAt sample the polyline and the colours without changing them.
 */
#include "engine/effects/QySfxLightningBolt.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyRand.h"
#include "engine/effects/QyEffectMaths.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/render/QyPrimManager.h"

namespace {

QyVector3 WeightedSum(const QyVector3& a, float wa, const QyVector3& b, float wb) {
  return QyVector3(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb);
}

// For a non-negative random number the result runs from -1 up to just below 1: with 2000 and 1000,
// remainder 0 gives -1 and 1999 gives 0.999.
float RandomUnit(std::int32_t modulo, float half) {
  return static_cast<float>(QyRand() % modulo) / half - 1.0f;
}

}  // namespace

std::uint32_t QySfxLightningBolt::PowerOfThree(std::uint32_t levels) {
  std::uint32_t power = 1;
  for (std::uint32_t i = 0; i < std::min(levels, MAX_LEVELS); ++i) power *= 3;
  return power;
}

void QySfxLightningBolt::Init(std::uint32_t levels) {
  // A second call is ignored even with another level count; Clear must come first. Two levels give
  // 9 segments, so 10 points and 20 vertices.
  if (m_bInitialised) return;
  m_uiLevels = std::min(levels, MAX_LEVELS);
  const std::uint32_t n = PowerOfThree(m_uiLevels) + 1;
  m_aPoints.assign(n, QyVector3::Zero);
  m_aJittered.assign(n, QyVector3::Zero);
  m_aColours.assign(n, 0x80808080u);
  m_aVertices.assign(2u * n, QyVector3::Zero);
  m_bInitialised = true;
}

void QySfxLightningBolt::Generate(const QyVector3& start, const QyVector3& end, float drift) {
  const auto n = static_cast<std::uint32_t>(m_aPoints.size());
  if (n < 2) return;
  const float step = 1.0f / static_cast<float>(n - 1);
  for (std::uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * step;
    m_aPoints[i] = WeightedSum(start, 1.0f - t, end, t);
  }
  // Levels run from coarse to fine because each segment's ends must already be final. With two
  // levels, level 0 has span 9 and writes points 3 and 6; level 1 has span 3 and writes 1, 2, 4,
  // 5, 7 and 8. Points 0 and 9 keep the given ends.
  for (std::uint32_t level = 0; level < m_uiLevels; ++level) {
    const std::uint32_t segments = PowerOfThree(level);
    const std::uint32_t span = PowerOfThree(m_uiLevels - level);
    const std::uint32_t third = span / 3;
    // Displacement shrinks with segment length: a drift of 9 moves points by up to 9 on level 0
    // and up to 3 on level 1, on each axis.
    const float amplitude = drift / static_cast<float>(segments);
    for (std::uint32_t j = 0; j < segments; ++j) {
      const QyVector3 a = m_aPoints[j * span];
      const QyVector3 b = m_aPoints[j * span + span];
      QyVector3 p1 = WeightedSum(a, 0.66f, b, 0.34f);
      QyVector3 p2 = WeightedSum(a, 0.34f, b, 0.66f);
      for (QyVector3* p : {&p1, &p2}) {
        p->x += RandomUnit(2000, 1000.0f) * amplitude;
        p->y += RandomUnit(2000, 1000.0f) * amplitude;
        p->z += RandomUnit(2000, 1000.0f) * amplitude;
      }
      m_aPoints[j * span + third] = p1;
      m_aPoints[j * span + 2 * third] = p2;
    }
  }
  Rejitter();
}

void QySfxLightningBolt::Rejitter() {
  // The offsets start from the untouched polyline, not from the last tremble, so repeated calls do
  // not make the bolt wander. The end points tremble too.
  const std::size_t count = std::min(m_aPoints.size(), m_aJittered.size());
  for (std::size_t k = 0; k < count; ++k) {
    QyVector3 p = m_aPoints[k];
    p.x += RandomUnit(200, 100.0f) * m_fJitter;
    p.y += RandomUnit(200, 100.0f) * m_fJitter;
    p.z += RandomUnit(200, 100.0f) * m_fJitter;
    m_aJittered[k] = p;
  }
}

void QySfxLightningBolt::BuildColours(const QyfRGBA& start, const QyfRGBA& end, bool mirror) {
  const auto n = static_cast<std::uint32_t>(m_aColours.size());
  if (n == 0) return;
  // Dividing by n rather than n - 1 stops an unmirrored ramp one step short of the end colour:
  // with 10 entries the last fraction is 0.9. Mirrored, entry 5 is exactly the end colour, entry 6
  // is 0.2 of the way back and entry 9 is 0.8.
  const float step = 1.0f / static_cast<float>(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    QyfRGBA colour;
    if (!mirror) {
      colour = QyMixColour(start, end, static_cast<float>(i) * step);
    } else if (i <= n / 2) {
      colour = QyMixColour(start, end, static_cast<float>(2 * i) * step);
    } else {
      colour = QyMixColour(end, start, static_cast<float>(2 * i - n) * step);
    }
    m_aColours[i] = QyPackEffectColour(colour);
  }
  // The shift halves all four bytes at once, and the mask removes the bit each byte receives from
  // its neighbour: 0x80808080 becomes 0x40404040.
  m_aColours[0] = (m_aColours[0] >> 1) & 0x7F7F7F7Fu;
}

void QySfxLightningBolt::BuildGeometry(const QyMatrix44& camera) {
  const std::size_t m = std::min(m_aJittered.size(), m_aVertices.size() / 2);
  if (!m_bInitialised || m < 2) return;
  const QyVector3 eye(camera.m[3][0], camera.m[3][1], camera.m[3][2]);
  const float w = m_fThickness;
  const std::vector<QyVector3>& p = m_aJittered;
  auto ends = [&](std::size_t at, const QyVector3& tangent) {
    // This cross product is not normalised again, so an end narrows as its segment points towards
    // the eye. The inner points below use unit sides.
    const QyVector3 side = QyVector3::Cross(QyNormalised(tangent), QyNormalised(eye - p[at]));
    m_aVertices[2 * at] = p[at] + QyVector3::Scale(w, side);
    m_aVertices[2 * at + 1] = p[at] - QyVector3::Scale(w, side);
  };
  ends(0, p[1] - p[0]);
  ends(m - 1, p[m - 1] - p[m - 2]);
  for (std::size_t i = 1; i + 1 < m; ++i) {
    const QyVector3 s1 =
        QyNormalised(QyVector3::Cross(QyNormalised(p[i + 1] - p[i]), QyNormalised(eye - p[i])));
    const QyVector3 s0 =
        QyNormalised(QyVector3::Cross(QyNormalised(p[i] - p[i - 1]), QyNormalised(eye - p[i - 1])));
    const QyVector3 mitre = QyNormalised(QyVector3::Scale(0.5f, s0 + s1));
    const float d = QyVector3::Dot(mitre, s0);
    // d is the cosine between the mitre and a segment's side, so w / d keeps the ribbon's edges w
    // from the line. A right-angle bend has d about 0.707 and gives 1.41 w; d of 0.5 would give 2
    // w and is held to 1.5 w. A tiny or negative d uses w, which avoids a spike or a flipped edge.
    const float width = std::min(d <= 0.05f ? w : w / d, 1.5f * w);
    m_aVertices[2 * i] = p[i] + QyVector3::Scale(width, mitre);
    m_aVertices[2 * i + 1] = p[i] - QyVector3::Scale(width, mitre);
  }
}

void QySfxLightningBolt::Clear() {
  m_aPoints = {};
  m_aJittered = {};
  m_aVertices = {};
  m_aColours = {};
  // With the flag down, Init accepts a new level count. Until then the empty arrays make Generate,
  // BuildGeometry and Draw return early. Jitter and thickness keep their values.
  m_bInitialised = false;
}

QyVector3 QySfxLightningBolt::PointAt(float t) const {
  if (m_aPoints.empty()) return QyVector3::Zero;
  const auto m = static_cast<std::uint32_t>(m_aPoints.size());
  // NaN is the one value unequal to itself and is taken as 0, because clamp would let it through
  // to the index conversion.
  t = std::clamp(t == t ? t : 0.0f, 0.0f, 1.0f);
  const auto e = static_cast<std::uint32_t>(QyFloatToInt(static_cast<double>(t * static_cast<float>(m))));
  // There is no next point to blend with from the last entry on: with 10 points, 0.95 already
  // returns the last one.
  if (e + 1 >= m) return m_aPoints[m - 1];
  const float w = t - static_cast<float>(e) / static_cast<float>(m);
  return WeightedSum(m_aPoints[e], 1.0f - w, m_aPoints[e + 1], w);
}

std::uint32_t QySfxLightningBolt::ColourAt(float t) const {
  if (m_aColours.empty()) return 0;
  const auto c = static_cast<std::uint32_t>(m_aColours.size());
  t = std::clamp(t == t ? t : 0.0f, 0.0f, 1.0f);
  const auto e = static_cast<std::uint32_t>(QyFloatToInt(static_cast<double>(t * static_cast<float>(c))));
  if (e + 1 >= c) return m_aColours[c - 1];
  const float w = t - static_cast<float>(e) / static_cast<float>(c);
  std::uint32_t out = 0;
  for (std::uint32_t shift = 0; shift < 32; shift += 8) {
    const auto a = static_cast<float>((m_aColours[e] >> shift) & 0xFFu);
    const auto b = static_cast<float>((m_aColours[e + 1] >> shift) & 0xFFu);
    const std::int32_t sum =
        QyFloatToInt(static_cast<double>(a * (1.0f - w))) + QyFloatToInt(static_cast<double>(b * w));
    // The clamp keeps each sum inside its own byte, so it cannot spill into the next channel when
    // shifted.
    out |= static_cast<std::uint32_t>(std::clamp(sum, 0, 255)) << shift;
  }
  return out;
}

bool QySfxLightningBolt::Draw(QyNodeBase* material, float brightness) const {
  QyPrimManager* prims = QyPrimManager::Find();
  const auto n = static_cast<std::uint32_t>(std::min(m_aColours.size(), m_aVertices.size() / 2));
  if (!prims || n < 2) return false;
  QyPrimReservation reservation;
  if (!prims->AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, 2 * n, 2 * n, reservation, 3) ||
      !reservation) {
    return false;
  }
  // A brightness within 0..1 keeps every byte product within 0..255: the
  // products are truncated as they are, with no saturation to check.
  const bool inRange = brightness >= 0.0f && brightness <= 1.0f;
  const float last = static_cast<float>(n - 1);
  for (std::uint32_t k = 0; k < n; ++k) {
    std::uint32_t colour;
    if (inRange) {
      const std::uint32_t c = m_aColours[k];
      colour = static_cast<std::uint32_t>(static_cast<float>(c & 0xFFu) * brightness) |
               static_cast<std::uint32_t>(static_cast<float>((c >> 8) & 0xFFu) * brightness) << 8 |
               static_cast<std::uint32_t>(static_cast<float>((c >> 16) & 0xFFu) * brightness) << 16 |
               static_cast<std::uint32_t>(static_cast<float>(c >> 24) * brightness) << 24;
    } else {
      colour = QyScaleColourBytes(m_aColours[k], brightness);
    }
    // Dividing by n - 1 makes v run from 0 to exactly 1 along the bolt; the earlier check for two
    // points keeps the divisor above 0. Both edges share v and colour and differ in u, 0 on one
    // side and 1 on the other.
    const float v = static_cast<float>(k) / last;
    const QyVector3& a = m_aVertices[2 * k];
    const QyVector3& b = m_aVertices[2 * k + 1];
    reservation.SetIndex(2 * k, 2 * k);
    reservation.SetIndex(2 * k + 1, 2 * k + 1);
    reservation.SetVertex(2 * k, {a.x, a.y, a.z, colour, 0.0f, v});
    reservation.SetVertex(2 * k + 1, {b.x, b.y, b.z, colour, 1.0f, v});
  }
  prims->CommitPrimitives(reservation, 2 * n, 2 * n - 2);
  return true;
}
