// One in-game frame of the whole game on the sample installation, without a
// display: a pass of the run loop (the logic's step, the scene update and
// the draw on the recording device) over the sample's set, and over the same
// set with copies of its crate up to 300, 1,000 and 10,000 placed objects.
// The sample's own 3 give what a frame costs whatever its objects; the
// memory of 300 lies mostly in a processor's cache, that of 1,000 and
// 10,000 beyond it, where the first read of each object's memory in each
// walk of the frame waits for memory.
//
// In every frame timed the player walks across the room, sent there as a
// click on the floor sends him (once he arrives, back again): before timing,
// a frame is checked to move or turn him, so a frame that changes nothing
// fails.
//
// Baseline, in the same run: the scene update alone, the update walk of
// every placed object's model. Before timing, both are checked to leave each
// model's world place where its logic object stands.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "game/app/ZORApplicationPC.h"
#include "game/characters/ZORActorAgile.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameRun.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"

namespace {

// The sample's own objects: the player, the crate and the fan.
constexpr std::uint32_t kSampleObjects = 3;

TestPlatformOptions WithoutRecords() {
  TestPlatformOptions options;
  options.keepRecords = false;
  return options;
}

// The program started on the sample with `objects` placed objects, settled
// by a hundred frames, in a folder of its own.
class SampleWorld {
 public:
  explicit SampleWorld(std::uint32_t objects) : m_previous(std::filesystem::current_path()) {
    SampleInstallBuilder sample;
    if (objects > kSampleObjects) sample.AddCrateCopies(objects - kSampleObjects);
    BenchCheck(sample.WriteTo(m_folder.Path()) > 0, "the sample is written");
    std::filesystem::current_path(m_folder.Path());
    m_run = std::make_unique<WholeGameRun>(m_desktop);
    BenchCheck(m_run->Start("-startat=" + SampleInstallBuilder::StartAt() + " -audio=off -window"),
               "the program starts");
    BenchCheck(m_run->Frames(100), "the first frames run");
    ZORLogicCore& core = *m_run->Game().GetLogic()->GetZORCore();
    std::int32_t first = 0;
    std::int32_t last = -1;
    core.GetGameObjectIdRange(first, last);
    for (std::int32_t id = first; id <= last; ++id) {
      XQObject* object = ZORGetObjectOfLogicId(id);
      XQModel* model = object ? object->GetModel() : nullptr;
      auto* transform = model ? dynamic_cast<QySgTransformNode*>(model->GetTransformNode().Get()) : nullptr;
      if (transform) m_placed.push_back({object, transform});
    }
    BenchCheckEqual(m_placed.size(), static_cast<std::size_t>(objects), "placed objects with a model");
    m_player = dynamic_cast<ZORActorAgile*>(m_run->Game().GetPlayerObject());
    BenchCheck(m_player != nullptr, "the player walks");
    m_start = m_player->GetLocalTransform().pos;
  }
  ~SampleWorld() {
    m_run.reset();
    std::filesystem::current_path(m_previous);
  }
  SampleWorld(const SampleWorld&) = delete;
  SampleWorld& operator=(const SampleWorld&) = delete;

  void Frame() { m_run->Frames(1); }
  void Frames(int count) { m_run->Frames(count); }
  // The scene update alone: each placed model's world place, then the
  // update walk of what is under it (the models are siblings of each other
  // and of the game's root, so the walk starts below each).
  void UpdateScene() {
    for (const Placed& placed : m_placed) {
      placed.transform->UpdateWorldMatrix();
      if (QySgNode* child = placed.transform->GetFirstChild()) child->UpdateTree(QY_FRAME_UPDATE_MASK);
    }
    // The frame lets go of what the update queued for drawing; so does this.
    QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
    QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND).ReleaseAll();
  }
  // Models whose world place is their object's.
  std::size_t ModelsInPlace() const {
    std::size_t count = 0;
    for (const Placed& placed : m_placed) {
      const XQVector3 at = placed.object->GetLocalTransform().pos;
      const QyMatrix44& world = placed.transform->GetWorldMatrix();
      if (world.m[3][0] == at.x && world.m[3][1] == at.y && world.m[3][2] == at.z) ++count;
    }
    return count;
  }
  std::size_t Objects() const { return m_placed.size(); }

  bool PlayerWalking() const { return m_player->HasPath(); }
  // Sends the player across the floor, as a click on it does: to the far
  // side of the room, then back to where he started, and so on.
  void SendThePlayerWalking() {
    m_towardsFarSide = !m_towardsFarSide;
    const XQVector3 target = m_towardsFarSide ? XQVector3(6.0f, 0.0f, 6.0f) : m_start;
    m_player->RouteTo(target, ZOR_ROUTE_PLAN_PATH, 0.25f * 0.25f);
    BenchCheck(m_player->HasPath(), "the player's route is planned");
  }
  // The world place and heading of the player's model.
  std::array<float, 6> PlayerModelPlace() const {
    for (const Placed& placed : m_placed) {
      if (placed.object != m_player) continue;
      const QyMatrix44& world = placed.transform->GetWorldMatrix();
      return {world.m[3][0], world.m[3][1], world.m[3][2], world.m[2][0], world.m[2][1], world.m[2][2]};
    }
    BenchCheck(false, "the player has a model");
    return {};
  }

 private:
  struct Placed {
    XQObject* object;
    QySgTransformNode* transform;
  };
  TestPlatform m_desktop{WithoutRecords()};
  platform::CurrentPlatformScope m_current{m_desktop};
  TempDirectory m_folder;
  std::filesystem::path m_previous;
  std::unique_ptr<WholeGameRun> m_run;
  std::vector<Placed> m_placed;
  ZORActorAgile* m_player = nullptr;
  XQVector3 m_start;
  bool m_towardsFarSide = false;
};

void BM_InGameFrame(benchmark::State& state) {
  SampleWorld world(static_cast<std::uint32_t>(state.range(0)));
  // Before timing: a frame leaves every model where its object stands, and
  // the walking player's model moves in a frame.
  world.Frame();
  BenchCheckEqual(world.ModelsInPlace(), world.Objects(), "models in place after a frame");
  world.SendThePlayerWalking();
  world.Frames(2);  // he sets off in the second frame after the click
  const std::array<float, 6> before = world.PlayerModelPlace();
  world.Frame();
  BenchCheck(world.PlayerModelPlace() != before, "the player's model moves or turns in a frame");
  for (auto _ : state) {
    if (!world.PlayerWalking()) {
      state.PauseTiming();  // a click's route, planned once per walk
      world.SendThePlayerWalking();
      state.ResumeTiming();
    }
    world.Frame();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(world.Objects()));
}
BENCHMARK(BM_InGameFrame)
    ->Arg(kSampleObjects)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_SceneUpdateOnly(benchmark::State& state) {
  SampleWorld world(static_cast<std::uint32_t>(state.range(0)));
  world.UpdateScene();
  BenchCheckEqual(world.ModelsInPlace(), world.Objects(), "models in place after the scene update");
  for (auto _ : state) world.UpdateScene();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(world.Objects()));
}
BENCHMARK(BM_SceneUpdateOnly)->Arg(kSampleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
