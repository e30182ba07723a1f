#include "tests/support/InteractableModelBuilder.h"

#include <algorithm>
#include <array>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyDefEntityHeader.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/MaterialHeaderBuilder.h"

namespace {

template <typename T>
void Append(std::vector<std::uint8_t>& bytes, T value) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

std::array<QyVector3, 4> Corners(float x, float y, float halfWidth, float halfHeight, float z) {
  return {QyVector3(x - halfWidth, y - halfHeight, z), QyVector3(x - halfWidth, y + halfHeight, z),
          QyVector3(x + halfWidth, y + halfHeight, z), QyVector3(x + halfWidth, y - halfHeight, z)};
}

// A quad seen from both sides, drawn by material 0 of the package.
std::vector<std::uint8_t> QuadMesh(const std::array<QyVector3, 4>& corners) {
  std::vector<std::uint8_t> positions, normals, colours, uvs, indices;
  QyVector3 low = corners[0];
  QyVector3 high = corners[0];
  for (const QyVector3& c : corners) {
    for (const float v : {c.x, c.y, c.z, 1.0f}) Append(positions, v);
    for (const float v : {0.0f, 0.0f, 1.0f, 0.0f}) Append(normals, v);
    Append(colours, 0xFF808080u);
    for (const float v : {0.0f, 0.0f}) Append(uvs, v);
    low = QyVector3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
    high = QyVector3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
  }
  for (const std::uint16_t i : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) Append(indices, i);
  EntityResourceBuilder mesh;
  mesh.Counts(4, 12).Streams(0, 1).Streams(1, 1).Streams(2, 1).Streams(3, 1).Streams(4, 1);
  mesh.StreamData(0, positions).StreamData(1, normals).StreamData(2, colours).StreamData(3, uvs);
  mesh.StreamData(4, indices).Bounds(low, high);
  EntityNodeSpec node;
  node.boxMin = low;
  node.boxMax = high;
  node.groups = {{EntityRunSpec{3, 0, 0, 4, 0, 4, 0}}};
  mesh.Node(node);
  return mesh.Build();
}

DataPackageBuilder::Chunk DrawnEntity(const std::string& name, std::int32_t parent) {
  DataPackageBuilder::Chunk chunk = EntityHeaderChunk(name, parent);
  PutU32(chunk.fields, QyDefEntityHeader::STORED_INSTANCE_FLAGS - 88,
         QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER | QY_BASEFLAG_ACTIVEUPDATE | QY_BASEFLAG_SHOWN);
  return chunk;
}

}  // namespace

std::vector<std::uint8_t> InteractableModelPackage(const std::string& rootName, float halfWidth,
                                                   float halfHeight,
                                                   const std::vector<InteractableModelPart>& parts) {
  DataPackageBuilder package;
  DataPackageBuilder::Chunk material =
      MaterialChunk((1u << 1) | 1u, QyVector4(0.3f, 0.6f, 0.9f, 1.0f), {}, 0);
  material.name = "Mat|" + rootName;
  package.Add(material);
  DataPackageBuilder::Chunk root = DrawnEntity(rootName, -1);
  root.resource = QuadMesh(Corners(0.0f, 0.0f, halfWidth, halfHeight, 0.0f));
  const auto rootIndex = static_cast<std::int32_t>(package.Add(root));
  for (const InteractableModelPart& part : parts) {
    // A little in front of the model, so that the part draws over it.
    const std::array<QyVector3, 4> square = Corners(part.x, part.y, part.halfSize, part.halfSize, 0.01f);
    DataPackageBuilder::Chunk entity = DrawnEntity(part.name, rootIndex);
    entity.resource = QuadMesh(square);
    const auto partIndex = static_cast<std::int32_t>(package.Add(entity));
    if (!part.body) continue;
    DataPackageBuilder::Chunk body =
        DataPackageBuilder::Header(QyMakeTag("QCDH"), part.name + "/Body", partIndex);
    body.instanceSize = 96;
    body.fields.assign(8, 0);
    PutU32(body.fields, 0, 0xF0000u);
    // Facing +z, where the screens' camera stands.
    CollisionMeshBuilder mesh;
    mesh.Triangle(square[0], square[2], square[1]);
    mesh.Triangle(square[0], square[3], square[2]);
    body.resource = mesh.Build();
    package.Add(body);
  }
  return package.Build();
}
