/*
 * Serves animation tests from memory: files come from a table, animations from a map, and a small
 * model rig from engine nodes. The file factory makes files that look up their name in the
 * platform's table only when asked, so entries may be added after the platform is built. The
 * recording manager notes a cache change as text before the base manager acts on it, and its
 * `LoadAnimation` answers with a `FakeAnimation`. The rig joins animator and entity in its
 * constructor and parts them in its destructor.
 */
#include "tests/support/FakeAnimation.h"

#include <algorithm>
#include <cstring>

#include "engine/core/QyDefFileNode.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/SkeletonBuilder.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// A file of `AnimationFilePlatform`'s table, looked up when opened.
class TableXQFile : public XQFile {
 public:
  explicit TableXQFile(AnimationFilePlatform* platform) : m_platform(platform) {}
  bool Exists() override { return m_platform->m_files.count(GetPathAndName()) != 0; }
  bool Open(std::uint32_t mode) override {
    const auto found = m_platform->m_files.find(GetPathAndName());
    // Only mode 1 opens; a refused open leaves the file's state and the open count untouched.
    if (mode != 1 || found == m_platform->m_files.end()) return false;
    // Points into the platform's map, whose elements stay put when other names are added; adding
    // the same name again changes the contents under an open file.
    m_file = &found->second;
    m_position = 0;
    ++m_platform->m_opens;
    return true;
  }
  void Close() override { m_file = nullptr; }
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    // Also keeps the subtraction below from wrapping. With 10 bytes held and the position at 8, a
    // read of 4 gives 2 bytes and the next read gives 0.
    if (!m_file || m_position >= m_file->bytes.size()) return 0;
    const auto n =
        static_cast<std::uint32_t>(std::min<std::size_t>(count, m_file->bytes.size() - m_position));
    std::memcpy(buffer, m_file->bytes.data() + m_position, n);
    m_position += n;
    return n;
  }
  std::uint32_t Write(const void* /*buffer*/, std::uint32_t /*count*/) override { return 0; }
  std::int32_t Seek(std::int32_t /*offset*/, std::uint32_t /*origin*/) override { return -1; }
  std::uint32_t GetPos() override { return m_position; }
  std::uint32_t GetSize() override { return m_file ? m_file->reportedSize : 0; }

 private:
  AnimationFilePlatform* m_platform;
  const AnimationFilePlatform::File* m_file = nullptr;
  std::uint32_t m_position = 0;
};

}  // namespace

AnimationFilePlatform::AnimationFilePlatform() {
  // The factory captures this platform's address, so it must not be called once the platform is
  // gone.
  SetFileFactory([this] { return new TableXQFile(this); });
}

void AnimationFilePlatform::AddFile(const std::string& name, std::vector<std::uint8_t> bytes) {
  // Taken before the move below, which empties `bytes`.
  const auto size = static_cast<std::uint32_t>(bytes.size());
  m_files[name] = File{std::move(bytes), size};
}

void AnimationFilePlatform::AddSizedFile(const std::string& name, std::uint32_t size) {
  m_files[name] = File{{}, size};
}

XQSaveItems& FakeAnimationInstance::GetSaveItems() {
  using Items = XQSaveItemsT<FakeAnimationInstance>;
  // One list serves all instances, so its items are added only on the first call; they name a
  // member, not an object.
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
  auto animation = std::make_unique<FakeAnimation>(name);
  // Kept because the move hands ownership to the map. The pointer stays good until another
  // animation of that name is added or the manager goes.
  FakeAnimation* made = animation.get();
  Add(std::move(animation));
  return made;
}

XQAnimation* RecordingAnimationManager::Add(std::unique_ptr<XQAnimation> animation) {
  // The key is read before the move empties `animation`. An animation already held under the name
  // is destroyed here.
  auto& slot = m_animations[animation->GetName()];
  slot = std::move(animation);
  return slot.get();
}

void RecordingAnimationManager::LoadTaggedAnimations(const char* fileName,
                                                     TaggedAnimationCallback /*callback*/, XQLogicObject*) {
  m_filesLoaded.emplace_back(fileName);
}

XQAnimation* RecordingAnimationManager::GetAnimation(const char* name) {
  const auto found = m_animations.find(name);
  // Searches only the animations given to `Add`, not those the base manager caches.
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
  // Flags 3 on "walk" are noted as "cache walk 3".
  m_cacheChanges.push_back(std::string("cache ") + fileName + " " + std::to_string(flags));
  XQAnimationManager::CacheAnimation(fileName, flags);
}

AnimationTestPlatform::AnimationTestPlatform() {
  m_animationManager = std::make_unique<RecordingAnimationManager>();
}

RecordingAnimationManager& AnimationTestPlatform::Animations() {
  // The cast holds because the constructor put a `RecordingAnimationManager` there; a test that
  // replaces the manager with another type must not call this.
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
  // Walks the map in id order, so a model registered under two ids answers with the lower one.
  for (const auto& [id, m] : m_models)
    if (m == model) return id;
  return -1;
}

XQModel* RecordingModelIds::GetModelOfLogicObjectId(std::int32_t id) {
  const auto found = m_models.find(id);
  return found == m_models.end() ? nullptr : found->second;
}

AnimatedModelRig::AnimatedModelRig() {
  skeleton = MakeSkeleton({{"root", -1, 0, {}}, {"a", 0, 0, {}}, {"b", 1, 0, {}}});
  // Fills `model.m_animator`, which `Animator()` reads on the next line, so the instance must be
  // made first.
  static_cast<QyDefAnimatorNode*>(skeleton.Get())->CreateInstance(model.m_animator, 0, "Animator", nullptr);
  model.Entity()->AddChild(Animator());
}

AnimatedModelRig::~AnimatedModelRig() {
  // Runs while `model` and `skeleton` are still alive, as members are destroyed only after this
  // body.
  Animator()->Detach();
  model.Entity()->Detach();
}

QySgAnimatorNode* AnimatedModelRig::Animator() const {
  return static_cast<QySgAnimatorNode*>(model.m_animator.Get());
}

std::unique_ptr<XQAnimationQy> AnimatedModelRig::Animation(const char* name, float duration, float start,
                                                           bool withStream) {
  QyNodePtr stream;
  if (withStream) {
    auto* definition = new QyDefAnimStreamNode;
    stream.Reset(definition);
    // A start of 2 and a duration of 3 give the times 2, 5 and 3.
    definition->SetTimes(start, start + duration, duration, 0.0f);
    // One index for the one channel stream built below; the two lists should grow together.
    definition->SetChannelIndices({0});
    auto* resource = new QyResAnimStreamNode;
    resource->SetChannelStreams(
        MakeChannelStreams({TransformStream({0.0f}, {QyQuaternion(0.0f, 0.0f, 0.0f, 1.0f)}, {0.0f})}));
    definition->AttachResource(resource);
  }
  // Without a stream, `stream` is still empty here and the animation gets an empty pointer.
  return std::make_unique<XQAnimationQy>(name, QyNodePtr(new QyDefFileNode), QyNodePtr(), std::move(stream));
}
