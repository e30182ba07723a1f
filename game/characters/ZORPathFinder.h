#pragma once
// The game's path finder: the walking paths of the current set.

#include <cstdint>
#include <string>
#include <vector>

class ZORBirdManager;

/// The one path finder of the game. A set change has it load the set's
/// walking path file and its flight path file for the birds; planning walks
/// over those paths comes with the game's movement. Main thread only.
class ZORPathFinder {
 public:
  static ZORPathFinder& Instance();

  /// Loads the walking paths of a set from `fileName`, with `nodeRadius`
  /// (0.15 for the game's walks).
  void LoadWalkPaths(const std::string& fileName, float nodeRadius);
  /// Loads the flight paths of a set from `fileName` for the bird manager.
  void LoadFlightPaths(const std::string& fileName, ZORBirdManager& birds);

  /// The files last asked for, and the radius.
  const std::string& GetWalkPathFile() const { return m_walkPathFile; }
  const std::string& GetFlightPathFile() const { return m_flightPathFile; }
  float GetNodeRadius() const { return m_nodeRadius; }

  // The nodes of the walking paths, each with the scale of the cost of
  // walking through it.
  /// Adds a node of that name and scale (kept at least `kMinCostScale`).
  void AddNode(const std::string& name, float costScale = 1.0f);
  /// Drops every node.
  void ClearNodes() { m_nodes.clear(); }
  std::uint32_t GetNumNodes() const { return static_cast<std::uint32_t>(m_nodes.size()); }
  /// Null and 0 past the nodes.
  const char* GetNodeName(std::uint32_t i) const;
  float GetNodeCostScale(std::uint32_t i) const;
  /// A scale below `kMinCostScale` (or NaN) becomes `kMinCostScale`.
  void SetNodeCostScale(std::uint32_t i, float costScale);
  static constexpr float kMinCostScale = 1e-7f;

 private:
  std::string m_walkPathFile;
  std::string m_flightPathFile;
  float m_nodeRadius = 0.0f;
  struct Node {
    std::string name;
    float costScale;
  };
  std::vector<Node> m_nodes;
};
