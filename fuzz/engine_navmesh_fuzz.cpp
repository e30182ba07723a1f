// Navigation mesh images: the input is a stored "QNRN" block (a collision
// mesh image with four reserved words at 208-220), read as the package
// loader reads it; a block too short for the words is refused, a malformed
// mesh keeps no triangles. A kept mesh is met by a line across its bounds,
// so that whatever it kept is walked. Nothing may be read outside the block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/scene/QyResNavMesh.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/CollisionMeshBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const QyNodePtr handle = LoadNavMesh(std::vector<std::uint8_t>(data, data + size));
  auto* mesh = dynamic_cast<QyResNavMesh*>(handle.Get());
  if (!mesh) return 0;
  if (mesh->GetReservedWord(QyResNavMesh::RESERVED_WORDS) != 0) std::abort();
  QyVector3 low(-1.0f, -1.0f, -1.0f), high(1.0f, 1.0f, 1.0f);
  mesh->GetBounds(low, high);
  QyCollHit hits[QyCollObject_Mesh::kMaxHits];
  QyCollQuery query;
  QyCollObject_Line line(QyVector3(low.x, high.y + 1.0f, low.z), QyVector3(high.x, low.y - 1.0f, high.z));
  const int count = line.Collide(mesh, hits, &query);
  if (count < 0 || count > static_cast<int>(QyCollObject_Mesh::kMaxHits)) std::abort();
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  CollisionMeshBuilder damaged = CollisionMeshBuilder::Grid(2, 2);
  damaged.NavMesh({0, 0, 0, 0});
  std::vector<std::uint8_t> damagedImage = damaged.Build();
  CollisionMeshBuilder::PutU16(damagedImage, damaged.TreeOffset() + 66, 1);  // a node reached twice
  return {
      {"grid", CollisionMeshBuilder::Grid(6, 4).NavMesh({1, 2, 3, 4}).Build()},
      {"grid_no_tree", CollisionMeshBuilder::Grid(3, 3).WithTree(false).NavMesh({0, 0, 0, 0}).Build()},
      {"shared_node", damagedImage},
      {"plain_collision_mesh", CollisionMeshBuilder::Grid(1, 1).Build()},
      {"empty", CollisionMeshBuilder().NavMesh({0, 0, 0, 0}).Build()},
  };
}
