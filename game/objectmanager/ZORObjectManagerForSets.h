#pragma once
// The game's object manager for sets.

#include <memory>
#include <string>

#include "game/characters/ZORRoamPointList.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"

class ZORBirdManager;

/// The game's object manager: the framework's set objects, plus the set's
/// walking and flight paths, box puzzles, roam points and birds. The game
/// application owns it and hands it to its logic. Main thread only.
class ZORObjectManagerForSets : public XQObjectManagerForSets {
 public:
  ZORObjectManagerForSets();
  ~ZORObjectManagerForSets() override;

  /// The framework's update, then the box puzzles, the birds and the
  /// cut-scene loader.
  void Update(float dt, const XQVector3& position) override;
  /// Loads, beside the set data file at `path`, the walking paths
  /// (the file name less its extension, then ".path") and the birds' flight
  /// paths (the file name less its extension, then "_fly.path"), both in the
  /// set's folder; then the framework's set; then the set's box puzzles and
  /// its roam points.
  void LoadSet(const char* setName, const char* path) override;
  /// The framework's set, the box puzzles and the roam points go.
  void DeleteSet() override;

  /// Draws the box puzzles, then the objects of priorities -9,999,999 to 999
  /// and then 1,000 to 9,999,999 (the sectors are drawn elsewhere).
  virtual void RenderObjects(XQRenderer* renderer);

  /// The names `LoadSet` gives the path finder for a set data file.
  static std::string WalkPathFile(const std::string& setPath);
  static std::string FlightPathFile(const std::string& setPath);

  ZORBoxPuzzleManager& GetBoxPuzzleManager() { return m_boxPuzzleManager; }
  ZORRoamPointList& GetRoamPointList() { return m_roamPointList; }
  ZORBirdManager& GetBirdManager() { return *m_birdManager; }

 private:
  ZORBoxPuzzleManager m_boxPuzzleManager;
  ZORRoamPointList m_roamPointList;
  std::unique_ptr<ZORBirdManager> m_birdManager;
};
