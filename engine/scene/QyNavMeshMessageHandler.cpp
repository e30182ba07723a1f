#include "engine/scene/QyNavMeshMessageHandler.h"

#include <string>

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgEntityNode.h"

namespace {

struct EventName {
  const char* name;
  std::uint32_t number;
};

constexpr EventName kEvents[QyNavMeshMessageHandler::EVENT_COUNT] = {
    {"INVALID", 0},         {"FOOTDOWN", 1},        {"LAND", 3},     {"GRUNT", 4},
    {"LADDER_FOOTDOWN", 5}, {"SHIMMY_HANDDOWN", 6}, {"SIDESTEP", 7}, {"JUMP", 8},
    {"OBSTICLE", 9},        {"STUMBLE", 10},        {"FALLOVER", 11}};

bool IsEnabled(const QyNodeBase* node) {
  return (node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

// Puts `node` where `world` says, in both frame buffers. False when the node
// has no world matrix to write.
bool Place(QySgNode* node, const QyMatrix44& world) {
  QyMatrix44* write = node->GetWorldMatrixForWrite();
  if (!write) return false;
  *write = world;
  node->SyncWorldMatrix();
  return true;
}

// A sound that has been placed and updated stops counting as enabled unless
// it is an audio node in the state that keeps playing.
void ReleaseSound(QySgNode* sound) {
  auto* audio = dynamic_cast<QySgAudioNode*>(sound);
  if (audio && audio->GetState() != QY_AUDIOSTATE_KEEP_ENABLED)
    audio->SetBaseFlags(audio->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
}

// Reuses a pooled director when its current sound has finished: true when it
// was triggered again.
bool ReuseDirector(QySgDirectorNode& director, const QyMatrix44& world) {
  QyNodePtr hold(director.GetCurrentSound());
  QySgNode* sound = static_cast<QySgNode*>(hold.Get());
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

QyNavMeshMessageHandler::QyNavMeshMessageHandler(QyNavMeshManager* manager) : m_pManager(manager) {
  SetName("NAV_CHARACTER_EVENTS");
  SetOwner(manager);
  for (const EventName& event : kEvents) AddMessageName(event.name, event.number);
}

const char* QyNavMeshMessageHandler::GetEventName(std::uint32_t position) {
  return position < EVENT_COUNT ? kEvents[position].name : nullptr;
}

bool QyNavMeshMessageHandler::FindPool(QySgNode& /*target*/, std::uint32_t position, QyNodePtrArray*& pool,
                                       const char*& materialName) {
  if (!m_pManager) return false;
  // The material is a settable attribute: a value beyond the table has no
  // pool and no name.
  const std::uint32_t material = m_pManager->GetCurrentTestMaterial();
  if (material >= QyNavMeshManager::GROUND_MATERIAL_COUNT) {
    if (!m_bBadMaterialReported) {
      m_bBadMaterialReported = true;
      QyDebugLine(("QyNavMeshMessageHandler: CurrentTestMaterial " + std::to_string(material) +
                   " is no ground material; character events play nothing\n")
                      .c_str());
    }
    return false;
  }
  pool = &m_pManager->GetPool(position, material);
  materialName = QyNavMeshManager::GetGroundMaterialName(material);
  return true;
}

void QyNavMeshMessageHandler::Handle(const QyMessage& message) {
  // 1. Nothing while the audio is off or for a position beyond the table.
  QyAudioManagerBase* audio = QyAudioManagerBase::Find();
  if (!audio || !IsEnabled(audio)) return;
  const std::uint32_t event = message.GetMessageIndex();
  if (event >= EVENT_COUNT) return;

  // 2. The character's pool and floor material.
  auto* target = dynamic_cast<QySgNode*>(message.GetTarget());
  if (!target) return;
  QyNodePtrArray* pool = nullptr;
  const char* materialName = nullptr;
  if (!FindPool(*target, event, pool, materialName) || !pool || !materialName) return;

  // 3. The sound goes to the character: the entity above the target.
  const QyNodePtr entityHold = target->FindAncestorOfKind(QySgEntityNode::StaticClassDesc());
  const auto* entity = static_cast<const QySgNode*>(entityHold.Get());
  if (!entity) return;
  const QyMatrix44 world = entity->GetWorldMatrix();

  // 4. An idle pooled sound plays again, in pool order.
  for (std::uint32_t i = 0; i < pool->GetCount(); ++i) {
    const QyNodePtr instance = (*pool)[i];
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
  const std::string name = prefix + "_" + kEvents[event].name + "_" + materialName;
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
  // An audio node is only pooled here: it plays when a later event reuses it.
  pool->Add(instance);
}
