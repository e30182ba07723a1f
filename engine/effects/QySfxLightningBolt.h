#pragma once
// One jagged bolt: its displaced polyline, this frame's trembling copy, the
// colours along it and the camera-facing ribbon drawn through it.

#include <cstdint>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyfRGBA.h"

class QyNodeBase;

/// A bolt of 3^levels + 1 points built by random midpoint displacement
/// (`QyRand`), with one packed colour (0xAARRGGBB) per point and two ribbon
/// vertices per point. The arrays are sized by `Init` and written in place
/// afterwards. Main thread only.
class QySfxLightningBolt {
 public:
  /// Levels beyond this are taken as this: 3^7 + 1 points keep the ribbon's
  /// 2n vertices within one primitive chunk.
  static constexpr std::uint32_t MAX_LEVELS = 7;

  /// 3^levels as an integer (levels above `MAX_LEVELS` taken as it).
  static std::uint32_t PowerOfThree(std::uint32_t levels);

  /// Only when not yet initialised: `levels` (at most `MAX_LEVELS`), the
  /// arrays sized to n = 3^levels + 1 points (2n vertices), coordinates 0,
  /// colours 0x80808080.
  void Init(std::uint32_t levels);
  /// The straight line from `start` to `end`, displaced level by level by
  /// up to `drift` / 3^level, then the tremble pass.
  void Generate(const QyVector3& start, const QyVector3& end, float drift);
  /// A new tremble of every point: point + ((rand % 200) - 100) / 100 x jitter.
  void Rejitter();
  /// Colours from `start` to `end` (start, end, start when `mirror`) with the
  /// step 1 / n; each channel x 128 saturated to a byte; the first entry halved.
  void BuildColours(const QyfRGBA& start, const QyfRGBA& end, bool mirror);
  /// The ribbon for a camera at `camera`'s translation row, half width the
  /// thickness, mitred at the inner points (at most 1.5 x thickness).
  void BuildGeometry(const QyMatrix44& camera);
  /// Frees the arrays and clears the initialised flag.
  void Clear();
  /// The point at fraction `t` (clamped to 0..1) of the m points: entry
  /// e = floor(t m) blended with the next by t - e / m; from e = m - 1 on the
  /// last point; none: zero.
  QyVector3 PointAt(float t) const;
  /// As `PointAt` over the c colour entries, blended byte by byte (each
  /// product truncated); none: 0.
  std::uint32_t ColourAt(float t) const;
  /// Adds the ribbon as one triangle strip in `material` on layer 3, each
  /// colour byte x `brightness`; false when the primitive manager is missing
  /// or refuses the request.
  bool Draw(QyNodeBase* material, float brightness) const;

  bool IsInitialised() const { return m_bInitialised; }
  std::uint32_t GetLevels() const { return m_uiLevels; }
  std::uint32_t GetPointCount() const { return static_cast<std::uint32_t>(m_aPoints.size()); }
  float GetJitter() const { return m_fJitter; }
  void SetJitter(float jitter) { m_fJitter = jitter; }
  float GetThickness() const { return m_fThickness; }
  void SetThickness(float thickness) { m_fThickness = thickness; }

  const std::vector<QyVector3>& Points() const { return m_aPoints; }
  std::vector<QyVector3>& Points() { return m_aPoints; }
  const std::vector<QyVector3>& JitteredPoints() const { return m_aJittered; }
  std::vector<QyVector3>& JitteredPoints() { return m_aJittered; }
  const std::vector<QyVector3>& Vertices() const { return m_aVertices; }
  const std::vector<std::uint32_t>& Colours() const { return m_aColours; }

 private:
  std::vector<QyVector3> m_aPoints;
  std::vector<QyVector3> m_aJittered;
  std::vector<QyVector3> m_aVertices;
  std::vector<std::uint32_t> m_aColours;
  bool m_bInitialised = false;
  std::uint32_t m_uiLevels = 0;
  float m_fJitter = 0.0f;
  float m_fThickness = 1.0f;
};
