#include "game/characters/JOVQyNavMeshHandler.h"

#include <string>

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicObject.h"

namespace {

// The event table: name and number, by position (number 2 is not used).
struct EventName {
  const char* name;
  std::uint32_t number;
};
constexpr EventName kEvents[JOVQyNavMeshHandler::kEventCount] = {
    {"INVALID", 0},         {"FOOTDOWN", 1},        {"LAND", 3},      {"GRUNT", 4},
    {"LADDER_FOOTDOWN", 5}, {"SHIMMY_HANDDOWN", 6}, {"SIDESTEP", 7},  {"JUMP", 8},
    {"OBSTICLE", 9},        {"STUMBLE", 10},        {"FALLOVER", 11},
};

constexpr const char* kMaterials[JOVQyNavMeshHandler::kMaterialCount] = {
    "GENERIC", "CARPET", "STONE", "WOOD", "GENERIC", "WATER",       "GRAVEL",  "METAL",
    "GRASS",   "SOIL",   "MUD",   "SAND", "GLASS",   "BROKENGLASS", "PLASTIC", "LEAVES",
};

// The typed-object bits of a walking character.
constexpr std::int32_t kWalkingType = 0x40000;

bool IsEnabled(const QyNodeBase* node) {
  return (node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

// Puts `node` where `world` says, in both frame buffers; false when it has
// no world matrix to write.
bool Place(QySgNode* node, const QyMatrix44& world) {
  QyMatrix44* write = node->GetWorldMatrixForWrite();
  if (!write) return false;
  *write = world;
  node->SyncWorldMatrix();
  return true;
}

// A placed and updated sound stops counting as enabled unless it keeps
// playing.
void ReleaseSound(QySgNode* sound) {
  auto* audio = dynamic_cast<QySgAudioNode*>(sound);
  if (audio && audio->GetState() != QY_AUDIOSTATE_KEEP_ENABLED)
    audio->SetBaseFlags(audio->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
}

// Reuses a cached director whose current sound has finished: true when it
// was triggered again.
bool ReuseDirector(QySgDirectorNode& director, const QyMatrix44& world) {
  QyNodePtr hold(director.GetCurrentSound());
  auto* sound = static_cast<QySgNode*>(hold.Get());
  if (sound && IsEnabled(sound)) {
    Place(sound, world);
    sound->Update();
    ReleaseSound(sound);
  }
  if (!sound || IsEnabled(sound)) return false;
  director.Trigger();
  hold.Reset(director.GetCurrentSound());
  sound = static_cast<QySgNode*>(hold.Get());
  if (sound && Place(sound, world)) sound->Update();
  if (sound) ReleaseSound(sound);
  return true;
}

}  // namespace

JOVQyNavMeshHandler::JOVQyNavMeshHandler() {
  SetName("NAV_CHARACTER_EVENTS");
  for (const EventName& event : kEvents) AddMessageName(event.name, event.number);
}

JOVQyNavMeshHandler::~JOVQyNavMeshHandler() = default;

const char* JOVQyNavMeshHandler::GetMaterialName(std::uint32_t index) {
  return index < kMaterialCount ? kMaterials[index] : nullptr;
}

QyNodePtrArray* JOVQyNavMeshHandler::GetCache(std::uint32_t event, std::uint32_t material) {
  if (event >= kEventCount || material >= kMaterialCount) return nullptr;
  if (material == kMaterialCount - 1) return &m_leavesCache[event];
  QyNavMeshManager* manager = QyNavMeshManager::Find();
  return manager ? &manager->GetPool(event, material) : nullptr;
}

XQLogicObjectBase* JOVQyNavMeshHandler::FindCharacter(QySgNode* target) {
  for (QySgNode* node = target; node && dynamic_cast<QySgTransformNode*>(node); node = node->GetParent()) {
    if (!dynamic_cast<QySgEntityNode*>(node)) continue;
    auto* data = dynamic_cast<XQInstanceUserData*>(node->GetUserData());
    if (!data) continue;
    XQLogicObject* owner = data->m_value;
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

void JOVQyNavMeshHandler::Handle(const QyMessage& message) {
  // 1. Nothing while the audio is off or for a position beyond the table.
  QyAudioManagerBase* audio = QyAudioManagerBase::Find();
  if (!audio || !IsEnabled(audio)) return;
  const std::uint32_t event = message.GetMessageIndex();
  if (event >= kEventCount) return;

  // 2. The character and the floor under it.
  auto* target = dynamic_cast<QySgNode*>(message.GetTarget());
  if (!target) return;
  std::int32_t material = 0;
  if (!FindFloorMaterial(target, material)) return;
  QyNodePtrArray* cache = material >= 0 ? GetCache(event, static_cast<std::uint32_t>(material)) : nullptr;
  if (!cache) {
    if (!m_badMaterialReported && (material < 0 || material >= static_cast<std::int32_t>(kMaterialCount))) {
      m_badMaterialReported = true;
      QyDebugLine(("JOVQyNavMeshHandler: floor material " + std::to_string(material) +
                   " has no name; character events play nothing\n")
                      .c_str());
    }
    return;
  }

  // 3. The sound sounds at the character's entity.
  const QyNodePtr entityHold = target->FindAncestorOfKind(QySgEntityNode::StaticClassDesc());
  const auto* entity = static_cast<const QySgNode*>(entityHold.Get());
  if (!entity) return;
  const QyMatrix44 world = entity->GetWorldMatrix();

  // 4. A finished cached sound plays again, in cache order.
  for (std::uint32_t i = 0; i < cache->GetCount(); ++i) {
    const QyNodePtr instance = (*cache)[i];
    if (auto* sound = dynamic_cast<QySgAudioNode*>(instance.Get())) {
      if (sound->GetStateFlags() & QY_AUDIOSTATEFLAG_BUSY) continue;
      Place(sound, world);
      sound->Trigger();
      return;
    }
    if (auto* director = dynamic_cast<QySgDirectorNode*>(instance.Get())) {
      if (ReuseDirector(*director, world)) return;
    }
  }

  // 5. A new instance of "<character>_<event>_<material>".
  std::string prefix = target->GetName() ? target->GetName() : "NoName";
  prefix = prefix.substr(0, prefix.find('_'));
  const std::string name = prefix + "_" + kEvents[event].name + "_" + kMaterials[material];
  const QyNodePtr definitionHold = audio->FindDefByName(name.c_str());
  auto* definition = dynamic_cast<QyDefNode*>(definitionHold.Get());
  if (!definition) return;
  QyNodePtr made;
  definition->CreateInstance(made, 0, nullptr, nullptr);
  auto* instance = static_cast<QySgNode*>(made.Get());
  if (!instance) return;
  if (auto* director = dynamic_cast<QySgDirectorNode*>(instance)) {
    Place(director, world);
    director->Trigger();
    director->Trigger();
    QyNodePtr soundHold(director->GetCurrentSound());
    auto* sound = static_cast<QySgNode*>(soundHold.Get());
    if (sound && Place(sound, world)) sound->Update();
  }
  // Any other instance is only cached: it sounds from the next event on.
  cache->Add(instance);
}
