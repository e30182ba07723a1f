#pragma once
// The birds of a set.

#include <string>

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

 private:
  std::string m_flightPathFile;
  float m_time = 0.0f;
};
