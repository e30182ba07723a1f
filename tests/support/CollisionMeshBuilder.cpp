/*
 * Collects vertices, triangles and channels in plain vectors, then lays them out as one byte image
 * in which fix-up entries join fields to the arrays appended behind them. The plane of each
 * triangle and the box tree are worked out during `Build`, which also stores the array offsets
 * that the getters return, so those mean nothing before it has run. The static helpers edit an
 * image that already exists. The loading functions at the end take such an image through block,
 * fix-ups, fields and PostCreate, in that order, and hand back a null handle when a step fails.
 */
#include "tests/support/CollisionMeshBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/scene/QyResNavMesh.h"
#include "tests/support/StoredBlockWriter.h"

std::uint32_t CollisionMeshBuilder::Vertex(const QyVector3& p) {
  m_aVertices.push_back(p);
  return static_cast<std::uint32_t>(m_aVertices.size() - 1);
}

// The indices are stored unchecked. `Build` gives a triangle with an index out of range a zero
// plane, but `BuildNode` reads the vertices directly, so such a mesh needs `WithTree(false)`.
std::uint32_t CollisionMeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m_aTriangles.push_back({{a, b, c}});
  return static_cast<std::uint32_t>(m_aTriangles.size() - 1);
}

// Corners are not shared with earlier triangles, even at equal positions. `Vertex` appends, so the
// three indices are consecutive: with 4 vertices present the triangle is (4, 5, 6).
std::uint32_t CollisionMeshBuilder::Triangle(const QyVector3& a, const QyVector3& b, const QyVector3& c) {
  const std::uint32_t first = Vertex(a);
  Vertex(b);
  Vertex(c);
  return Triangle(first, first + 1, first + 2);
}

// Ids are not compared, so adding the same id twice stores two channels. The values are matched to
// triangles only in `Build`, so a channel may be added before the triangles.
CollisionMeshBuilder& CollisionMeshBuilder::Channel(std::uint32_t id,
                                                    const std::vector<std::uint32_t>& values) {
  m_aChannels.emplace_back(id, values);
  return *this;
}

CollisionMeshBuilder& CollisionMeshBuilder::WithTree(bool tree) {
  m_bTree = tree;
  return *this;
}

CollisionMeshBuilder& CollisionMeshBuilder::NavMesh(const std::array<std::uint32_t, 4>& reserved) {
  m_aNavMeshWords = reserved;
  return *this;
}

CollisionMeshBuilder& CollisionMeshBuilder::Name(const std::string& name) {
  m_strName = name;
  return *this;
}

CollisionMeshBuilder CollisionMeshBuilder::Grid(std::uint32_t cellsX, std::uint32_t cellsZ) {
  CollisionMeshBuilder builder;
  // x runs fastest, so the vertex at (x, z) has index z * row + x. Both loops include the far
  // edge: 2 x 1 cells give 3 x 2 = 6 vertices and 4 triangles.
  for (std::uint32_t z = 0; z <= cellsZ; ++z)
    for (std::uint32_t x = 0; x <= cellsX; ++x)
      builder.Vertex(QyVector3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
  const std::uint32_t row = cellsX + 1;
  for (std::uint32_t z = 0; z < cellsZ; ++z) {
    for (std::uint32_t x = 0; x < cellsX; ++x) {
      const std::uint32_t a = z * row + x;
      // Counter-clockwise seen from above (+y): a, a + row, a + 1.
      builder.Triangle(a, a + row, a + 1);
      // The other half of the cell, sharing the diagonal from a + 1 to a + row and wound the same
      // way. In a grid 2 cells wide, cell (1, 0) has a = 1 and gives (1, 4, 2) and (2, 4, 5).
      builder.Triangle(a + 1, a + row, a + row + 1);
    }
  }
  return builder;
}

// The range must not be empty, or the recursion would not end; `Build` skips the call when there
// are no triangles. Only `order` is rearranged, never the triangles. Three triangles give five
// nodes: root 0, its left leaf 1, its right child 2, and that child's leaves 3 and 4.
std::int32_t CollisionMeshBuilder::BuildNode(std::vector<Node>& nodes, std::vector<std::uint32_t>& order,
                                             std::size_t begin, std::size_t end) const {
  const auto index = static_cast<std::int32_t>(nodes.size());
  // Claims the slot before the children are built, which puts a parent ahead of its subtrees. The
  // values are gathered in a local node because a reference into the vector would dangle if the
  // recursion made it grow.
  nodes.emplace_back();
  Node node;
  // The box starts inside out, so the first vertex replaces both corners.
  node.low = QyVector3(3e38f, 3e38f, 3e38f);
  node.high = QyVector3(-3e38f, -3e38f, -3e38f);
  for (std::size_t i = begin; i < end; ++i) {
    for (std::uint32_t v : m_aTriangles[order[i]].v) {
      node.low = QyVector3::Min(node.low, m_aVertices[v]);
      node.high = QyVector3::Max(node.high, m_aVertices[v]);
    }
  }
  if (end - begin == 1) {
    node.triangle = static_cast<std::int32_t>(order[begin]);
  } else {
    const QyVector3 size = node.high - node.low;
    // Ties go to x first, then y: a box of size (2, 2, 1) is split along x.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    // The sum of the corners is three times the centre. Only the order matters here, so the
    // division is left out.
    auto centre = [&](std::uint32_t t) {
      const Tri& tri = m_aTriangles[t];
      const QyVector3 sum = m_aVertices[tri.v[0]] + m_aVertices[tri.v[1]] + m_aVertices[tri.v[2]];
      return axis == 0 ? sum.x : (axis == 1 ? sum.y : sum.z);
    };
    // Two or more triangles leave at least one on each side; five split into 2 and 3. The split
    // goes by position and not by coordinate, so triangles with equal centres are still separated.
    const std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(begin),
                     order.begin() + static_cast<std::ptrdiff_t>(middle),
                     order.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](std::uint32_t l, std::uint32_t r) { return centre(l) < centre(r); });
    node.left = BuildNode(nodes, order, begin, middle);
    node.right = BuildNode(nodes, order, middle, end);
  }
  // Written back last, when both child indices are known.
  nodes[static_cast<std::size_t>(index)] = node;
  return index;
}

std::vector<std::uint8_t> CollisionMeshBuilder::Build() {
  StoredBlockWriter block;
  block.U32(8, QyMakeTag("QCMN"));
  block.U32(20, QyCollObject_Mesh::STORED_MESH_SIZE);
  // Writing the last word of the instance makes the block reach the end of the mesh fields, so the
  // arrays are appended after them.
  block.U32(QyCollObject_Mesh::STORED_MESH_SIZE - 4, 0);
  // The candidate array's growth step.
  block.U32(200, 16);
  if (m_aNavMeshWords) {
    block.U32(8, QyMakeTag("QNRN"));
    // Replaces the size written above. The four words follow directly behind the mesh fields, so
    // they have to be written before the first array is appended.
    block.U32(20, 224);
    for (std::uint32_t i = 0; i < 4; ++i)
      block.U32(QyCollObject_Mesh::STORED_MESH_SIZE + 4 * i, (*m_aNavMeshWords)[i]);
  }

  const auto triangleCount = static_cast<std::uint32_t>(m_aTriangles.size());
  const auto channelCount = static_cast<std::uint32_t>(m_aChannels.size());

  // Channels: the slots, then each record (id, and its values' slot at 16),
  // then each value array.
  block.U32(QyCollObject_Mesh::STORED_CHANNEL_COUNT, channelCount);
  block.U32(QyCollObject_Mesh::STORED_CHANNEL_COUNT + 4, channelCount);
  // Emptied so that a second `Build` does not add its offsets behind those of the first.
  m_aChannelRecords.clear();
  m_aChannelValues.clear();
  if (channelCount != 0) {
    m_uiChannelSlots = block.AppendBytes(std::vector<std::uint8_t>(8 * channelCount, 0));
    block.Fixup(QyCollObject_Mesh::STORED_CHANNELS, m_uiChannelSlots);
    for (std::uint32_t i = 0; i < channelCount; ++i) {
      const std::uint32_t record = block.AppendBytes(std::vector<std::uint8_t>(24, 0));
      block.U32(record, m_aChannels[i].first);
      block.Fixup(m_uiChannelSlots + 8 * i, record);
      m_aChannelRecords.push_back(record);
    }
    // A second pass, so that the value arrays come after all the records.
    for (std::uint32_t i = 0; i < channelCount; ++i) {
      std::vector<std::uint8_t> bytes(4 * std::size_t{triangleCount}, 0);
      const std::vector<std::uint32_t>& values = m_aChannels[i].second;
      // Stops at the shorter of the two lengths. With 3 triangles, the values {7, 9} are stored as
      // 7, 9, 0, and a list of five loses its last two.
      for (std::uint32_t k = 0; k < triangleCount && k < values.size(); ++k)
        PutU32(bytes, 4 * std::size_t{k}, values[k]);
      const std::uint32_t at = block.AppendBytes(bytes);
      block.Fixup(m_aChannelRecords[i] + 16, at);
      m_aChannelValues.push_back(at);
    }
  }

  // Vertices.
  std::vector<std::uint8_t> vertices(16 * m_aVertices.size(), 0);
  for (std::size_t i = 0; i < m_aVertices.size(); ++i) {
    PutF32(vertices, 16 * i, m_aVertices[i].x);
    PutF32(vertices, 16 * i + 4, m_aVertices[i].y);
    PutF32(vertices, 16 * i + 8, m_aVertices[i].z);
    PutF32(vertices, 16 * i + 12, 1.0f);
  }
  block.U32(QyCollObject_Mesh::STORED_VERTEX_COUNT, static_cast<std::uint32_t>(m_aVertices.size()));
  block.U32(QyCollObject_Mesh::STORED_VERTEX_COUNT + 4, static_cast<std::uint32_t>(m_aVertices.size()));
  m_uiVertices = block.AppendBytes(vertices);
  // An empty array gets no fix-up entry, so `RetargetFixup` throws for its field. The triangles
  // and the tree follow the same rule.
  if (!m_aVertices.empty()) block.Fixup(QyCollObject_Mesh::STORED_VERTICES, m_uiVertices);

  // Triangles with their planes.
  std::vector<std::uint8_t> triangles(40 * std::size_t{triangleCount}, 0);
  for (std::uint32_t i = 0; i < triangleCount; ++i) {
    const Tri& t = m_aTriangles[i];
    const std::size_t at = 40 * std::size_t{i};
    for (int k = 0; k < 3; ++k) PutU32(triangles, at + 8 + 4 * static_cast<std::size_t>(k), t.v[k]);
    PutU32(triangles, at + 20, i);
    QyVector3 normal(0.0f, 0.0f, 0.0f);
    float offset = 0.0f;
    // An index out of range leaves the plane at zero instead of reading past the vertices.
    if (t.v[0] < m_aVertices.size() && t.v[1] < m_aVertices.size() && t.v[2] < m_aVertices.size()) {
      const QyVector3& a = m_aVertices[t.v[0]];
      normal = QyVector3::Cross(m_aVertices[t.v[1]] - a, m_aVertices[t.v[2]] - a);
      normal.Normalise();
      // Chosen so that Dot(normal, p) + offset is 0 on the plane: a triangle at y = 2 facing +y
      // gets normal (0, 1, 0) and offset -2.
      offset = -QyVector3::Dot(normal, a);
    }
    PutF32(triangles, at + 24, normal.x);
    PutF32(triangles, at + 28, normal.y);
    PutF32(triangles, at + 32, normal.z);
    PutF32(triangles, at + 36, offset);
  }
  block.U32(QyCollObject_Mesh::STORED_TRIANGLE_COUNT, triangleCount);
  block.U32(QyCollObject_Mesh::STORED_TRIANGLE_COUNT + 4, triangleCount);
  m_uiTriangles = block.AppendBytes(triangles);
  if (triangleCount != 0) block.Fixup(QyCollObject_Mesh::STORED_TRIANGLES, m_uiTriangles);

  // The tree.
  std::vector<Node> nodes;
  if (m_bTree && triangleCount != 0) {
    std::vector<std::uint32_t> order(triangleCount);
    for (std::uint32_t i = 0; i < triangleCount; ++i) order[i] = i;
    // A binary tree with n leaves has 2n - 1 nodes, so this is enough to avoid reallocation.
    nodes.reserve(2 * std::size_t{triangleCount});
    BuildNode(nodes, order, 0, triangleCount);
  }
  m_uiTreeCount = static_cast<std::uint32_t>(nodes.size());
  std::vector<std::uint8_t> tree(72 * nodes.size(), 0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    const std::size_t at = 72 * i;
    // Corners 0 and 2 are the low ones, 1 and 3 the high ones. Each takes 16 bytes with its fourth
    // float left at 0, which puts the links at 64.
    for (int corner = 0; corner < 4; ++corner) {
      const QyVector3& p = corner % 2 == 0 ? n.low : n.high;
      PutF32(tree, at + 16 * static_cast<std::size_t>(corner), p.x);
      PutF32(tree, at + 16 * static_cast<std::size_t>(corner) + 4, p.y);
      PutF32(tree, at + 16 * static_cast<std::size_t>(corner) + 8, p.z);
    }
    // A missing child, -1, becomes 0xFFFF. Node indices therefore have to stay below that, which
    // holds up to 32768 triangles (last index 65534).
    PutU16(tree, at + 64, static_cast<std::uint16_t>(n.left));
    PutU16(tree, at + 66, static_cast<std::uint16_t>(n.right));
    PutU32(tree, at + 68, static_cast<std::uint32_t>(n.triangle));
  }
  block.U32(QyCollObject_Mesh::STORED_TREE_COUNT, m_uiTreeCount);
  block.U32(QyCollObject_Mesh::STORED_TREE_COUNT + 4, m_uiTreeCount);
  m_uiTree = block.AppendBytes(tree);
  if (m_uiTreeCount != 0) block.Fixup(QyCollObject_Mesh::STORED_TREE, m_uiTree);

  // Tests whether a name was set, not its length, so an empty name still gets a text and an entry.
  if (m_strName) block.Fixup(QyNodeBase::STORED_NAME, block.AppendText(*m_strName));
  return block.Finish();
}

// The image is never enlarged: `at` throws std::out_of_range when the word does not fit.
void CollisionMeshBuilder::PutU16(std::vector<std::uint8_t>& image, std::size_t offset, std::uint16_t value) {
  image.at(offset) = static_cast<std::uint8_t>(value);
  image.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void CollisionMeshBuilder::PutU32(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) image.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void CollisionMeshBuilder::PutF32(std::vector<std::uint8_t>& image, std::size_t offset, float value) {
  std::uint32_t bits = 0;
  // Copies the bit pattern rather than converting the value, so 1.0f is stored as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(image, offset, bits);
}

// Expects a finished image, as count and table position are read from it. Entries are 12 bytes,
// with the field's offset at 4 and the target at 8; the first match is changed and the rest stay
// as they are.
void CollisionMeshBuilder::RetargetFixup(std::vector<std::uint8_t>& image, std::uint32_t fieldOffset,
                                         std::uint32_t target) {
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(image.at(at)) | (static_cast<std::uint32_t>(image.at(at + 1)) << 8) |
           (static_cast<std::uint32_t>(image.at(at + 2)) << 16) |
           (static_cast<std::uint32_t>(image.at(at + 3)) << 24);
  };
  const std::uint32_t count = word(QyNodeBase::STORED_FIXUP_COUNT);
  const std::uint32_t table = word(QyNodeBase::STORED_FIXUP_OFFSET);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = table + 12 * std::size_t{i};
    if (word(entry + 4) == fieldOffset) {
      PutU32(image, entry + 8, target);
      return;
    }
  }
  throw std::out_of_range("no fix-up entry for the field");
}

namespace {

template <class Mesh>
QyNodePtr LoadMeshAs(const std::vector<std::uint8_t>& block) {
  auto* mesh = new Mesh;
  // No handle owns the mesh yet, so a refused block, or one whose count is not exactly 1, has to
  // be deleted by hand.
  if (!mesh->LoadStoredBlock(block) || mesh->GetRefCount() != 1) {
    delete mesh;
    return QyNodePtr();
  }
  // The block's own reference and the handle's: the mesh ends with the handle.
  QyNodePtr handle(mesh);
  // The fields are read only after the fix-ups have succeeded. A failure here needs no delete,
  // because the handle goes out of scope.
  if (!mesh->FixupPointers() || !mesh->LoadStoredFields()) return QyNodePtr();
  mesh->PostCreate();
  return handle;
}

}  // namespace

QyNodePtr LoadCollisionMesh(const std::vector<std::uint8_t>& block) {
  return LoadMeshAs<QyCollObject_Mesh>(block);
}

QyNodePtr LoadNavMesh(const std::vector<std::uint8_t>& block) {
  return LoadMeshAs<QyResNavMesh>(block);
}

// The cast is not checked at run time, so the handle must be known to hold a mesh.
QyCollObject_Mesh* AsMesh(const QyNodePtr& handle) {
  return static_cast<QyCollObject_Mesh*>(handle.Get());
}
