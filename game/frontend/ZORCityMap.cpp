/*
 * Decides which entities of a 3D city map can be picked, by comparing a key cut from each entity's
 * name with a list of known locations. The list only grows, and the flags are worked out from it
 * when they are applied, so a location added later takes effect at the next application. Showing
 * the model and the translated text is left to the base class.
 */
#include "game/frontend/ZORCityMap.h"

#include <cstring>

#include "game/frontend/ZORInteractableEntities.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORPlayerLogicMode.h"

namespace {

constexpr const char* kCityMapOwner = "CM";
constexpr const char* kTextKeyPrefix = "cm_";

}  // namespace

ZORCityMap::ZORCityMap(ZORLogic* logic, Gui::Gui* gui) : ZORInteractableModelBase(kScreenName, logic, gui) {
  UseLayers("CITYMAP_Layer", "CITYMAP_text", kCityMapOwner, "Text");
  SetFramingMargin(kFramingMargin);
}

ZORCityMap::~ZORCityMap() = default;

void ZORCityMap::ShowMap(const char* modelName) {
  Show(modelName, kFolder);
  if (ZORLogic* logic = GetLogic()) logic->SetPlayerLogicMode(ZOR_PLAYER_MODE_CITYMAP);
}

void ZORCityMap::AddLocation(const char* name) {
  if (name) m_locations.emplace_back(name);
}

std::string ZORCityMap::LocationKey(const char* entityName) {
  std::string name = entityName ? entityName : ZORInteractableModel::kNoName;
  // Only the prefix's length is used; its text is not compared.
  const std::size_t prefix = std::strlen(ZORInteractableModel::kEntityPrefix);
  // A name no longer than the prefix has nothing after it.
  const std::string rest = name.size() > prefix ? name.substr(prefix) : std::string();
  const std::size_t colon = rest.find(':');
  // A colon at index 0 would give an empty key, so the whole name is returned then. "harbour:3"
  // has its colon at 7 and gives "harbour".
  if (colon != std::string::npos && colon >= 1) return rest.substr(0, colon);
  return name;
}

bool ZORCityMap::IsKnownLocation(const std::string& key) const {
  for (const std::string& location : m_locations) {
    if (location == key) return true;
  }
  return false;
}

void ZORCityMap::ApplyPickFlags(QySgNode* entityRoot) {
  ZORInteractableEntities::ForEach(entityRoot, true, [this](QySgEntityNode& entity) {
    if (IsKnownLocation(LocationKey(ZORInteractableEntities::NameOf(entity)))) {
      ZORInteractableEntities::SetPickable(entity, true);
      ZORInteractableEntities::SetEnabled(entity, true);
    } else {
      ZORInteractableEntities::SetEnabled(entity, false);
    }
  });
}

void ZORCityMap::ShowText(const char* partName) {
  ShowTranslatedText((std::string(kTextKeyPrefix) + (partName ? partName : "")).c_str());
}
