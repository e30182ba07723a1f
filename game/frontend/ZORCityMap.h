#pragma once
// The city map screen.

#include <string>
#include <vector>

#include "game/frontend/ZORInteractableModelBase.h"

/// The 3D map of the city: only the locations the story has made known
/// (added by the scripts) can be picked; hovering one shows its localized
/// name ("cm_" + its part name), clicking selects it, which the scripts
/// read to send the player there. The known locations survive showing and
/// closing; a new game makes a new map. Owned by the game logic. Main
/// thread only.
class ZORCityMap : public ZORInteractableModelBase {
 public:
  static constexpr const char* kScreenName = "CityMap";
  static constexpr const char* kFolder = "Data/Global/Graphics/Objects/CityMaps/";
  static constexpr float kFramingMargin = 0.75f;

  /// The screen of `logic` with its layers "CITYMAP_Layer" and
  /// "CITYMAP_text" in `gui` (asserted "m_pUILayer" and "m_pTextLayer";
  /// both hidden at once) and its text value "Text" of the owner "CM".
  explicit ZORCityMap(ZORLogic* logic = nullptr, Gui::Gui* gui = nullptr);
  ~ZORCityMap() override;

  /// Shows the map `modelName` and puts the player in the city-map mode.
  void ShowMap(const char* modelName);
  /// Makes a location known (a name added twice is listed twice).
  void AddLocation(const char* name);
  const std::vector<std::string>& GetLocations() const { return m_locations; }

  /// The location key of an entity name (null: "NoName"): the text before
  /// the first ':' of what follows the entity prefix, when that ':' is its
  /// second character or later; else the whole name, prefix included.
  static std::string LocationKey(const char* entityName);
  /// Whether a key is a known location (exactly).
  bool IsKnownLocation(const std::string& key) const;

  /// Each direct child entity of the root is enabled and pickable when its
  /// key is a known location, else disabled.
  void ApplyPickFlags(QySgNode* entityRoot) override;
  /// The text of "cm_" followed by the part's name.
  void ShowText(const char* partName) override;

 private:
  std::vector<std::string> m_locations;
};
