#include "xq/lights/XQLightManagerForSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/RecordingLightReceiver.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/application/XQFrameworkBootstrap.h"
#include "xq/lights/XQLightRW.h"
#include "xq/objectmanager/XQSetDataFile.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

using Light = SetImageBuilder::Light;

int Skip(XQCollisionTriangle* /*triangle*/, XQCollisionReport* /*report*/) {
  return 1;
}

Light Ambient() {
  Light g;
  g.type = 1;
  g.intensity = 0.5f;
  return g;
}

// A point light at (x, 0, 0) with range 10 and linear decay.
Light Point(float x) {
  Light g;
  g.type = 3;
  g.x = x;
  g.range = 10.0f;
  g.decayRate = 1;
  g.intensity = 2.0f;
  return g;
}

class XQLightManagerForSetsTest : public ::testing::Test {
 protected:
  XQLightManagerForSetsTest() { XQFrameworkBootstrap::Startup(); }
  ~XQLightManagerForSetsTest() override { XQFrameworkBootstrap::Teardown(); }

  // Loads the lights as a set's image and hands it to the manager.
  void LoadSet(const std::vector<Light>& lights) {
    SetImageBuilder b;
    b.lights = lights;
    ASSERT_EQ(m_set.Load(b.Build()), nullptr);
    m_manager.SetSetData(&m_set);
  }
  const XQSetLight* Record(std::uint32_t i) const { return XQSetDataFile::GetLight(m_set, i); }

  void Update(RecordingLightReceiver& receiver, const XQVector3& at, bool force) {
    bool flag = force;
    m_manager.UpdateReceiver(&receiver, at, flag);
    EXPECT_FALSE(flag);
  }

  XQSetImage m_set;
  XQLightManagerForSets m_manager;
};

TEST_F(XQLightManagerForSetsTest, PoolsAtMostTenLightsOfEachKnownTypeInTypeOrder) {
  std::vector<Light> lights(12, Ambient());
  for (const std::uint32_t type : {2u, 3u, 4u, 3u, 7u, 0u, 4u, 3u}) {
    Light g;
    g.type = type;
    lights.push_back(g);
  }
  LoadSet(lights);
  const std::int32_t expected[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 3, 3, 3, 2};
  ASSERT_EQ(m_manager.GetPoolCount(), std::size(expected));
  for (std::uint32_t i = 0; i < m_manager.GetPoolCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_manager.GetPoolLight(i)->GetType(), expected[i]);
  }
  EXPECT_EQ(m_manager.GetPoolLight(16), nullptr);

  m_manager.SetSetData(nullptr);
  EXPECT_EQ(m_manager.GetPoolCount(), 0u);
  RecordingLightReceiver receiver;
  Update(receiver, XQVector3(0.0f, 0.0f, 0.0f), true);
  EXPECT_TRUE(receiver.added.empty());
  m_manager.SelectLights(&receiver);
  EXPECT_EQ(m_manager.GetSelectedCount(), 0);
}

TEST_F(XQLightManagerForSetsTest, ForcedUpdateOffersEveryAffectingLightAndAddsAmbientUnoffered) {
  Light ignored = Point(1.0f);
  ignored.ignore = 1;
  Light directional;
  directional.type = 2;
  directional.angles[0] = std::numbers::pi_v<float>;  // angle x 0: along +z
  Light unknown = Point(0.0f);
  unknown.type = 9;
  // Records: 0 ambient, 1 point in range, 2 point out of range, 3 ignored,
  // 4 directional, 5 unknown type.
  LoadSet({Ambient(), Point(5.0f), Point(30.0f), ignored, directional, unknown});
  XQCollisionReport::GetShared().AddTriangle(XQCollisionTriangle());

  RecordingLightReceiver receiver;
  receiver.ClearRecords();
  const XQVector3 at(0.0f, 0.0f, 0.0f);
  Update(receiver, at, true);
  EXPECT_EQ(receiver.clears, 1);
  ASSERT_EQ(receiver.offered.size(), 2u);
  EXPECT_EQ(receiver.offered[0], Record(1));
  EXPECT_EQ(receiver.offered[1], Record(4));
  ASSERT_EQ(receiver.added.size(), 3u);
  EXPECT_EQ(receiver.added[0].record, Record(0));
  EXPECT_EQ(receiver.added[0].intensity, 0.5f);
  EXPECT_EQ(receiver.added[1].record, Record(1));
  EXPECT_NEAR(receiver.added[1].intensity, 1.0f, 1e-6f);  // 2 x (1 - 5 / 10)
  // The point light turns towards the receiver: pan -pi/2 looks along -x.
  EXPECT_NEAR(receiver.added[1].angleX, -std::numbers::pi_v<float> / 2.0f, 1e-5f);
  EXPECT_EQ(receiver.added[1].position, XQVector3(5.0f, 0.0f, 0.0f));
  // The directional light stands 200 units back along its direction.
  EXPECT_EQ(receiver.added[2].record, Record(4));
  EXPECT_NEAR(receiver.added[2].position.z, -200.0f, 1e-3f);
  EXPECT_NEAR(receiver.added[2].position.x, 0.0f, 1e-3f);
  EXPECT_EQ(m_manager.GetNewlyAdmittedCount(), 2u);
  EXPECT_EQ(XQCollisionReport::GetShared().GetNumItems(), 0u);
  EXPECT_EQ(receiver.GetLightCount(), 3);

  // Without force only the lights held and live are renewed; nothing is
  // offered, nothing newly admitted.
  m_manager.BeginFrame(0.05f);
  EXPECT_EQ(m_manager.GetNewlyAdmittedCount(), 0u);
  receiver.ClearRecords();
  receiver.live[1] = false;  // the point light
  Update(receiver, at, false);
  EXPECT_EQ(receiver.clears, 0);
  EXPECT_TRUE(receiver.offered.empty());
  ASSERT_EQ(receiver.added.size(), 2u);
  EXPECT_EQ(receiver.added[0].record, Record(0));
  EXPECT_EQ(receiver.added[1].record, Record(4));
  EXPECT_EQ(m_manager.GetNewlyAdmittedCount(), 0u);

  // A receiver that refuses new lights still gets the ambient one; the
  // report is left alone.
  XQCollisionReport::GetShared().AddTriangle(XQCollisionTriangle());
  RecordingLightReceiver refusing;
  refusing.accept = false;
  Update(refusing, at, true);
  EXPECT_EQ(refusing.offered.size(), 2u);
  ASSERT_EQ(refusing.added.size(), 1u);
  EXPECT_EQ(refusing.added[0].record, Record(0));
  EXPECT_EQ(XQCollisionReport::GetShared().GetNumItems(), 1u);

  // A receiver that takes no lights is left alone.
  RecordingLightReceiver disabled;
  disabled.m_enabled = 0;
  Update(disabled, at, true);
  EXPECT_EQ(disabled.clears, 0);
  EXPECT_TRUE(disabled.added.empty());
  m_manager.SelectLights(&disabled);
  EXPECT_EQ(m_manager.GetSelectedCount(), 0);
}

TEST_F(XQLightManagerForSetsTest, AnIgnoredRecordNeverReachesAReceiverHoldingIt) {
  Light ignored = Point(1.0f);
  ignored.ignore = -1;
  LoadSet({ignored});
  RecordingLightReceiver receiver;
  // Even a receiver that somehow holds the record gets nothing for it.
  XQLightDefinitionForSets held;
  held.Init(Record(0));
  receiver.AddLight(held);
  receiver.ClearRecords();
  for (const bool force : {false, true}) {
    Update(receiver, XQVector3(0.0f, 0.0f, 0.0f), force);
    EXPECT_TRUE(receiver.added.empty());
    EXPECT_TRUE(receiver.offered.empty());
  }
}

TEST_F(XQLightManagerForSetsTest, SelectsPooledLightsOfTheSameTypeUpToSixteen) {
  // 12 ambient and 10 point lights, all reaching the origin.
  std::vector<Light> lights(12, Ambient());
  for (int i = 0; i < 10; ++i) lights.push_back(Point(static_cast<float>(i) * 0.5f));
  LoadSet(lights);
  RecordingLightReceiver receiver;
  Update(receiver, XQVector3(0.0f, 0.0f, 0.0f), true);
  ASSERT_EQ(receiver.GetLightCount(), 22);
  receiver.Light(0).SetFadeLevel(0.5f);

  m_manager.SelectLights(&receiver);
  // Ten ambient lights from the pool's ten, then six of the point lights.
  ASSERT_EQ(m_manager.GetSelectedCount(), 16);
  for (std::int32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_manager.GetSelectedLight(i)->GetType(), i < 10 ? 1 : 3);
    EXPECT_EQ(m_manager.GetSelectedLight(i), m_manager.GetPoolLight(static_cast<std::uint32_t>(i)));
  }
  EXPECT_EQ(m_manager.GetSelectedLight(16), nullptr);
  EXPECT_EQ(m_manager.GetSelectedLight(-1), nullptr);
  // The pooled light takes the faded intensity and the placement.
  EXPECT_EQ(m_manager.GetSelectedLight(0)->GetIntensity(), 0.25f);
  EXPECT_EQ(m_manager.GetSelectedLight(11)->GetPosition(), XQVector3(0.5f, 0.0f, 0.0f));

  m_manager.ApplySelectedLights(&receiver);
  m_manager.ReleaseSelectedLights(&receiver);
  ASSERT_EQ(receiver.taken.size(), 16u);
  ASSERT_EQ(receiver.dropped.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(receiver.taken[i], m_manager.GetSelectedLight(static_cast<std::int32_t>(i)));
    EXPECT_EQ(receiver.dropped[i], receiver.taken[i]);
  }

  // A set change drops the selection with the pool.
  m_manager.SetSetData(nullptr);
  EXPECT_EQ(m_manager.GetSelectedCount(), 0);
}

TEST_F(XQLightManagerForSetsTest, TwelveAmbientLightsGiveTenSelected) {
  LoadSet(std::vector<Light>(12, Ambient()));
  EXPECT_EQ(m_manager.GetPoolCount(), 10u);
  RecordingLightReceiver receiver;
  Update(receiver, XQVector3(3.0f, 4.0f, 5.0f), true);
  EXPECT_EQ(receiver.GetLightCount(), 12);
  EXPECT_EQ(m_manager.GetNewlyAdmittedCount(), 0u);
  m_manager.SelectLights(&receiver);
  EXPECT_EQ(m_manager.GetSelectedCount(), 10);
}

TEST_F(XQLightManagerForSetsTest, KeepsItsCallbackAndRefusesNone) {
  ScopedThrowingFatalReporter reporter;
  m_manager.SetLightCallback(&Skip);
  EXPECT_EQ(m_manager.GetLightCallback(), &Skip);
  EXPECT_EQ(QyFatalTextOf([&] { m_manager.SetLightCallback(nullptr); }), "Assert failure: (aCallback)");
}

}  // namespace
