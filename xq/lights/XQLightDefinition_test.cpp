/*
 * Checks the shared geometry and intensity rules through XQLight, whose setters store what they
 * are given. Most tests put a light of intensity 2 at the origin looking along +z, choose points
 * by distance and angle off that axis, and compare Affects and IntensityAt with values worked out
 * by hand. Others cover the fatal errors, the range derived from the intensity, and what CopyFrom
 * carries over. Types and decay rates outside the enums are passed as plain integers.
 */
#include "xq/lights/XQLightDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/lights/XQLight.h"
#include "xq/lights/XQLightRW.h"

namespace {

// A light at the origin looking along +z (angles 0), intensity 2.
void Place(XQLight& light, std::int32_t type, std::int32_t decay, float range) {
  // Sets neither cone angle nor penumbra, which stay 0 in a new light; tests of spot lights set
  // the cone themselves.
  light.SetType(type);
  light.SetDecayRate(decay);
  light.SetRange(range);
  light.SetIntensity(2.0f);
  light.Set(XQVector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
}

// The point at `distance` from the origin, `angle` radians off the +z axis.
XQVector3 At(float distance, float angle) {
  // The point lies in the xz plane, so the angle is a pure pan away from the axis.
  return XQVector3(distance * std::sin(angle), 0.0f, distance * std::cos(angle));
}

TEST(XQLightDefinitionTest, PointLightReachesItsRangeEdgeWithLinearDecayZero) {
  struct Case {
    std::int32_t decay;
    float range;
    float distance;
    bool affects;
    float intensity;
  };
  // With linear decay the intensity is 2 x (1 - distance / range): 1 at half the range and 0 at
  // the edge, which still counts as reached. Without decay it stays 2.
  const Case cases[] = {
      {1, 10.0f, 5.0f, true, 1.0f},
      {1, 10.0f, 10.0f, true, 0.0f},
      {1, 10.0f, 10.01f, false, 0.0f},
      {0, 10.0f, 5.0f, true, 2.0f},
      {1, 10.0f, 0.0f, true, 2.0f},
      // Range 0: the light reaches only its own position, at the edge of its range.
      {1, 0.0f, 0.0f, true, 0.0f},
      {1, 0.0f, 0.5f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "decay " << c.decay << " range " << c.range << " at " << c.distance);
    XQLight light;
    Place(light, XQLightDefinition::TYPE_POINT, c.decay, c.range);
    // The point is 0.3 radians off the axis, which must make no difference to a point light.
    const XQVector3 p = At(c.distance, 0.3f);
    EXPECT_EQ(light.Affects(p), c.affects);
    // The intensity is compared only where the light reaches the point, as IntensityAt does not
    // test the range itself.
    if (c.affects) {
      EXPECT_NEAR(light.IntensityAt(p), c.intensity, 1e-5f);
    }
  }
}

TEST(XQLightDefinitionTest, SpotLightFadesOverItsPenumbraInsideTheCone) {
  struct Case {
    float penumbra;
    float angle;
    bool affects;
    float intensity;
  };
  // Cone 1 rad: the edge lies 0.5 rad off the axis.
  const Case cases[] = {
      {0.0f, 0.0f, true, 2.0f},   {0.0f, 0.45f, true, 2.0f}, {0.0f, 0.55f, false, 0.0f},
      {0.2f, 0.2f, true, 2.0f},   {0.2f, 0.4f, true, 1.0f},  {0.2f, 0.45f, true, 0.5f},
      {0.2f, 0.55f, false, 0.0f},
  };
  // With penumbra 0.2 the fade starts 0.3 radians off the axis. At 0.4 there is 0.1 left to the
  // edge, so 2 x 0.1 / 0.2 = 1; at 0.45 there is 0.05 left, which gives 0.5. The angles stay clear
  // of the edge at 0.5 itself, where rounding could decide the result.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "penumbra " << c.penumbra << " angle " << c.angle);
    XQLight light;
    Place(light, XQLightDefinition::TYPE_SPOT, XQLightDefinition::DECAY_NONE, 100.0f);
    light.SetConeAngle(1.0f);
    light.SetPenumbra(c.penumbra);
    // Distance 10 is well inside the range of 100 and there is no decay, so only the angle
    // decides.
    const XQVector3 p = At(10.0f, c.angle);
    EXPECT_NEAR(light.AngleToAxis(p), c.angle, 1e-5f);
    EXPECT_EQ(light.Affects(p), c.affects);
    if (c.affects) {
      EXPECT_NEAR(light.IntensityAt(p), c.intensity, 1e-4f);
    }
  }
}

TEST(XQLightDefinitionTest, AmbientAndDirectionalLightsReachEverywhereOtherTypesNowhere) {
  const XQVector3 far(1e6f, -1e6f, 3.0f);
  XQLight light;
  for (const std::int32_t type : {1, 2}) {
    // Linear decay and a range of 1 would leave nothing at this distance, so the full intensity
    // shows that these two types use neither.
    Place(light, type, XQLightDefinition::DECAY_LINEAR, 1.0f);
    EXPECT_TRUE(light.Affects(far));
    EXPECT_EQ(light.IntensityAt(far), 2.0f);
  }
  ScopedThrowingFatalReporter reporter;
  for (const std::int32_t type : {0, 5, -1}) {
    Place(light, type, XQLightDefinition::DECAY_NONE, 1e10f);
    // Affects turns an unknown type down quietly, while IntensityAt treats the same type as a
    // fatal error.
    EXPECT_FALSE(light.Affects(far));
    EXPECT_EQ(QyFatalTextOf([&] { light.IntensityAt(far); }), "Assert failure: (0)");
  }
}

TEST(XQLightDefinitionTest, UnsupportedDecayRatesAreFatalWhenIntensityIsComputed) {
  ScopedThrowingFatalReporter reporter;
  // On the axis at distance 1, inside both the range and the cone, so the decay rate is the only
  // thing that can fail.
  const XQVector3 p(0.0f, 0.0f, 1.0f);
  XQLight light;
  for (const std::int32_t type : {3, 4}) {
    Place(light, type, XQLightDefinition::DECAY_QUADRATIC, 10.0f);
    light.SetConeAngle(2.0f);
    // SpotIntensity computes the decay before it looks at the penumbra, so type 4 gives the same
    // error as type 3.
    EXPECT_EQ(QyFatalTextOf([&] { light.IntensityAt(p); }), "Quadratic decay rate not yet supported.");
    light.SetDecayRate(7);
    EXPECT_EQ(QyFatalTextOf([&] { light.IntensityAt(p); }), "Unknown decay rate.");
  }
  // The ambient light never decays, whatever its rate.
  Place(light, XQLightDefinition::TYPE_AMBIENT, XQLightDefinition::DECAY_QUADRATIC, 10.0f);
  EXPECT_EQ(light.IntensityAt(p), 2.0f);
}

TEST(XQLightDefinitionTest, RangeFollowsIntensityByDecayRate) {
  const struct {
    std::int32_t decay;
    // From intensity 2: 2 x 1000 for linear decay and the square root of 2000.001 for quadratic.
    // Rates 3 and -1 are unknown and leave the range of 5 as placed.
    float range;
  } cases[] = {{0, 1e10f}, {1, 2000.0f}, {2, std::sqrt(2000.0f + 0.001f)}, {3, 5.0f}, {-1, 5.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decay);
    XQLight light;
    Place(light, XQLightDefinition::TYPE_POINT, c.decay, 5.0f);
    // Quadratic decay is accepted here, although computing an intensity with it is fatal.
    light.UpdateRangeFromIntensity();
    EXPECT_FLOAT_EQ(light.GetRange(), c.range);
  }
}

TEST(XQLightDefinitionTest, CopyFromKeepsTypeAndDecayRate) {
  XQLight source;
  source.SetType(XQLightDefinition::TYPE_SPOT);
  source.SetDecayRate(XQLightDefinition::DECAY_LINEAR);
  source.SetColour(XQColour(1, 2, 3, 4));
  source.SetIntensity(0.75f);
  source.Set(XQVector3(1.0f, 2.0f, 3.0f), 0.1f, 0.2f, 0.3f);
  source.SetRange(12.0f);
  source.SetConeAngle(0.9f);
  source.SetPenumbra(0.05f);
  source.SetSpotParameter(6.0f);
  source.SetHighPriority(true);

  XQLight copy;
  // The type differs from the source's, and the decay rate is left at its default, so a copy of
  // either would show.
  copy.SetType(XQLightDefinition::TYPE_POINT);
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetType(), XQLightDefinition::TYPE_POINT);
  EXPECT_EQ(copy.GetDecayRate(), XQLightDefinition::DECAY_NONE);
  EXPECT_EQ(copy.GetColour().a, 4);
  EXPECT_EQ(copy.GetIntensity(), 0.75f);
  EXPECT_EQ(copy.GetPosition(), XQVector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(copy.GetAngleX(), 0.1f);
  EXPECT_EQ(copy.GetAngleY(), 0.2f);
  EXPECT_EQ(copy.GetAngleZ(), 0.3f);
  EXPECT_EQ(copy.GetRange(), 12.0f);
  EXPECT_EQ(copy.GetConeAngle(), 0.9f);
  EXPECT_EQ(copy.GetPenumbra(), 0.05f);
  EXPECT_EQ(copy.GetSpotParameter(), 6.0f);
  EXPECT_TRUE(copy.IsHighPriority());
  // The flag was copied as true, yet the number stays 0: the two are kept apart.
  EXPECT_EQ(copy.GetPriority(), 0);

  // The read-write light keeps its range, takes the placement through Set
  // and drops the alpha.
  XQLightRW pooled(XQLightDefinition::TYPE_AMBIENT);
  // The source has range 12, alpha 4 and type spot, so the values expected below differ from it in
  // all three.
  pooled.CopyFrom(source);
  EXPECT_EQ(pooled.GetType(), XQLightDefinition::TYPE_AMBIENT);
  EXPECT_EQ(pooled.GetRange(), 1.0f);
  EXPECT_EQ(pooled.GetPosition(), XQVector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(pooled.GetColour().a, 0);
  EXPECT_EQ(pooled.GetColour().b, 3);
}

TEST(XQLightDefinitionTest, AngleToAxisLeavesAPointOnTheLightUnnormalised) {
  XQLight light;
  Place(light, XQLightDefinition::TYPE_SPOT, XQLightDefinition::DECAY_NONE, 10.0f);
  // v = 0 stays 0: the dot product is 0, a right angle.
  EXPECT_NEAR(light.AngleToAxis(XQVector3(0.0f, 0.0f, 0.0f)), std::acos(0.0f), 1e-6f);
  light.Set(XQVector3(0.0f, 0.0f, 0.0f), std::acos(-1.0f) / 2.0f, 0.0f, 0.0f);  // pan a quarter turn: +x
  // The arc cosine is steep near 1: a dot product only 1e-7 short of 1 already gives an angle of
  // about 4.5e-4, hence the wider tolerance.
  EXPECT_NEAR(light.AngleToAxis(XQVector3(4.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
}

}  // namespace
