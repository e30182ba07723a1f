#include "tests/support/FakeAnimation.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& FakeAnimationInstance::GetSaveItems() {
  using Items = XQSaveItemsT<FakeAnimationInstance>;
  static Items items(nullptr, "FakeAnimationInstance");
  if (!items.HasItems())
    items.AddSingleItem<Items::TypeT<float>>(&FakeAnimationInstance::m_time, "m_time", -1);
  return items;
}

int FakeAnimationInstance::Update(float step) {
  AdvanceClock(step, GetAnimation()->GetDuration());
  return 1;
}

XQAnimation* RecordingAnimationManager::LoadAnimation(const char* name, XQAnimationFileType /*type*/) {
  return new FakeAnimation(name);
}

FakeAnimation* RecordingAnimationManager::Add(const char* name) {
  auto& slot = m_animations[name];
  slot = std::make_unique<FakeAnimation>(name);
  return slot.get();
}

void RecordingAnimationManager::LoadTaggedAnimations(const char* fileName, TaggedAnimationCallback /*callback*/,
                                                     XQLogicObject*) {
  m_filesLoaded.emplace_back(fileName);
}

XQAnimation* RecordingAnimationManager::GetAnimation(const char* name) {
  const auto found = m_animations.find(name);
  return found == m_animations.end() ? nullptr : found->second.get();
}

void RecordingAnimationManager::RemoveAnimation(const char* fileName) {
  m_cacheChanges.push_back(std::string("remove ") + fileName);
  XQAnimationManager::RemoveAnimation(fileName);
}

void RecordingAnimationManager::SetAnimationFlags(const char* fileName, std::int32_t flags) {
  m_cacheChanges.push_back(std::string("flags ") + fileName + " " + std::to_string(flags));
  XQAnimationManager::SetAnimationFlags(fileName, flags);
}

void RecordingAnimationManager::CacheAnimation(const char* fileName, std::int32_t flags) {
  m_cacheChanges.push_back(std::string("cache ") + fileName + " " + std::to_string(flags));
  XQAnimationManager::CacheAnimation(fileName, flags);
}

AnimationTestPlatform::AnimationTestPlatform() {
  m_animationManager = std::make_unique<RecordingAnimationManager>();
}

RecordingAnimationManager& AnimationTestPlatform::Animations() {
  return static_cast<RecordingAnimationManager&>(*m_animationManager);
}

FakeModel::FakeModel(bool withNodes) {
  if (withNodes) {
    m_entity = QyNodePtr(new QySgEntityNode);
    m_node = QyNodePtr(new QySgTransformNode);
  }
}

void FakeModel::SetLocalTransform(const XQMatrix4&, int flag) {
  m_transformFlags.push_back(flag);
}

std::int32_t RecordingModelIds::FindLogicObjectIdOfModel(XQModel* model) {
  for (const auto& [id, m] : m_models)
    if (m == model) return id;
  return -1;
}

XQModel* RecordingModelIds::GetModelOfLogicObjectId(std::int32_t id) {
  const auto found = m_models.find(id);
  return found == m_models.end() ? nullptr : found->second;
}
