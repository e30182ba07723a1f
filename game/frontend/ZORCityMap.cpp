#include "game/frontend/ZORCityMap.h"

#include <cstring>

#include "game/app/ZORLocalStringManager.h"
#include "game/frontend/ZORInteractableEntities.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kOwner = "CM";
constexpr const char* kTextKeyPrefix = "cm_";

Gui::Layer* FoundLayer(Gui::Gui* gui, const char* name, const char* assertion) {
  Gui::Layer* layer = gui->FindLayer(name);
  if (!layer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
  if (layer) layer->SetVisible(false);
  return layer;
}

}  // namespace

ZORCityMap::ZORCityMap(ZORLogic* logic, Gui::Gui* gui) : ZORInteractableModelBase(kScreenName, logic, gui) {
  m_pText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(gui ? &gui->GetValueManager() : nullptr,
                                                                    kOwner, "Text");
  if (gui) {
    m_pUILayer = FoundLayer(gui, "CITYMAP_Layer", "m_pUILayer");
    m_pTextLayer = FoundLayer(gui, "CITYMAP_text", "m_pTextLayer");
  }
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
  const std::size_t prefix = std::strlen(ZORInteractableModel::kEntityPrefix);
  // A name no longer than the prefix has nothing after it.
  const std::string rest = name.size() > prefix ? name.substr(prefix) : std::string();
  const std::size_t colon = rest.find(':');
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

void ZORCityMap::Reset() {
  ZORInteractableModelBase::Reset();
  if (m_pUILayer) m_pUILayer->SetVisible(false);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

void ZORCityMap::ConnectLinks() {
  SetLinksConnected();
  if (Gui::Gui* gui = GetGui(); gui && m_pUILayer) gui->ConnectLinks(m_pUILayer);
}

void ZORCityMap::ShowText(const char* partName) {
  const std::string key = std::string(kTextKeyPrefix) + (partName ? partName : "");
  Gui::GString<char16_t> text;
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) {
    strings->Translate(key.c_str(), text);
  } else {
    std::u16string wide(key.begin(), key.end());
    text.Assign(wide.c_str());
  }
  m_pText->Set(text);
  if (m_pTextLayer) m_pTextLayer->Fade(true);
}

void ZORCityMap::HideText() {
  if (m_pTextLayer) m_pTextLayer->Fade(false);
}

void ZORCityMap::SetHidden(bool hide) {
  ZORInteractableModelBase::SetHidden(hide);
  if (m_pUILayer) m_pUILayer->SetEnabled(!hide);
}

float ZORCityMap::GetFade() const {
  return m_pUILayer ? m_pUILayer->GetAlpha() * 0.00392157f : 0.0f;
}

void ZORCityMap::Close() {
  ZORInteractableModelBase::Close();
  if (m_pUILayer) m_pUILayer->Fade(false);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

void ZORCityMap::Open() {
  ZORInteractableModelBase::Open();
  if (m_pUILayer) m_pUILayer->Fade(true);
  if (m_pTextLayer) m_pTextLayer->SetVisible(false);
}

const Gui::GString<char16_t>& ZORCityMap::GetText() const {
  return m_pText->GetValue();
}
