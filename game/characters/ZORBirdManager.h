#pragma once
// The birds of a set.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/maths/XQVector3.h"

/// The birds that fly over a set along its flight paths; owned by the game's
/// object manager and updated with its objects. The flocks themselves come
/// with the game's characters.
class ZORBirdManager {
 public:
  /// The flight path file the birds follow.
  void SetFlightPathFile(const std::string& fileName) { m_flightPathFile = fileName; }
  const std::string& GetFlightPathFile() const { return m_flightPathFile; }
  /// One logic sub-step.
  void Update(float dt) { m_time += dt; }
  /// The time updated so far.
  float GetUpdatedTime() const { return m_time; }

  // Interesting positions: the places the birds may fly to, each with its
  // 32-bit identifier and whether the birds may choose it.
  /// Adds an enabled position with that identifier.
  void AddInterestingPosition(std::uint32_t identifier) { m_interesting.push_back({identifier, true}); }
  /// Adds an enabled position with its centre and inner and outer radius.
  void AddInterestingPosition(std::uint32_t identifier, const XQVector3& centre, float inner, float outer) {
    m_interesting.push_back({identifier, true, centre, inner, outer});
  }
  /// Centre and radii of position i (zeros past the end).
  XQVector3 GetInterestingPositionCentre(std::uint32_t i) const {
    return i < m_interesting.size() ? m_interesting[i].centre : XQVector3(0.0f, 0.0f, 0.0f);
  }
  float GetInterestingPositionInnerRadius(std::uint32_t i) const {
    return i < m_interesting.size() ? m_interesting[i].inner : 0.0f;
  }
  float GetInterestingPositionOuterRadius(std::uint32_t i) const {
    return i < m_interesting.size() ? m_interesting[i].outer : 0.0f;
  }
  std::uint32_t GetNumInterestingPositions() const {
    return static_cast<std::uint32_t>(m_interesting.size());
  }
  /// Identifier and flag of position i (0 and false past the end).
  std::uint32_t GetInterestingPositionId(std::uint32_t i) const;
  bool IsInterestingPositionEnabled(std::uint32_t i) const;
  void DisableAllInterestingPositions();
  /// Drops every position (a new set's flight paths bring their own).
  void ClearInterestingPositions() { m_interesting.clear(); }
  /// Sets the flag of every position with that identifier. Disabling is
  /// refused (false) when it would leave no position enabled.
  bool SetInterestingPositionEnabled(bool enabled, std::uint32_t identifier);

 private:
  std::string m_flightPathFile;
  float m_time = 0.0f;
  struct InterestingPosition {
    std::uint32_t identifier;
    bool enabled;
    XQVector3 centre{0.0f, 0.0f, 0.0f};
    float inner = 0.0f;
    float outer = 0.0f;
  };
  std::vector<InterestingPosition> m_interesting;
};
