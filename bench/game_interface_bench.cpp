// The in-game interface's per-step work against plain baselines in the same
// run:
// - the cursor pick over 20 stacked floor meshes (every body hit, 20 hits
//   examined) against the bare line query of the physics manager with the
//   same ray, world and options; and the pick answered again in the same
//   step from its kept result;
// - one step of an interact map holding 128 hot spots whose free-roaming
//   filling reads the current object's four action variables, against a
//   plain scan of the 128 records for the current object;
// - one step of the point-and-click map over the same hot spots and
//   variables, the pick kept from the step before (its ratio to the step of
//   the plain map above is the figure to read);
// - a frame of the linear-menu control with 32 entries while it scrolls;
// - an update of the PDA's model of 20 entities entering an area of 16
//   lights, against the engine calls it needs done plainly: the entity
//   visit, the area lookup, one matrix product and the nearest light.
// Before timing, both sides must find the same thing, and the kept pick
// must allocate nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodePtr.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "game/frontend/ZORControlFactory.h"
#include "game/interface/JOVLinearMenu.h"
#include "game/interface/MessageLinear.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORPDA3DModel.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/ControlDef.h"
#include "gui/Gui.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/PdaWorld.h"

namespace {

constexpr int kFloors = 20;
// Off the cells' diagonals: one triangle of each floor is hit.
const QyVector3 kEye(0.3f, 100.0f, 0.6f);
const QyVector3 kDown(0.0f, -1.0f, 0.0f);

// Floors of one unit cell at heights 0 to 19, each a body with its entity.
struct PickWorld {
  PickWorld() {
    for (int i = 0; i < kFloors; ++i) {
      meshes.push_back(LoadCollisionMesh(
          CollisionMeshBuilder::Grid(1, 1).Channel(ZORCursorPick::kSurfaceFlagsTable, {0, 0}).Build()));
      auto* body = new QySgRigidBodyNode;
      bodies.emplace_back(body);
      body->Setup(QyVector3(), QyVector3(), AsMesh(meshes.back()), 0.0f, 0.5f, 0.5f);
      QyMatrix44 world;
      world.m[3][1] = static_cast<float>(i);
      *body->GetWorldMatrixForWrite() = world;
      auto* entity = new QySgEntityNode;
      entities.emplace_back(entity);
      body->SetAttachedNode(entity);
      physics.AddRigidBody(body);
    }
    const ZORCursorPick::Ray ray{QyVector4(kEye.x, kEye.y, kEye.z, 1.0f),
                                 QyVector4(kDown.x, kDown.y, kDown.z, 0.0f)};
    ZORCursorPick::Instance().SetRay(&ray);
  }
  ~PickWorld() {
    ZORCursorPick::Instance().ResetForTest();
    for (const QyNodePtr& body : bodies) physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(body.Get()));
    bodies.clear();
    physics.Shutdown();
  }
  QyPhysicsManager physics;
  std::vector<QyNodePtr> meshes;
  std::vector<QyNodePtr> bodies;
  std::vector<QyNodePtr> entities;
};

// The bare query as the pick runs it: same line, mask, buffer and options.
std::uint32_t BareQuery(QyPhysicsManager& physics, float& nearest) {
  const std::uint32_t flags = QyCollObject_Mesh::GetCollectorFlags();
  QyCollObject_Mesh::SetCollectorFlags(flags | QY_COLLMESH_BACKFACES);
  QyCollObject_Line line(kEye, kEye + QyVector3::Scale(ZORCursorPick::kRayLength, kDown));
  QyCollHit hits[ZORCursorPick::kMaxHits];
  QyCollQuery query;
  query.m_pHits = hits;
  query.m_uiMaxHits = ZORCursorPick::kMaxHits;
  physics.LineQuery(&line, &query, ZORCursorPick::kPickGroupMask, 0);
  QyCollObject_Mesh::SetCollectorFlags(flags);
  nearest = 1e30f;
  for (std::uint32_t i = 0; i < query.m_uiHitCount; ++i) nearest = std::min(nearest, hits[i].m_fDistance);
  return query.m_uiHitCount;
}

void CheckPick(PickWorld& world) {
  float nearest = 0.0f;
  BenchCheckEqual(BareQuery(world.physics, nearest), static_cast<std::uint32_t>(kFloors),
                  "hits of the bare query");
  ZORCursorPick& pick = ZORCursorPick::Instance();
  pick.ClearComputed();
  XQVector3 point;
  BenchCheck(pick.Pick(point), "the pick finds the top floor");
  // The top floor (y = 19) is nearest; the point lies 0.05 above it.
  BenchCheck(std::fabs(point.y - 19.05f) < 1e-4f, "the pick's point");
  BenchCheck(std::fabs((kEye.y - nearest) - 19.0f) < 1e-4f, "the bare query's nearest hit");
  const std::uint64_t before = g_allocations.load();
  BenchCheck(pick.Pick(point), "the kept pick");
  pick.ClearComputed();
  BenchCheck(pick.Pick(point), "a new pick");
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of a pick");
}

void BM_CursorPick(benchmark::State& state) {
  PickWorld world;
  CheckPick(world);
  ZORCursorPick& pick = ZORCursorPick::Instance();
  XQVector3 point;
  for (auto _ : state) {
    pick.ClearComputed();
    benchmark::DoNotOptimize(pick.Pick(point));
  }
}
BENCHMARK(BM_CursorPick);

void BM_BareLineQuery(benchmark::State& state) {
  PickWorld world;
  CheckPick(world);
  float nearest = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(BareQuery(world.physics, nearest));
}
BENCHMARK(BM_BareLineQuery);

void BM_CursorPickKept(benchmark::State& state) {
  PickWorld world;
  CheckPick(world);
  ZORCursorPick& pick = ZORCursorPick::Instance();
  XQVector3 point;
  pick.ClearComputed();
  pick.Pick(point);
  for (auto _ : state) benchmark::DoNotOptimize(pick.Pick(point));
}
BENCHMARK(BM_CursorPickKept);

// --- The interact map's step ------------------------------------------------------------------------------

constexpr int kSpots = ZORInteractMapBase::kMaxInteractables;

// A map whose free-roaming filling reads the current object's four action
// variables, as the mode fillings do.
class FillingMap final : public ZORInteractMapBase {
 public:
  using ZORInteractMapBase::ZORInteractMapBase;
  void PopulateFreeRoaming(const char* const* name) override {
    ClearActions();
    if (!*name) return;
    for (const char* variable :
         {"button_map_action", "button_map_special_1", "button_map_special_2", "button_map_examine"})
      ReadActionsFromVariable(*name, variable);
    SetActionsAvailable(GetNumActions() > 0);
  }
  void Select(const char* name) { m_currentObjectName = name; }
};

std::string Pair(const char* variable, int action, int image) {
  return std::string("\tI[2]:\t") + variable + "\r\n\t\t[0] = " + std::to_string(action) +
         "\r\n\t\t[1] = " + std::to_string(image) + "\r\n";
}

struct MapWorld {
  MapWorld() {
    names.reserve(kSpots);
    for (int i = 0; i < kSpots; ++i) names.push_back("spot" + std::to_string(i));
    for (int i = 0; i < kSpots; ++i) {
      ZORInteractable record;
      record.m_objectName = names[i].c_str();
      record.m_stateName = names[i].c_str();
      record.m_position = XQVector3(static_cast<float>(i), 0.0f, 0.0f);
      map.AddInteractable(record, false);
    }
    map.Select(names[kSpots - 1].c_str());
  }
  GameLogicWorld world{
      GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n") +
          GameObjectBlock("spot127",
                          Pair("button_map_action", 11, -1) + Pair("button_map_special_1", 12, -1) +
                              Pair("button_map_special_2", 2, 7) + Pair("button_map_examine", 1, -1)),
      {{"hero", ZOR_LOBTYPE_PLAYER}}};
  FillingMap map{&world.Logic()};
  std::vector<std::string> names;
};

// The plain scan: the index of the record whose state name is the current one.
int PlainScan(const std::vector<ZORInteractable>& records, const char* current) {
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    if (records[i].m_stateName == current) return i;
  }
  return -1;
}

void BM_InteractMapStep(benchmark::State& state) {
  MapWorld w;
  w.map.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f);
  BenchCheckEqual(w.map.GetNumActions(), 4, "actions read from the variables");
  BenchCheckEqual(w.map.GetSelected(), kSpots - 1, "the selected hot spot");
  for (auto _ : state) benchmark::DoNotOptimize(w.map.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f));
}
BENCHMARK(BM_InteractMapStep);

void BM_PlainScanOf128Records(benchmark::State& state) {
  MapWorld w;
  std::vector<ZORInteractable> records;
  records.reserve(static_cast<std::size_t>(kSpots));
  for (int i = 0; i < kSpots; ++i) records.push_back(w.map.GetInteractable(i));
  const char* current = w.map.GetCurrentObjectName();
  BenchCheckEqual(PlainScan(records, current), w.map.IndexOfCurrent(), "the current hot spot");
  for (auto _ : state) {
    benchmark::DoNotOptimize(current);
    benchmark::DoNotOptimize(PlainScan(records, current));
  }
}
BENCHMARK(BM_PlainScanOf128Records);

// --- The point map's step -----------------------------------------------------------------------------

// The point map with the last hot spot under the cursor.
class PickedPointMap final : public ZORPointInteractMap {
 public:
  using ZORPointInteractMap::ZORPointInteractMap;
  std::int32_t FindPickedInteractable() const override { return kSpots - 1; }
};

void BM_PointMapStep(benchmark::State& state) {
  MapWorld w;
  PickedPointMap map{&w.world.Logic()};
  for (int i = 0; i < kSpots; ++i) map.AddInteractable(w.map.GetInteractable(i), false);
  map.Activate();
  ZORCursorPick::Instance().SetPickResult(true, XQVector3(1.0f, 0.0f, 2.0f), 0);
  map.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f);
  BenchCheckEqual(map.GetNumActions(), 4, "actions read from the variables");
  BenchCheckEqual(map.GetSelected(), kSpots - 1, "the hot spot under the cursor");
  for (auto _ : state) benchmark::DoNotOptimize(map.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f));
  ZORCursorPick::Instance().ResetForTest();
}
BENCHMARK(BM_PointMapStep);

// --- The linear-menu control ------------------------------------------------------------------------------

void BM_LinearMenuScrollingFrame(benchmark::State& state) {
  Gui::Gui gui;
  ZORControlFactory factory;
  const Gui::ControlDef definition(&gui, "strip", "JOVLinearMenu", 0, 0, 400, 94);
  std::unique_ptr<Gui::JOVLinearMenu> strip(
      static_cast<Gui::JOVLinearMenu*>(factory.Create(&gui, definition)));
  for (int i = 0; i < 32; ++i) {
    Gui::MessageLinear message(Gui::MessageLinear::KIND_ADD, "");
    strip->OnMessage(message);
  }
  strip->Update(0.0f);
  strip->Move(-1);
  strip->Update(1.0f / 60.0f);
  BenchCheckEqual(strip->GetScrollDirection(), 1, "scrolling");
  BenchCheckEqual(strip->GetDrawCount(), 5, "entries drawn while scrolling");
  for (auto _ : state) {
    strip->Move(-1);
    strip->Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(strip->GetFirst());
  }
}
BENCHMARK(BM_LinearMenuScrollingFrame);

// --- The PDA's model ---------------------------------------------------------------------------------

// The model (a root entity and 19 parts) 0.3 before the camera, in an area
// lit by 16 lights; the nearest is the warm one at index 11.
struct PdaModelWorld {
  PdaModelWorld() {
    world.Install(ZORPDA3DModel::kPackagePath, PdaWorld::Package(0.0f, 0.5f, 19));
    model = std::make_unique<ZORPDA3DModel>();
    area = world.Area(QyVector3(-10.0f, -10.0f, -10.0f), QyVector3(10.0f, 10.0f, 10.0f));
    for (int i = 0; i < 16; ++i) {
      const float x = static_cast<float>(i - 8);
      const std::array<float, 3> colour =
          i == 11 ? std::array<float, 3>{2.0f, 1.0f, 0.0f} : std::array<float, 3>{1.0f, 1.0f, 1.0f};
      world.Light(("light" + std::to_string(i)).c_str(), QyVector3(x, 4.0f, 0.3f), colour,
                  i == 11 ? 4.0f : 1.0f, area);
    }
  }
  PdaWorld world;
  std::unique_ptr<ZORPDA3DModel> model;
  QySgAreaNode* area = nullptr;
};

void FadeBelow(QySgNode* node, float alpha) {
  for (QySgNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (QyClassDesc::IsKindOf(child->GetClassDesc(), QySgEntityNode::StaticClassDesc()))
      static_cast<QySgEntityNode*>(child)->SetColourMulA(alpha);
    FadeBelow(child, alpha);
  }
}

// The plain work: the visit, the lookup, one product and the nearest light's
// tint (green component).
float PlainModelUpdate(PdaModelWorld& w, const QyMatrix44& a, const QyMatrix44& b, QyMatrix44& out) {
  FadeBelow(w.model->GetEntity(), 1.0f);
  QyMatrix44::MultiplyInto(a, b, out);
  const QyVector3 position(out.m[3][0], out.m[3][1], 0.3f);
  const QyNodePtr area = QyAreaManager::Find()->FindEnabledAreaAtPoint(position);
  if (!area) return 1.0f;
  QyArray<QySgNode*>& lights = static_cast<QySgNode*>(area.Get())->GetLights();
  const QyDefLightNode* nearest = nullptr;
  float best = 0.0f;
  for (std::uint32_t i = 0; i < lights.GetCount(); ++i) {
    const auto* definition = static_cast<const QyDefLightNode*>(lights[i]->GetDefinition());
    const QyMatrix44& world = lights[i]->GetWorldMatrix();
    const float dx = position.x - world.m[3][0];
    const float dy = position.y - world.m[3][1];
    const float dz = position.z - world.m[3][2];
    const float d = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) - definition->GetRadius(), 0.0f, 1e6f);
    if (!nearest || d < best) {
      nearest = definition;
      best = d;
    }
  }
  const float* c = nearest->GetColour();
  const float largest = std::max({std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2])});
  return 0.4f + 0.6f * c[1] / largest;
}

void BM_PdaModelUpdate(benchmark::State& state) {
  PdaModelWorld w;
  w.model->Update(nullptr, 1.0f, 1.0f / 60.0f);
  QyMatrix44 out;
  BenchCheck(w.model->GetCurrentArea() == w.area, "the model's area");
  BenchCheckEqual(w.model->GetLightColour()[1], PlainModelUpdate(w, QyMatrix44(), QyMatrix44(), out),
                  "the tint");
  for (auto _ : state) {
    w.model->Reset();  // the area is entered anew
    w.model->Update(nullptr, 1.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(w.model->GetLightColour()[1]);
  }
}
BENCHMARK(BM_PdaModelUpdate);

void BM_PlainPdaModelUpdate(benchmark::State& state) {
  PdaModelWorld w;
  QyMatrix44 a;
  QyMatrix44 b;
  QyMatrix44 out;
  for (auto _ : state) benchmark::DoNotOptimize(PlainModelUpdate(w, a, b, out));
}
BENCHMARK(BM_PlainPdaModelUpdate);

}  // namespace

BENCHMARK_MAIN();
