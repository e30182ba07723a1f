#pragma once
// The physics manager.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyArray.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QyCollHit;
class QyCollObject_Base;
class QyCollObject_Line;
class QyPhysicsDebugView;
class QySgRigidBodyNode;
struct QyCollQuery;

/// Keeps the rigid bodies (in the order they were added; a removal moves
/// the last body into the freed place, and the list holds no references)
/// and answers collision queries against their shapes: one query shape
/// against the shape of every body whose flags hold the whole mask (a mask
/// of 0 takes every body with a shape), keeping all hits, the first or the
/// nearest. It runs no simulation: its update does nothing.
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. Queries share one static buffer of raw hits and
/// one query line: they must not run at the same time, nor start from a
/// query's callback. Main thread only.
class QyPhysicsManager : public QyManagerBase {
 public:
  /// Records in the static hit buffer; once full, the remaining bodies are
  /// not tested.
  static constexpr std::uint32_t kHitBufferSize = 1024;
  /// Most records one shape test writes.
  static constexpr std::uint32_t kMaxHitsPerTest = 128;

  QyPhysicsManager();
  ~QyPhysicsManager() override;

  /// The physics manager, or null.
  static QyPhysicsManager* Find() { return ms_pInstance; }

  /// Names the manager and lists its classes; 1.
  int Init() override;
  /// Lets go of the nodes the static hit buffer still names, then the
  /// manager shutdown.
  void Shutdown() override;
  /// Nothing: bodies never move by themselves.
  void Update() override {}
  /// A rigid body leaves the bodies first; then the node leaves the list.
  int RemoveSgNode(QySgNode* node) override;
  /// The debug dump, while the manager's debug drawing is on: every body
  /// with a shape draws it in its own space; then, when the debug view gives
  /// a pick ray, the lines of `DescribeRayHit` go to the view.
  void DebugRender() override;

  /// Where the debug dump takes its pick ray and shows its lines (not
  /// owned; null: no pick).
  void SetDebugView(QyPhysicsDebugView* view) { m_pDebugView = view; }
  QyPhysicsDebugView* GetDebugView() const { return m_pDebugView; }
  /// The nearest hit of a ray (every body, 1000 long; the direction is
  /// normalised when longer than 1e-7) described for the debug dump: the
  /// hit shape's definition (or the shape), the body, the node it stands for
  /// and its parent, and its flags; each name without any leading path.
  /// Empty when the ray hits nothing.
  std::vector<std::string> DescribeRayHit(const QyVector3& origin, const QyVector3& direction);

  /// Appends the body (no reference, no check for a second entry).
  void AddRigidBody(QySgRigidBodyNode* body);
  /// The last body takes the removed one's place; an emptied list frees its
  /// storage. A body not listed changes nothing.
  void RemoveRigidBody(QySgRigidBodyNode* body);
  std::uint32_t GetBodyCount() const { return m_aBodies.GetCount(); }
  QySgRigidBodyNode* GetBody(std::uint32_t index) { return m_aBodies[index]; }

  /// A new body at `position` with a sphere of `radius` centred on it (the
  /// mass is kept, never used), appended to the bodies. No reference is
  /// held or returned: whoever places it in a scene keeps it alive.
  QySgRigidBodyNode* CreateSphereBody(const QyVector3& position, float mass, float radius);

  /// Runs the query: `shape` against every selected body, the hits gathered
  /// and chosen by the query's flags (first, nearest or up to its maximum,
  /// in order) into its buffer, each with the query shape as first shape.
  /// 1 when something was hit (the hit count non-zero), else 0. `unused` is
  /// read by nothing.
  int LineQuery(QyCollObject_Base* shape, QyCollQuery* query, std::uint32_t mask, std::uint32_t unused);
  /// `LineQuery` with the shared query line from `origin` along the unit
  /// `direction` for `length` (its box is left as it was).
  int RayQuery(const QyVector3& origin, const QyVector3& direction, float length, QyCollQuery* query,
               std::uint32_t mask, std::uint32_t unused);

  /// The raw hits of the queries (`kHitBufferSize` records and room for one
  /// test beyond), made on first use.
  static QyCollHit* GetHitBuffer();
  /// The line the ray queries fill, made on first use.
  static QyCollObject_Line& GetQueryLine();

  /// The body whose shape is being tested: set by a query before each
  /// body's test and left at the last body tested (null before any). The
  /// sphere and mesh tests move the query shape into its space.
  QySgRigidBodyNode* GetCurrentBody() const { return m_pCurrentBody; }
  void SetCurrentBody(QySgRigidBodyNode* body) { m_pCurrentBody = body; }

  /// The option word. Bit `kOptionPathQuery` makes the queries run while it
  /// is set path queries; the caller sets it around its query and restores
  /// the word right after.
  static constexpr std::uint32_t kOptionPathQuery = 0x2u;
  std::uint32_t GetOptions() const { return m_options; }
  void SetOptions(std::uint32_t options) { m_options = options; }

 private:
  static QyPhysicsManager* ms_pInstance;
  QySgRigidBodyNode* m_pCurrentBody = nullptr;
  QyPhysicsDebugView* m_pDebugView = nullptr;
  QyArray<QySgRigidBodyNode*> m_aBodies{16};
  std::uint32_t m_options = 0;
};
