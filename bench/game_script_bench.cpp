// The script functions' hot paths against plain baselines in the same run.
//
// Hearing: ZORLogicObject::CanHear of a walking character by a listener whose
// four hearing distances are cached, against fetching the two objects'
// positions alone and comparing their squared distance with the first
// hearing distance. Before timing, both are checked to give the same answer
// (the character is heard within the first band).
//
// Engine nodes: ZORLogicObject::SetEngineNodeEnabled over a manager of 5,000
// runtime nodes with path names ("set_<i>|node_<i>"), for the short name of
// the last node (found by the walk), and for a name only the case-blind
// full-name lookup finds (the walk misses, then the manager's lookup finds
// the last node), against a plain loop over the same names in a
// std::vector<std::string>, each cut at find_last_of and compared. Before
// timing, each is checked to pick the same node as the baseline.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/common/QyFatal.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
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

constexpr int kEngineNodes = 5000;

std::string EngineNodeName(int i) {
  return "set_" + std::to_string(i % 17) + "|node_" + std::to_string(i);
}

struct EngineNodeSetup {
  QyManagerBase manager;
  std::vector<std::string> names;
  std::vector<std::uint32_t> flags;
  QySgNode* last = nullptr;

  EngineNodeSetup() {
    for (int i = 0; i < kEngineNodes; ++i) {
      names.push_back(EngineNodeName(i));
      QyNodePtr node(new QySgNode);
      node->SetName(names.back().c_str());
      last = static_cast<QySgNode*>(node.Get());
      manager.AppendSgNode(last);
    }
    flags.assign(names.size(), 0u);
  }
  ~EngineNodeSetup() { manager.DestroySgNodes(); }
};

// The plain loop: the first name whose part after the last separator is
// `wanted` gets its flag; the index, or -1.
int BaselineEnable(EngineNodeSetup& setup, std::string_view wanted) {
  for (std::size_t i = 0; i < setup.names.size(); ++i) {
    const std::string& name = setup.names[i];
    const std::size_t cut = name.find_last_of("|\\/");
    const std::string_view shortName =
        cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(cut + 1);
    if (shortName == wanted) {
      setup.flags[i] |= 1u;
      return static_cast<int>(i);
    }
  }
  return -1;
}

int EnabledIndex(const EngineNodeSetup& setup) {
  int index = 0;
  for (const QySgNode* node = setup.manager.GetFirstSgNode(); node; node = node->GetNextNode(), ++index)
    if ((node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0) return index;
  return -1;
}

void ClearEnabled(EngineNodeSetup& setup) {
  for (QySgNode* node = setup.manager.GetFirstSgNode(); node; node = node->GetNextNode())
    node->SetBaseFlags(node->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
}

void BM_SetEngineNodeEnabledLast(benchmark::State& state) {
  EngineNodeSetup setup;
  const std::string wanted = "node_" + std::to_string(kEngineNodes - 1);
  ClearEnabled(setup);
  ZORLogicObject::SetEngineNodeEnabled(&setup.manager, "bench", wanted.c_str(), true);
  BenchCheckEqual(EnabledIndex(setup), BaselineEnable(setup, wanted), "the last node against the baseline");
  for (auto _ : state) ZORLogicObject::SetEngineNodeEnabled(&setup.manager, "bench", wanted.c_str(), true);
  benchmark::DoNotOptimize(setup.last->GetBaseFlags());
}
BENCHMARK(BM_SetEngineNodeEnabledLast);

void BM_SetEngineNodeEnabledFullName(benchmark::State& state) {
  EngineNodeSetup setup;
  // No short name is "NODE_4999"; the full name "SET_1|NODE_4999" matches
  // the last node's ignoring case.
  std::string wanted = EngineNodeName(kEngineNodes - 1);
  for (char& c : wanted) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  ClearEnabled(setup);
  ZORLogicObject::SetEngineNodeEnabled(&setup.manager, "bench", wanted.c_str(), true);
  BenchCheckEqual(EnabledIndex(setup), kEngineNodes - 1, "the full-name lookup finds the last node");
  BenchCheckEqual(BaselineEnable(setup, wanted), -1, "the baseline's short names miss");
  for (auto _ : state) ZORLogicObject::SetEngineNodeEnabled(&setup.manager, "bench", wanted.c_str(), true);
  benchmark::DoNotOptimize(setup.last->GetBaseFlags());
}
BENCHMARK(BM_SetEngineNodeEnabledFullName);

void BM_SetEngineNodeEnabledBaseline(benchmark::State& state) {
  EngineNodeSetup setup;
  const std::string wanted = "node_" + std::to_string(kEngineNodes - 1);
  BenchCheckEqual(BaselineEnable(setup, wanted), kEngineNodes - 1, "the baseline finds the last name");
  for (auto _ : state) benchmark::DoNotOptimize(BaselineEnable(setup, wanted));
}
BENCHMARK(BM_SetEngineNodeEnabledBaseline);

}  // namespace

BENCHMARK_MAIN();
