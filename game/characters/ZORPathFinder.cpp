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

void ZORPathFinder::AddNode(const std::string& name, float costScale) {
  m_nodes.push_back(Node{name, kMinCostScale});
  SetNodeCostScale(static_cast<std::uint32_t>(m_nodes.size() - 1), costScale);
}

const char* ZORPathFinder::GetNodeName(std::uint32_t i) const {
  return i < m_nodes.size() ? m_nodes[i].name.c_str() : nullptr;
}

float ZORPathFinder::GetNodeCostScale(std::uint32_t i) const {
  return i < m_nodes.size() ? m_nodes[i].costScale : 0.0f;
}

void ZORPathFinder::SetNodeCostScale(std::uint32_t i, float costScale) {
  if (i >= m_nodes.size()) return;
  // Written this way round so that NaN takes the minimum too.
  m_nodes[i].costScale = costScale >= kMinCostScale ? costScale : kMinCostScale;
}
