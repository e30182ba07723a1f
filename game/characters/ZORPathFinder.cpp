#include "game/characters/ZORPathFinder.h"

#include "game/characters/ZORBirdManager.h"

ZORPathFinder& ZORPathFinder::Instance() {
  static ZORPathFinder pathFinder;
  return pathFinder;
}

void ZORPathFinder::LoadWalkPaths(const std::string& fileName, float nodeRadius) {
  m_walkPathFile = fileName;
  m_nodeRadius = nodeRadius;
}

void ZORPathFinder::LoadFlightPaths(const std::string& fileName, ZORBirdManager& birds) {
  m_flightPathFile = fileName;
  birds.SetFlightPathFile(fileName);
}
