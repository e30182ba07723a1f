#pragma once
// The game's path finder: the walking and flight paths of the current set.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiArray.h"
#include "xq/astar/ASConnections.h"
#include "xq/astar/ASCost.h"
#include "xq/astar/ASPathBuilder.h"
#include "xq/astar/ASSearch.h"
#include "xq/maths/XQVector3.h"

class QyByteReader;
class QyCollHit;
class XQRandom;
class ZORAStarMarker;
class ZORBirdManager;
class ZORPath;

/// The one path finder of the game. A set change has it load the set's
/// walking path file and its flight path file for the birds; characters ask
/// it for walking paths between two places and birds for flight paths. It
/// gives the A* search its costs and builds the found path: pulled through
/// the nodes passed and its corners rounded. Main thread only.
class ZORPathFinder : public AStar::Cost, public AStar::PathBuilder {
 public:
  /// Path flags of `FindPath`.
  enum : std::uint32_t {
    /// Edge costs are plain distances.
    kIgnoreCosts = 0x1,
    /// Handed to the path building, which smooths every path anyway.
    kSmooth = 0x2,
    /// Each node point is moved at random within its node.
    kRandomOffsets = 0x4,
    /// Hits that `IsHitPassable` accepts do not block a line to a node.
    kPassableHits = 0x8,
  };

  /// One candidate of the nearest-node search.
  struct DistIndex {
    std::int32_t m_index = -1;
    float m_distance = 0.0f;
  };

  /// The walking paths' height offset: their nodes stand this much higher.
  static constexpr float kWalkHeightOffset = 0.15f;
  /// The least cost scale a node keeps.
  static constexpr float kMinCostScale = 1e-7f;
  /// The cost scales of `SetNodeEnabled`.
  static constexpr float kEnabledCostScale = 1.0f;
  static constexpr float kDisabledCostScale = 200.0f;
  /// The interesting position added when the flight paths give none.
  static constexpr float kDefaultInnerRadius = 900.0f;
  static constexpr float kDefaultOuterRadius = 1000.0f;

  static ZORPathFinder& Instance();

  ZORPathFinder();
  ~ZORPathFinder() override;
  ZORPathFinder(const ZORPathFinder&) = delete;
  ZORPathFinder& operator=(const ZORPathFinder&) = delete;

  /// Loads the walking paths of a set from `fileName`, every node raised by
  /// `heightOffset`. A file that cannot be opened or is refused leaves no
  /// node.
  void LoadWalkPaths(const std::string& fileName, float heightOffset = kWalkHeightOffset);
  /// Loads the flight paths of a set from `fileName`, handing the
  /// interesting positions of its trailing block to `birds` (one default
  /// position when the file gives none).
  void LoadFlightPaths(const std::string& fileName, ZORBirdManager& birds);
  /// The same from a file image in memory.
  void LoadWalkPathsFromMemory(const std::uint8_t* data, std::size_t size, float heightOffset);
  void LoadFlightPathsFromMemory(const std::uint8_t* data, std::size_t size, ZORBirdManager& birds);

  /// The files last asked for, and the walking paths' height offset.
  const std::string& GetWalkPathFile() const { return m_walkPathFile; }
  const std::string& GetFlightPathFile() const { return m_flightPathFile; }
  float GetNodeRadius() const { return m_heightOffset; }

  /// Fills `path` with a walk from `from` to `to` over the walking graph;
  /// it always holds at least `from` and `to` afterwards.
  void FindPath(const XQVector3& from, const XQVector3& to, ZORPath& path, std::uint32_t flags);
  /// Fills `path` with the node points of a flight from the node nearest
  /// `from` to the node nearest `to`, each moved at random within its node.
  void FindFlyPath(const XQVector3& from, const XQVector3& to, ZORPath& path);

  /// The `n` nodes of `graph` nearest `position`, nearest first.
  void FindNearestNodesIn(const XQVector3& position, Gui::GuiArray<DistIndex>& out,
                          const AStar::Connections& graph, std::int32_t n) const;
  /// The graphs' connection lists.
  const AStar::Connections& GetWalkGraph() const { return m_walkGraph; }
  const AStar::Connections& GetFlyGraph() const { return m_flyGraph; }
  /// The same over the walking graph.
  void FindNearestNodes(const XQVector3& position, Gui::GuiArray<DistIndex>& out, std::int32_t n) const;
  /// The start or goal node for `position` among its `n` nearest nodes of
  /// `graph`, preferring one the set's collision does not hide; -1 for an
  /// empty graph.
  std::int32_t FindNearestNode(const XQVector3& position, const AStar::Connections& graph, std::int32_t n,
                               std::uint32_t flags) const;
  /// Whether a collision hit may be walked through when reaching a node.
  bool IsHitPassable(const QyCollHit& hit) const;

  /// Rebuilds `path` from `points` with rounded corners: around every inner
  /// point `samples` points on each side, `step` of the adjoining segment
  /// apart.
  void SmoothPathCorners(ZORPath& path, const std::vector<XQVector3>& points, std::int32_t samples,
                         float step) const;

  // The walking graph's nodes.
  std::uint32_t GetNumNodes() const;
  /// Fatal "nodeIdx < this->GetNumNodes()" past the nodes (null, 0 then).
  ZORAStarMarker* GetNode(std::uint32_t nodeIdx) const;
  const char* GetNodeName(std::uint32_t nodeIdx) const;
  /// The node's scale, or its file cost when the scale is exactly 1.
  float GetNodeCostScale(std::uint32_t nodeIdx) const;
  /// A scale below `kMinCostScale` (or NaN) becomes `kMinCostScale`; an
  /// infinite one is ignored.
  void SetNodeCostScale(std::uint32_t nodeIdx, float costScale);
  /// Every node of that name (case ignored) gets the scale 1 when enabled,
  /// 200 when not.
  void SetNodeEnabled(bool enabled, const char* name);
  /// Drops every walking node.
  void ClearNodes();

  /// Where node offsets are drawn from (not owned; null: the finder's own).
  void SetRandomGenerator(XQRandom* random) { m_random = random; }

  // AStar::Cost and AStar::PathBuilder.
  float GetEstimate(std::int32_t fromId, std::int32_t toId) override;
  float GetCost(std::int32_t fromId, std::int32_t toId) override;
  void AddNode(std::int32_t id) override;

 private:
  void ReadPathFile(const std::string& fileName, AStar::Connections& graph, float heightOffset,
                    ZORBirdManager* birds);
  void ParsePathFile(const std::uint8_t* data, std::size_t size, AStar::Connections& graph,
                     float heightOffset, ZORBirdManager* birds);
  void ReadInterestingPositions(const QyByteReader& data, std::size_t& index);
  void BuildPath(ZORPath& path);
  ZORAStarMarker* MarkerOf(const AStar::Connections& graph, std::int32_t id) const;
  bool LineIsClear(const XQVector3& from, const XQVector3& to, std::uint32_t flags, bool anyHitBlocks) const;
  std::int32_t RandomInteger(std::int32_t low, std::int32_t high);

  std::string m_walkPathFile;
  std::string m_flightPathFile;
  float m_heightOffset = kWalkHeightOffset;
  AStar::Connections m_walkGraph;
  AStar::Connections m_flyGraph;
  std::unique_ptr<AStar::Search> m_walkSearch;
  std::unique_ptr<AStar::Search> m_flySearch;
  std::unique_ptr<XQRandom> m_ownRandom;
  XQRandom* m_random = nullptr;

  // Only during one search.
  std::uint32_t m_flags = 0;
  ZORPath* m_pPath = nullptr;
  AStar::Connections* m_pCurrConnList = nullptr;
  // The candidates of the start and goal choice, kept between queries.
  mutable Gui::GuiArray<DistIndex> m_candidates;
  // Only while the flight file loads.
  ZORBirdManager* m_pCurrBirdManager = nullptr;
};
