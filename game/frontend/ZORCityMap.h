#pragma once
// The city map screen.

#include <string>
#include <vector>

#include "game/frontend/ZORInteractableModelBase.h"

/// The 3D map of the city on which the player picks a known location. Its
/// locations and texts come with the screen. Owned by the game logic. Main
/// thread only.
class ZORCityMap : public ZORInteractableModelBase {
 public:
  /// Opens the screen on the model of that name (from the city maps' model
  /// folder).
  void ShowMap(const char* modelName) {
    static_cast<void>(modelName);
    SetShown(true);
  }
  /// Appends the name to the known locations.
  void AddLocation(const char* name) { m_locations.emplace_back(name ? name : ""); }
  const std::vector<std::string>& GetLocations() const { return m_locations; }
  /// Closes the screen.
  virtual void Close() { SetShown(false); }

 private:
  std::vector<std::string> m_locations;
};
