/*
 * Assembles a flat, pickable model as a data package, chunk by chunk. The index that `Add` returns
 * for an entity becomes the parent index of the chunks under it, so a parent has to go in before
 * its children. Drawn quads come from `Corners` through `QuadMesh`, and the same corners, in
 * reverse order, give the collision quad of a part.
 */
#include "tests/support/InteractableModelBuilder.h"

#include <array>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyClassId.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/MaterialHeaderBuilder.h"

namespace {

// Runs clockwise seen from +z, starting at the low corner: centre (0, 0) with half extents 2 and 1
// gives (-2, -1), (-2, 1), (2, 1), (2, -1). A body needs the opposite winding, so its corners are
// taken as 0, 3, 2, 1.
std::array<QyVector3, 4> Corners(float x, float y, float halfWidth, float halfHeight, float z) {
  return {QyVector3(x - halfWidth, y - halfHeight, z), QyVector3(x - halfWidth, y + halfHeight, z),
          QyVector3(x + halfWidth, y + halfHeight, z), QyVector3(x + halfWidth, y - halfHeight, z)};
}

// A quad whose normal is +z, drawn by the package's first definition, its material.
std::vector<std::uint8_t> QuadMesh(const std::array<QyVector3, 4>& corners) {
  return EntityResourceBuilder::Quad(corners, QyVector3(0.0f, 0.0f, 1.0f), 0);
}

}  // namespace

std::vector<std::uint8_t> InteractableModelPackage(const std::string& rootName, float halfWidth,
                                                   float halfHeight,
                                                   const std::vector<InteractableModelPart>& parts) {
  DataPackageBuilder package;
  // Has to be the first chunk added, because `QuadMesh` refers to its material by index 0.
  DataPackageBuilder::Chunk material =
      MaterialChunk((1u << 1) | 1u, QyVector4(0.3f, 0.6f, 0.9f, 1.0f), {}, 0);
  material.name = "Mat|" + rootName;
  package.Add(material);
  DataPackageBuilder::Chunk root = DrawnEntityHeaderChunk(rootName, -1);
  root.resource = QuadMesh(Corners(0.0f, 0.0f, halfWidth, halfHeight, 0.0f));
  const auto rootIndex = static_cast<std::int32_t>(package.Add(root));
  for (const InteractableModelPart& part : parts) {
    // A little in front of the model, so that the part draws over it.
    const std::array<QyVector3, 4> square = Corners(part.x, part.y, part.halfSize, part.halfSize, 0.01f);
    DataPackageBuilder::Chunk entity = DrawnEntityHeaderChunk(part.name, rootIndex);
    entity.resource = QuadMesh(square);
    const auto partIndex = static_cast<std::int32_t>(package.Add(entity));
    if (!part.body) continue;
    // Facing +z, where the screens' camera stands.
    package.Add(PickableQuadBody(part.name, partIndex, square[0], square[3], square[2], square[1]));
  }
  return package.Build();
}

DataPackageBuilder::Chunk PickableQuadBody(const std::string& name, std::int32_t entityIndex,
                                           const QyVector3& a, const QyVector3& b, const QyVector3& c,
                                           const QyVector3& d) {
  DataPackageBuilder::Chunk body = DataPackageBuilder::Header(QyMakeTag("QCDH"), name + "/Body", entityIndex);
  body.instanceSize = 96;
  // The group goes into the first four of these eight bytes; the other four stay zero.
  body.fields.assign(8, 0);
  PutU32(body.fields, 0, 0xF0000u);
  CollisionMeshBuilder mesh;
  // Both triangles share the diagonal a-c and keep the winding of the quad, so they face the same
  // way.
  mesh.Triangle(a, b, c);
  mesh.Triangle(a, c, d);
  body.resource = mesh.Build();
  return body;
}
