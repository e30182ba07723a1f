#include "game/characters/ZORBirdManager.h"

std::uint32_t ZORBirdManager::GetInterestingPositionId(std::uint32_t i) const {
  return i < m_interesting.size() ? m_interesting[i].identifier : 0;
}

bool ZORBirdManager::IsInterestingPositionEnabled(std::uint32_t i) const {
  return i < m_interesting.size() && m_interesting[i].enabled;
}

void ZORBirdManager::DisableAllInterestingPositions() {
  for (InterestingPosition& position : m_interesting) position.enabled = false;
}

bool ZORBirdManager::SetInterestingPositionEnabled(bool enabled, std::uint32_t identifier) {
  if (!enabled) {
    bool otherEnabled = false;
    for (const InterestingPosition& position : m_interesting) {
      otherEnabled = otherEnabled || (position.enabled && position.identifier != identifier);
    }
    if (!otherEnabled) return false;
  }
  for (InterestingPosition& position : m_interesting) {
    if (position.identifier == identifier) position.enabled = enabled;
  }
  return true;
}
