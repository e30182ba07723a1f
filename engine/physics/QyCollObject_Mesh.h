#pragma once
// A collision mesh: triangles with their planes, a box tree over them and
// per-triangle data channels, read from a data package.

#include <cstdint>
#include <vector>

#include "engine/common/QyBounds.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Base.h"

class QyCollObject_Mesh;

/// One triangle of a collision mesh. Its vertices wind counter-clockwise
/// seen from the side its normal points to; N.p + d = 0 on its plane.
struct QyCollTriangle {
  /// The mesh the triangle belongs to.
  QyCollObject_Mesh* m_pMesh = nullptr;
  /// Indices into the mesh's vertices.
  std::uint32_t m_auiVertices[3] = {0, 0, 0};
  /// The triangle's own index: where the data channels keep its values.
  std::uint32_t m_uiIndex = 0;
  QyVector3 m_vNormal;
  float m_fPlaneOffset = 0.0f;
};

/// One node of a mesh's box tree. The searches read the box's world pair
/// (the stored working corners); the local pair holds the stored source
/// corners, of which the root's are the mesh's bounds.
struct QyCollTreeNode {
  /// The value of a child index that names no node.
  static constexpr std::uint16_t kNoChild = 0xFFFF;

  QyBounds m_Box;
  std::uint16_t m_usLeft = kNoChild;
  std::uint16_t m_usRight = kNoChild;
  /// A leaf's triangle; -1 for an inner node.
  std::int32_t m_iTriangle = -1;
};

/// A per-triangle data channel: one 32-bit value per triangle, indexed by
/// the triangle's own index. Channel 9001 holds the game's surface flags.
struct QyCollDataChannel {
  std::uint32_t m_uiId = 0;
  std::vector<std::uint32_t> m_aValues;
};

/// Bits of the contact collector's flags (`QyCollObject_Mesh::GetCollectorFlags`).
enum : std::uint32_t {
  /// Line tests also meet triangles whose back faces the line.
  QY_COLLMESH_BACKFACES = 0x2,
};

/// The triangle-mesh shape of the collision interface, the resource of a
/// collision definition. It answers a line test and a sphere test: a walk
/// of the box tree (at most 64 pending nodes, checked when the mesh is read)
/// picks candidate triangles, each is tested, and the contacts come out as
/// vertex, then edge, then face contacts, at most 128 per test. Tests run
/// in the space of the owner body's world matrix (through the physics
/// manager's current body) and turn contacts into world space with the
/// world matrix of the body's attached node.
///
/// The stored image is checked whole when it is read; a malformed one is
/// logged by name and leaves a mesh with no triangles. The geometry never
/// changes after that.
///
/// Main thread only: every mesh shares one contact collector and one local
/// query line, so tests must not run at the same time nor start from a
/// callback.
class QyCollObject_Mesh : public QyCollObject_Base {
 public:
  /// Offsets of the stored form (pointer slots take 8 bytes).
  enum StoredOffset : std::uint32_t {
    STORED_CHANNEL_COUNT = 104,
    STORED_CHANNELS = 112,
    STORED_POSITION = 120,
    STORED_VERTEX_COUNT = 136,
    STORED_VERTICES = 144,
    STORED_TRIANGLE_COUNT = 152,
    STORED_TRIANGLES = 160,
    STORED_TREE_COUNT = 168,
    STORED_TREE = 176,
    STORED_MESH_SIZE = 208,
  };
  /// Sizes of the stored records.
  static constexpr std::uint32_t kStoredVertexSize = 16;
  static constexpr std::uint32_t kStoredTriangleSize = 40;
  static constexpr std::uint32_t kStoredTreeNodeSize = 72;
  /// A channel record: the id, and at 16 the slot of its values.
  static constexpr std::uint32_t kStoredChannelValues = 16;
  /// The most nodes a tree walk keeps pending.
  static constexpr std::uint32_t kTreeStackSize = 64;
  /// The most records one test writes.
  static constexpr std::uint32_t kMaxHits = 128;
  /// The triangles debug drawing puts in one batch.
  static constexpr std::uint32_t kDrawBatchTriangles = 1000;

  /// An object with the identity of its class's descriptor and no triangles.
  QyCollObject_Mesh();
  ~QyCollObject_Mesh() override;

  QY_DECLARE_CLASS(QyCollObject_Mesh);

  /// Reads and checks the vertices, triangles, tree and data channels of the
  /// stored block. A block too short for a mesh is refused (false); any
  /// other fault is logged with the mesh's name and leaves the mesh empty
  /// (true).
  bool LoadStoredFields() override;
  /// Every triangle names this mesh; 1.
  int PostCreate() override;
  /// Frees the candidate list, then the node's release.
  void OnRelease() override;
  /// Draws the triangles twice for debugging (see the source).
  void DebugRender() override;

  /// `other`'s `CollideWithMesh` with this mesh.
  int Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) override;
  /// Meshes never meet meshes: 0.
  int CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) override;
  /// The sphere's contacts with the triangles: vertex, edge and face
  /// contacts, each record's first point on the mesh, its second the
  /// sphere's deepest point along the contact. At most 128 records.
  int CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) override;
  /// Never reached: 0.
  int CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits, QyCollQuery* query) override;
  /// Where the line meets the triangles' front faces (and back faces while
  /// the collector's back-face switch is set), ends included; both points
  /// the contact. At most 128 records.
  int CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* query) override;
  /// 0: a mesh has no inside.
  int PushPointOut(QyVector3& point, float unused) override;
  /// Kept; nothing reads it.
  void SetPosition(const QyVector3& position, const QyMatrix44& orientation) override;
  /// The root node's stored source corners; left unchanged without a tree.
  void GetBounds(QyVector3& min, QyVector3& max) const override;
  /// The identity.
  void GetInertiaTensor(QyMatrix44& out) const override;

  /// The first data channel with that id, or null.
  const QyCollDataChannel* FindEntryById(std::uint32_t id) const;

  std::uint32_t GetVertexCount() const { return static_cast<std::uint32_t>(m_aVertices.size()); }
  std::uint32_t GetTriangleCount() const { return static_cast<std::uint32_t>(m_aTriangles.size()); }
  std::uint32_t GetTreeNodeCount() const { return static_cast<std::uint32_t>(m_aTree.size()); }
  std::uint32_t GetChannelCount() const { return static_cast<std::uint32_t>(m_aChannels.size()); }
  const QyVector4& GetVertex(std::uint32_t index) const { return m_aVertices[index]; }
  const QyCollTriangle& GetTriangle(std::uint32_t index) const { return m_aTriangles[index]; }
  const QyCollDataChannel& GetChannel(std::uint32_t index) const { return m_aChannels[index]; }
  const QyVector3& GetPosition() const { return m_vPosition; }

  /// The candidates of the last test, in the order they were tested.
  const std::vector<const QyCollTriangle*>& GetCandidates() const { return m_aCandidates; }

  /// The contact collector's flags (`QY_COLLMESH_BACKFACES`), shared by all
  /// meshes; clear at start, changed only by their owners.
  static std::uint32_t GetCollectorFlags();
  static void SetCollectorFlags(std::uint32_t flags);
  /// Frees the storage of the collector's lists (the physics manager's
  /// shutdown does).
  static void FreeCollector();

 private:
  // Drops the geometry.
  void Clear();
  // Reads the stored arrays; the reason of the first fault, or null.
  const char* ReadStored();
  // The candidate searches; true when some triangle is a candidate.
  bool FindCandidatesByLine(const QyCollObject_Line& line);
  bool FindCandidatesBySphere(const QyVector3& centre, float radius);
  // The triangle tests; true for a contact.
  bool TestLine(const QyCollTriangle& triangle, const QyCollObject_Line& local, QyCollObject_Line* line,
                QyCollQuery* query);
  bool TestSphere(const QyCollTriangle& triangle, const QyVector3& centre, float radius,
                  QyCollObject_Sphere* sphere, QyCollQuery* query);
  // Fills the record of a sphere contact and calls the callback.
  void FinishSphereContact(QyCollHit& hit, const QyCollTriangle& triangle, QyCollObject_Sphere* sphere,
                           QyCollQuery* query);
  // Copies the collected contacts into `hits`; their number.
  int Collect(QyCollHit* hits, QyCollObject_Base* queryShape);
  // One debug-drawing pass (0 or 1) of the triangles in `colour`.
  void DrawTriangles(int pass, std::uint32_t colour);

  QyVector3 m_vPosition;
  std::vector<QyCollDataChannel> m_aChannels;
  std::vector<QyVector4> m_aVertices;
  std::vector<QyCollTriangle> m_aTriangles;
  std::vector<QyCollTreeNode> m_aTree;
  std::vector<const QyCollTriangle*> m_aCandidates;
};
