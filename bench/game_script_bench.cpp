// The script functions' hot paths against plain baselines in the same run.
//
// Hearing: ZORLogicObject::CanHear of a walking character by a listener whose
// four hearing distances are cached, against fetching the two objects'
// positions alone and comparing their squared distance with the first
// hearing distance. Before timing, both are checked to give the same answer
// (the character is heard within the first band).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchCheck.h"
#include "game/characters/ZORActor.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQVector3.h"

namespace {

struct HearingSetup {
  GameLogicWorld world{
      GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n") +
          GameObjectBlock("guard",
                          "\tS:\tloading_name_model = \"guard\"\r\n\tF:\thearing_distance_1 = "
                          "1.0\r\n\tF:\thearing_distance_2 = 2.0\r\n"
                          "\tF:\thearing_distance_3 = 3.0\r\n\tF:\thearing_distance_4 = 4.0\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}, {"guard", 0xF0006}}};
  ZORLogicObject& hero = world.Object(GameLogicWorld::kFirstObjectId);
  ZORLogicObject& guard = world.Object(GameLogicWorld::kFirstObjectId + 1);

  HearingSetup() {
    XQMatrix4 m = XQMatrix4::GetIdentity();
    m.pos = XQVector3(0.0f, 0.0f, 0.5f);
    hero.SetTransform(m);
    // Walking on stone: noise 1, heard in the first band.
    auto& body = dynamic_cast<ZORActor&>(*hero.GetGraphicsObject());
    body.m_currentSpeed = 0.5f;
    body.m_inContactWithFloor = 1;
    body.m_floorTriangle.m_userData.m_flags = 2 << 24;
  }
};

bool PositionsWithinFirstBand(ZORLogicObject& listener, ZORLogicObject& target) {
  const XQVector3 a = listener.GetPosition();
  const XQVector3 b = target.GetPosition();
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz <= 1.0f;
}

void BM_CanHear(benchmark::State& state) {
  HearingSetup setup;
  BenchCheckEqual(ZORLogicObject::CanHear(&setup.guard, &setup.hero),
                  PositionsWithinFirstBand(setup.guard, setup.hero), "heard against the baseline");
  BenchCheckEqual(ZORLogicObject::CanHear(&setup.guard, &setup.hero), true, "heard in the first band");
  for (auto _ : state) benchmark::DoNotOptimize(ZORLogicObject::CanHear(&setup.guard, &setup.hero));
}
BENCHMARK(BM_CanHear);

void BM_CanHearBaselinePositions(benchmark::State& state) {
  HearingSetup setup;
  BenchCheckEqual(PositionsWithinFirstBand(setup.guard, setup.hero), true, "baseline in the first band");
  for (auto _ : state) benchmark::DoNotOptimize(PositionsWithinFirstBand(setup.guard, setup.hero));
}
BENCHMARK(BM_CanHearBaselinePositions);

}  // namespace

BENCHMARK_MAIN();
