/*
 * Loads a cut-scene's animations through the animation manager and moves the resulting streams by
 * game time. Preload drops the previous set and starts the load; the manager then calls back,
 * StartCallback for a tagged animation and LoadCallback for an animator definition, whose instance
 * ends up in TakeInstance. Two reference arrays connect loading to playback: TakeInstance fills
 * them, Update walks the streams, Clear empties both.
 */
#include "game/logic/ZORAnimCutsceneLoader.h"

#include <cstring>

#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QyShortNodeName.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSets.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

ZORAnimCutsceneLoader* g_loader = nullptr;

XQAnimationManager* AnimationManager() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  return platform ? platform->GetAnimationManager() : nullptr;
}

}  // namespace

ZORAnimCutsceneLoader& ZORAnimCutsceneLoader::Instance() {
  if (!g_loader) g_loader = new ZORAnimCutsceneLoader();
  return *g_loader;
}

void ZORAnimCutsceneLoader::Destroy() {
  delete g_loader;
  g_loader = nullptr;
}

ZORAnimCutsceneLoader::ZORAnimCutsceneLoader() {
  m_instances.Init(0);
  m_streams.Init(0);
  // Installed nowhere else, so the loader has to be made while the animation manager exists if it
  // is to be called for animators.
  if (XQAnimationManager* manager = AnimationManager()) manager->SetCameraAnimatorCallback(&LoadCallback);
}

ZORAnimCutsceneLoader::~ZORAnimCutsceneLoader() {
  Clear();
  // A callback left behind would make a new loader through Instance after this one is gone.
  if (XQAnimationManager* manager = AnimationManager()) manager->SetCameraAnimatorCallback(nullptr);
}

void ZORAnimCutsceneLoader::Preload(XQLogicObject* logicObject, const char* animationName) {
  Clear();
  if (XQAnimationManager* manager = AnimationManager())
    manager->LoadTaggedAnimations(animationName, &StartCallback, logicObject);
}

void ZORAnimCutsceneLoader::Clear() {
  // Detaching comes first, while the array still refers to the instances; after Destroy there
  // would be no list of what to take off the level.
  m_instances.DetachAll();
  m_instances.Destroy();
  m_instances.Init(0);
  m_streams.Destroy();
  m_streams.Init(0);
}

void ZORAnimCutsceneLoader::StartCallback(const char* animationName, const char* objectName,
                                          XQLogicObject* pLobUser) {
  XQ_ASSERT(pLobUser);
  if (!pLobUser || !objectName) return;
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  const std::int32_t id = core ? core->FindLogicObjectIdByName(objectName) : -1;
  // A missing core gives id -1, so the core is used only when it exists; the test also keeps -1
  // from turning into 4294967295.
  auto* lob = id >= 0
                  ? dynamic_cast<ZORLogicObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                  : nullptr;
  if (!lob) return;
  if (lob->GetSyncChannels().Test(2, 1) == 0) lob->GetSyncChannels().Set(2, 1);
  if (!lob->ContainsAnyType(ZOR_LOBTYPE_WITH_POSITION)) return;
  auto* graphics = dynamic_cast<XQObjectForSets*>(lob->GetGraphicsObject());
  if (!graphics) return;
  graphics->PlaySkeletalAnimation(animationName, false, 0.0f, &XQMatrix4::GetIdentity(), 2);
}

void ZORAnimCutsceneLoader::LoadCallback(QyNodePtr definition) {
  Instance().InstanceCutscene(definition.Get());
}

void ZORAnimCutsceneLoader::InstanceCutscene(QyNodeBase* definition) {
  auto* def = dynamic_cast<QyDefNode*>(definition);
  if (!def) return;
  QyNodePtr made;
  def->CreateInstance(made, 0, nullptr, nullptr);
  if (auto* instance = dynamic_cast<QySgNode*>(made.Get())) TakeInstance(instance);
}

void ZORAnimCutsceneLoader::TakeInstance(QySgNode* instance) {
  if (!instance) return;
  // The array's reference keeps the instance alive once InstanceCutscene's own pointer goes out of
  // scope, even if no level node adopts it.
  m_instances.Add(instance);
  for (QySgNode* child = instance->GetFirstChild(); child; child = child->GetNextSibling()) {
    auto* stream = dynamic_cast<QySgAnimStreamNode*>(child);
    if (!stream) continue;
    stream->SetFlag(QY_ANIMSTREAM_MANUAL, true);
    m_streams.Add(stream);
  }
  const QySceneGraphManager* scenes = QySceneGraphManager::Find();
  static constexpr char kLevelPrefix[] = "QY_LEVEL";
  for (QySgNode* node = scenes ? scenes->GetFirstSgNode() : nullptr; node; node = node->GetNextNode()) {
    if (node == instance) continue;
    // Compares the first 8 characters, the array's 9 bytes less its terminator: "QY_LEVEL2"
    // matches, "qy_level2" does not.
    if (std::strncmp(QyShortNodeName(node->GetName()), kLevelPrefix, sizeof kLevelPrefix - 1) == 0) {
      node->AddChild(instance);
      return;
    }
  }
}

std::int32_t ZORAnimCutsceneLoader::AdvanceStreams(float step) {
  const std::int32_t count = m_streams.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    // The cast is unchecked: only TakeInstance adds to this array, and only stream nodes.
    auto* stream = static_cast<QySgAnimStreamNode*>(m_streams.GetAt(i));
    const QyDefAnimStreamNode* definition = stream->GetStreamDefinition();
    const float startTime = definition ? definition->GetStartTime() : 0.0f;
    // With start time 1.0, local time 1.25 and a step of 0.1 the three sums give about 0.25, 0.35
    // and 1.35. Folding them into one addition could round differently in single precision.
    const float t = stream->GetLocalTime() - startTime;
    const float advanced = t + step;
    stream->SetLocalTime(advanced + startTime);
  }
  return count;
}

std::int32_t ZORAnimCutsceneLoader::Update(float dt) {
  m_time += dt;
  return AdvanceStreams(dt);
}
