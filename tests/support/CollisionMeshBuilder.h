#pragma once
// Builds stored collision meshes ("QCMN" blocks) in tests, fuzz seeds and
// benchmarks, and loads them the way the data-package loader does.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"

class QyCollObject_Mesh;

/// Lays out a collision mesh block: the node base with "FromFile", count 1,
/// tag "QCMN" and instance size 208, the mesh fields, then the channel
/// slots, the channel records and their values, the vertices (16 bytes),
/// the triangles (40 bytes: planes computed from the counter-clockwise
/// winding, own index = place in the array) and the tree (72 bytes), each
/// array named by a fix-up entry, then the name and the fix-up table.
///
/// The tree is built over the triangles' centres by splitting the longest
/// axis at the median, one triangle per leaf, nodes in depth-first order
/// (root 0, left subtree before right); source and working corners are the
/// box of the node's triangles. `Build` records where each array went, so
/// that tests can damage the image.
class CollisionMeshBuilder {
 public:
  /// Adds a vertex; returns its index.
  std::uint32_t Vertex(const QyVector3& p);
  /// Adds a triangle over three vertex indices (counter-clockwise seen from
  /// the side its normal faces); returns its index.
  std::uint32_t Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// Adds a triangle with three new vertices.
  std::uint32_t Triangle(const QyVector3& a, const QyVector3& b, const QyVector3& c);
  /// Adds a data channel with one value per triangle (by own index); values
  /// missing at `Build` are 0.
  CollisionMeshBuilder& Channel(std::uint32_t id, const std::vector<std::uint32_t>& values);
  /// With or without the box tree (with unless set).
  CollisionMeshBuilder& WithTree(bool tree);
  /// The mesh's name (none unless set).
  CollisionMeshBuilder& Name(const std::string& name);
  /// Lays the block out as a navigation mesh: tag "QNRN", instance size 224
  /// and the four reserved words at 208-220.
  CollisionMeshBuilder& NavMesh(const std::array<std::uint32_t, 4>& reserved);

  /// A flat grid in the plane y = 0 from (0, 0, 0) to (cellsX, 0, cellsZ),
  /// two triangles per unit cell facing +y.
  static CollisionMeshBuilder Grid(std::uint32_t cellsX, std::uint32_t cellsZ);

  /// The block.
  std::vector<std::uint8_t> Build();

  /// Where `Build` put the arrays (valid after it).
  std::uint32_t VerticesOffset() const { return m_uiVertices; }
  std::uint32_t TrianglesOffset() const { return m_uiTriangles; }
  std::uint32_t TreeOffset() const { return m_uiTree; }
  std::uint32_t ChannelSlotsOffset() const { return m_uiChannelSlots; }
  std::uint32_t ChannelRecordOffset(std::uint32_t channel) const { return m_aChannelRecords.at(channel); }
  std::uint32_t ChannelValuesOffset(std::uint32_t channel) const { return m_aChannelValues.at(channel); }
  std::uint32_t TreeNodeCount() const { return m_uiTreeCount; }

  /// Little-endian words in an image.
  static void PutU16(std::vector<std::uint8_t>& image, std::size_t offset, std::uint16_t value);
  static void PutU32(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value);
  static void PutF32(std::vector<std::uint8_t>& image, std::size_t offset, float value);
  /// Sets the target of the fix-up entry for `fieldOffset` (the entry must exist).
  static void RetargetFixup(std::vector<std::uint8_t>& image, std::uint32_t fieldOffset,
                            std::uint32_t target);

 private:
  struct Tri {
    std::uint32_t v[3];
  };
  struct Node {
    QyVector3 low, high;
    std::int32_t left = -1, right = -1, triangle = -1;
  };
  // Builds the subtree over `order[begin, end)`; returns its node index.
  std::int32_t BuildNode(std::vector<Node>& nodes, std::vector<std::uint32_t>& order, std::size_t begin,
                         std::size_t end) const;

  std::vector<QyVector3> m_aVertices;
  std::vector<Tri> m_aTriangles;
  std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> m_aChannels;
  bool m_bTree = true;
  std::optional<std::string> m_strName;
  std::optional<std::array<std::uint32_t, 4>> m_aNavMeshWords;

  std::uint32_t m_uiVertices = 0;
  std::uint32_t m_uiTriangles = 0;
  std::uint32_t m_uiTree = 0;
  std::uint32_t m_uiTreeCount = 0;
  std::uint32_t m_uiChannelSlots = 0;
  std::vector<std::uint32_t> m_aChannelRecords;
  std::vector<std::uint32_t> m_aChannelValues;
};

/// Loads a block into a new mesh as the package loader does (block taken
/// with its single stored reference, fix-ups, fields, PostCreate); the
/// handle holds the mesh (released when it goes). Null when the block is
/// refused.
QyNodePtr LoadCollisionMesh(const std::vector<std::uint8_t>& block);
/// As `LoadCollisionMesh`, as a `QyResNavMesh` (a navigation-mesh block).
QyNodePtr LoadNavMesh(const std::vector<std::uint8_t>& block);
/// The mesh a handle from `LoadCollisionMesh` holds.
QyCollObject_Mesh* AsMesh(const QyNodePtr& handle);
