#pragma once
// The game's path finder: the walking paths of the current set.

#include <string>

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

 private:
  std::string m_walkPathFile;
  std::string m_flightPathFile;
  float m_nodeRadius = 0.0f;
};
