/*
 * Turns a character event and the node it was sent to into a pool of reusable nodes and a floor
 * name. FindPool drives the lookup: FindFloorMaterial climbs to the character through
 * FindCharacter and asks its actor for the floor number, then GetCache maps event position and
 * floor to a pool.
 */
#include "game/characters/JOVQyNavMeshHandler.h"

#include <string>

#include "engine/common/QyDebugLine.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicObject.h"

namespace {

// Indexed by floor number. "GENERIC" stands at both 0 and 4, so a name does not identify a number.
constexpr const char* kMaterials[JOVQyNavMeshHandler::kMaterialCount] = {
    "GENERIC", "CARPET", "STONE", "WOOD", "GENERIC", "WATER",       "GRAVEL",  "METAL",
    "GRASS",   "SOIL",   "MUD",   "SAND", "GLASS",   "BROKENGLASS", "PLASTIC", "LEAVES",
};

// The typed-object bits of a walking character.
constexpr std::int32_t kWalkingType = 0x40000;

}  // namespace

// The engine's pools are reached through the manager found at each event.
JOVQyNavMeshHandler::JOVQyNavMeshHandler() : QyNavMeshMessageHandler(nullptr) {}

JOVQyNavMeshHandler::~JOVQyNavMeshHandler() = default;

const char* JOVQyNavMeshHandler::GetMaterialName(std::uint32_t index) {
  return index < kMaterialCount ? kMaterials[index] : nullptr;
}

QyNodePtrArray* JOVQyNavMeshHandler::GetCache(std::uint32_t event, std::uint32_t material) {
  if (event >= kEventCount || material >= kMaterialCount) return nullptr;
  // Tested before the manager is looked up, so floor 15 has its cache even when no manager exists.
  if (material == kMaterialCount - 1) return &m_leavesCache[event];
  QyNavMeshManager* manager = QyNavMeshManager::Find();
  return manager ? &manager->GetPool(event, material) : nullptr;
}

XQLogicObjectBase* JOVQyNavMeshHandler::FindCharacter(QySgNode* target) {
  // The climb ends at the first node that is no transform node, so a plain node as target gives
  // null even below an entity.
  for (QySgNode* node = target; node && dynamic_cast<QySgTransformNode*>(node); node = node->GetParent()) {
    if (!dynamic_cast<QySgEntityNode*>(node)) continue;
    auto* data = dynamic_cast<XQInstanceUserData*>(node->GetUserData());
    if (!data) continue;
    XQLogicObject* owner = data->m_value;
    // The first entity with this user data decides; a null or non-walking owner ends the search
    // instead of continuing upwards.
    return owner && owner->ContainsType(kWalkingType) ? owner->GetTypedObject() : nullptr;
  }
  return nullptr;
}

bool JOVQyNavMeshHandler::FindFloorMaterial(QySgNode* target, std::int32_t& material) {
  XQLogicObjectBase* character = FindCharacter(target);
  if (!character) return false;
  const auto* actor = dynamic_cast<const ZORLogicObjectActor*>(character);
  material = actor ? actor->GetFloorMaterial() : 0;
  return true;
}

bool JOVQyNavMeshHandler::FindPool(QySgNode& target, std::uint32_t position, QyNodePtrArray*& pool,
                                   const char*& materialName) {
  std::int32_t material = 0;
  if (!FindFloorMaterial(&target, material)) return false;
  pool = material >= 0 ? GetCache(position, static_cast<std::uint32_t>(material)) : nullptr;
  if (!pool) {
    // An event outside the table or an absent manager also leaves the pool null, but only a bad
    // floor number is logged.
    if (!m_badMaterialReported && (material < 0 || material >= static_cast<std::int32_t>(kMaterialCount))) {
      m_badMaterialReported = true;
      QyDebugLine(("JOVQyNavMeshHandler: floor material " + std::to_string(material) +
                   " has no name; character events play nothing\n")
                      .c_str());
    }
    return false;
  }
  // A non-null pool proves that material is 0..15, so the index is in range.
  materialName = kMaterials[material];
  return true;
}
