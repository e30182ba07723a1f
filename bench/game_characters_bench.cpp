// The characters' hot paths against plain baselines in the same run.
//
// Walking: ZORActor::Update of an actor walking on foot (a request every
// frame, turning slowly) over a 2,000-triangle soup, against the same
// collision queries issued directly on the soup at the actor's place: one
// floor line and the sphere queries of the wall contacts. Before timing, one
// frame of the actor is checked to make exactly the queries the baseline
// makes.
//
// Faces: ZORFacialAnimationControllerQy::Update with one lip-sync entry
// against the framework's controller update alone over the same file.
// Before timing, both are checked to sample the same weights.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"

namespace {

constexpr std::size_t kTriangles = 2000;
constexpr float kStep = 1.0f / 30.0f;

bool Floors(const XQVector3& normal, std::int32_t /*flags*/) {
  return normal.y >= 0.6946584f;
}
bool Walls(const XQVector3& normal, std::int32_t /*flags*/) {
  return normal.y < 0.6946584f;
}

struct WalkSetup {
  AnimationTestPlatform platform;
  TriangleSoupWorld world;
  FakeBoneModel model;
  XQCollisionModel collision;
  ZORActor actor;
  float pan = 0.0f;

  WalkSetup() {
    world.AddClutter(kTriangles);
    model.AddBone(6000, XQVector3(0.0f, 1.7f, 0.0f));
    world.AddActor(actor, model, collision);
    XQMatrix4 place;
    place.SetIdentity();
    place.pos = XQVector3(0.5f, 0.0f, -9.5f);
    actor.SetLocalTransform(place, 0);
  }
  ~WalkSetup() { world.RemoveActor(actor); }
  void Frame() {
    pan += 1.0f;
    actor.m_targetPan = pan;
    actor.RequestMove(1.0f, 0.0f);
    actor.Update(kStep);
  }
  // The queries of one frame, issued directly.
  void Queries(int spheres) {
    XQCollisionReport& report = XQCollisionReport::GetShared();
    const XQVector3 at = actor.m_workingPosition;
    report.Clear();
    world.QueryLine(XQVector3(at.x, at.y + 0.5f, at.z), XQVector3(at.x, at.y - 0.15f, at.z),
                    POLYGONAL_COLLISION_LEVEL(0), &report, &Floors);
    for (int i = 0; i < spheres; ++i) {
      report.Clear();
      world.QueryObjectLevel(&actor, 0, POLYGONAL_COLLISION_LEVEL(0), &report, &Walls);
    }
  }
};

// The number of sphere queries the actor's next frame makes, checked to
// come with exactly one line query.
int CheckedSphereQueries(WalkSetup& setup) {
  const int lines = setup.world.lineQueries;
  const int spheres = setup.world.sphereQueries;
  setup.Frame();
  BenchCheckEqual(setup.world.lineQueries - lines, 1, "floor lines of a frame");
  const int actorSpheres = setup.world.sphereQueries - spheres;
  const int before = setup.world.sphereQueries;
  setup.Queries(actorSpheres);
  BenchCheckEqual(setup.world.sphereQueries - before, actorSpheres, "sphere queries of the baseline");
  return actorSpheres;
}

void BM_ActorUpdateOnFoot(benchmark::State& state) {
  WalkSetup setup;
  for (int i = 0; i < 10; ++i) setup.Frame();
  CheckedSphereQueries(setup);
  for (auto _ : state) {
    setup.Frame();
    benchmark::DoNotOptimize(setup.actor.m_workingPosition);
  }
}
BENCHMARK(BM_ActorUpdateOnFoot);

void BM_ActorQueriesDirect(benchmark::State& state) {
  WalkSetup setup;
  for (int i = 0; i < 10; ++i) setup.Frame();
  const int spheres = CheckedSphereQueries(setup);
  for (auto _ : state) {
    setup.Queries(spheres);
    benchmark::DoNotOptimize(XQCollisionReport::GetShared().GetNumItems());
  }
}
BENCHMARK(BM_ActorQueriesDirect);

struct FaceSetup {
  AnimationFilePlatform platform;
  FakeBoneModel model;
  ZORFacialAnimationControllerQy face{&model};
  XQAnimationControllerDMorph plain{&model, 2};

  FaceSetup() {
    platform.AddFile("talk.JOVLIP", LipSyncWriter(23).PatternKeys(2500).Bytes());
    face.AddAnimation("talk.JOVLIP", 0.0f, true);
    plain.AddAnimation("talk.JOVLIP", 0.0f, true);
    face.Update(0.5f);
    plain.Update(0.5f);
    const auto* a =
        dynamic_cast<const XQAnimationInstanceKeyed*>(face.GetNewestEntryWithInstance()->GetInstance());
    const auto* b =
        dynamic_cast<const XQAnimationInstanceKeyed*>(plain.GetNewestEntryWithInstance()->GetInstance());
    BenchCheck(a && b, "both controllers play the file");
    for (int k = 0; k < 23; ++k) BenchCheckEqual(a->GetWeights()[k], b->GetWeights()[k], "sampled weight");
    BenchCheckEqual(face.GetChannelWeights()[4], a->GetWeights()[0], "aaa from the animation");
  }
};

void BM_FacialUpdate(benchmark::State& state) {
  FaceSetup setup;
  for (auto _ : state) {
    setup.face.Update(0.001f);
    benchmark::DoNotOptimize(setup.face.GetChannelWeights()[0]);
  }
}
BENCHMARK(BM_FacialUpdate);

void BM_DMorphUpdateAlone(benchmark::State& state) {
  FaceSetup setup;
  for (auto _ : state) {
    setup.plain.Update(0.001f);
    benchmark::DoNotOptimize(setup.plain.GetNewestEntryWithInstance());
  }
}
BENCHMARK(BM_DMorphUpdateAlone);

}  // namespace

BENCHMARK_MAIN();
