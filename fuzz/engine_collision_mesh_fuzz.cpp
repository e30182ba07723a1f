// Collision mesh images: the input is a stored "QCMN" block, read and
// checked whole as the package loader reads it (a malformed image leaves a
// mesh with no triangles), then met by lines and spheres across its bounds
// and drawn, so that every tree walk, vertex index and channel value the
// image names is used. Nothing may be read outside what was kept, and no
// walk may need more than the searches' fixed stack.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/CollisionMeshBuilder.h"

namespace {

// A chain of `levels` inner nodes, each with a leaf on its left, written
// over the tree of `builder`'s image: the deepest walk the stack allows
// (63 levels) or one more.
std::vector<std::uint8_t> Chain(std::uint32_t levels) {
  CollisionMeshBuilder builder = CollisionMeshBuilder::Grid(10, 5);
  std::vector<std::uint8_t> image = builder.Build();
  const std::uint32_t tree = builder.TreeOffset();
  std::uint32_t next = 1;
  for (std::uint32_t i = 0, node = 0; i < levels; ++i) {
    const std::uint32_t leaf = next++;
    const std::uint32_t child = next++;
    CollisionMeshBuilder::PutU16(image, tree + 72 * node + 64, static_cast<std::uint16_t>(leaf));
    CollisionMeshBuilder::PutU16(image, tree + 72 * node + 66, static_cast<std::uint16_t>(child));
    CollisionMeshBuilder::PutU32(image, tree + 72 * node + 68, 0xFFFFFFFFu);
    for (std::uint32_t end : {leaf, child}) CollisionMeshBuilder::PutU32(image, tree + 72 * end + 68, 0);
    node = child;
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const QyNodePtr handle = LoadCollisionMesh(std::vector<std::uint8_t>(data, data + size));
  QyCollObject_Mesh* mesh = AsMesh(handle);
  if (!mesh) return 0;
  QyVector3 low(-1.0f, -1.0f, -1.0f), high(1.0f, 1.0f, 1.0f);
  mesh->GetBounds(low, high);
  QyCollHit hits[QyCollObject_Mesh::kMaxHits];
  QyCollQuery query;
  QyCollObject_Mesh::SetCollectorFlags(QY_COLLMESH_BACKFACES);
  // Lines and spheres across the bounds, both ways.
  for (int i = 0; i <= 4; ++i) {
    const float f = static_cast<float>(i) / 4.0f;
    const QyVector3 a(low.x + (high.x - low.x) * f, high.y + 1.0f, low.z + (high.z - low.z) * (1.0f - f));
    const QyVector3 b(high.x - (high.x - low.x) * f, low.y - 1.0f, low.z + (high.z - low.z) * f);
    for (const auto& [start, end] : {std::pair{a, b}, std::pair{b, a}}) {
      QyCollObject_Line line(start, end);
      const int count = line.Collide(mesh, hits, &query);
      if (count < 0 || count > static_cast<int>(QyCollObject_Mesh::kMaxHits)) std::abort();
    }
    QyCollObject_Sphere sphere(0.5f + f, QyVector3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
    const int count = sphere.Collide(mesh, hits, &query);
    if (count < 0 || count > static_cast<int>(QyCollObject_Mesh::kMaxHits)) std::abort();
  }
  QyCollObject_Mesh::SetCollectorFlags(0);
  if (const QyCollDataChannel* surface = mesh->FindEntryById(9001)) {
    if (surface->m_aValues.size() != mesh->GetTriangleCount()) std::abort();
  }
  mesh->DebugRender();
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  CollisionMeshBuilder triangle;
  triangle.Triangle(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 2.0f), QyVector3(2.0f, 0.0f, 0.0f));
  CollisionMeshBuilder channels = CollisionMeshBuilder::Grid(3, 2);
  channels.Channel(9001, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}).Channel(7, {}).Name("Walls/Floor");
  CollisionMeshBuilder damaged = CollisionMeshBuilder::Grid(2, 2);
  std::vector<std::uint8_t> damagedImage = damaged.Build();
  CollisionMeshBuilder::PutU16(damagedImage, damaged.TreeOffset() + 66, 1);  // a node reached twice
  return {
      {"one_triangle", triangle.Build()},
      {"grid_tree", CollisionMeshBuilder::Grid(8, 8).Build()},
      {"grid_no_tree", CollisionMeshBuilder::Grid(4, 3).WithTree(false).Build()},
      {"channels", channels.Build()},
      {"deepest_walk", Chain(63)},
      {"too_deep_walk", Chain(64)},
      {"shared_node", damagedImage},
      {"empty", CollisionMeshBuilder().Build()},
  };
}
