#pragma once
// Animations, an animation manager, a platform holding it, models and model
// ids for tests of saved animation controllers and placed objects.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/FakeXQPlatform.h"
#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/animation/XQModelIds.h"
#include "xq/objectmanager/XQModel.h"

/// An instance whose saved list holds one float, its time; it plays on the
/// base clock and counts `ResyncAfterLoad` calls.
class FakeAnimationInstance : public XQAnimationInstance {
 public:
  FakeAnimationInstance(XQAnimation* animation, XQModel* model)
      : XQAnimationInstance(animation), m_model(model) {}
  int Update(float step) override;
  /// Moves the play clock too, as the engine's instances do.
  void SetPositionNormalised(float position) override {
    MoveClockTo(position * GetAnimation()->GetDuration());
  }
  void SetPosition(float position) override { m_currentTime = position; }
  XQSaveItems& GetSaveItems() override;
  void ResyncAfterLoad() override { ++m_resyncCalls; }

  XQModel* m_model;
  float m_time = 0.0f;
  int m_resyncCalls = 0;
};

/// An animation of a given duration that makes `FakeAnimationInstance`s.
class FakeAnimation : public XQAnimation {
 public:
  explicit FakeAnimation(const char* name, float duration = 1.0f) : XQAnimation(name), m_duration(duration) {}
  float GetDuration() override { return m_duration; }
  XQAnimationInstance* CreateInstance(XQModel* model) override {
    return new FakeAnimationInstance(this, model);
  }

  float m_duration;
};

/// Holds the animations added to it (`FakeAnimation`s by name, or any
/// animation given); records the files it was asked to load
/// and the changes to its cache ("remove NAME", "cache NAME FLAGS", "flags
/// NAME FLAGS"), which the base manager then carries out over
/// `FakeAnimation`s (no file is read).
class RecordingAnimationManager : public XQAnimationManager {
 public:
  FakeAnimation* Add(const char* name);
  /// Holds `animation` under its own name, in place of any held there.
  XQAnimation* Add(std::unique_ptr<XQAnimation> animation);
  void LoadTaggedAnimations(const char* fileName, TaggedAnimationCallback callback,
                            XQLogicObject* logicObject) override;
  XQAnimation* GetAnimation(const char* name) override;
  void RemoveAnimation(const char* fileName) override;
  void SetAnimationFlags(const char* fileName, std::int32_t flags) override;
  void CacheAnimation(const char* fileName, std::int32_t flags) override;

  std::vector<std::string> m_filesLoaded;
  std::vector<std::string> m_cacheChanges;

 protected:
  XQAnimation* LoadAnimation(const char* name, XQAnimationFileType type) override;

 private:
  std::map<std::string, std::unique_ptr<XQAnimation>> m_animations;
};

/// A platform whose animation manager is a `RecordingAnimationManager` and
/// whose time is set by hand.
class AnimationTestPlatform : public FakeXQPlatform {
 public:
  AnimationTestPlatform();
  RecordingAnimationManager& Animations();
  float GetTime() override { return m_time; }

  float m_time = 0.0f;
};

/// A platform with the framework's own animation manager, whose files come
/// from a table by name (unresolved) and whose time is set by hand. A file
/// may report a size other than the bytes it holds (a read then comes back
/// short); one not in the table does not open. Counts the files opened.
class AnimationFilePlatform : public FakeXQPlatform {
 public:
  struct File {
    std::vector<std::uint8_t> bytes;
    std::uint32_t reportedSize = 0;
  };

  AnimationFilePlatform();
  float GetTime() override { return m_time; }
  XQAnimationManager& Animations() { return *GetAnimationManager(); }
  /// A file holding `bytes`.
  void AddFile(const std::string& name, std::vector<std::uint8_t> bytes);
  /// A file that reports `size` bytes and holds none.
  void AddSizedFile(const std::string& name, std::uint32_t size);

  float m_time = 0.0f;
  std::map<std::string, File> m_files;
  int m_opens = 0;
};

/// A model over an entity and a second node, both optional; records the
/// transforms it is given.
class FakeModel : public XQModel {
 public:
  /// With `withNodes` the model has an entity and a second node.
  explicit FakeModel(bool withNodes = true);
  QyNodePtr GetEntity() override { return m_entity; }
  QyNodePtr GetAnimator() override { return m_animator; }
  QyNodePtr GetSecondNode() override { return m_node; }
  void SetLocalTransform(const XQMatrix4& transform, int flag) override;

  QySgEntityNode* Entity() const { return static_cast<QySgEntityNode*>(m_entity.Get()); }
  QySgTransformNode* Node() const { return static_cast<QySgTransformNode*>(m_node.Get()); }

  QyNodePtr m_entity;
  QyNodePtr m_node;
  QyNodePtr m_animator;
  std::vector<int> m_transformFlags;
};

/// A model whose entity holds an animator over a skeleton of three
/// transform channels, and engine animations for it over stream definitions
/// built in memory. Tears the nodes down when it goes.
class AnimatedModelRig {
 public:
  AnimatedModelRig();
  ~AnimatedModelRig();
  AnimatedModelRig(const AnimatedModelRig&) = delete;
  AnimatedModelRig& operator=(const AnimatedModelRig&) = delete;

  /// An engine animation (not held by any manager) of one transform stream
  /// on channel 0, `duration` seconds from `start`, held over an empty data
  /// file; without `withStream` it has no stream definition.
  std::unique_ptr<XQAnimationQy> Animation(const char* name, float duration, float start = 0.0f,
                                           bool withStream = true);
  QySgAnimatorNode* Animator() const;

  FakeModel model;
  QyNodePtr skeleton;
};

/// Model ids by hand, registered for its lifetime.
class RecordingModelIds : public XQModelIds {
 public:
  RecordingModelIds() { XQSetModelIds(this); }
  ~RecordingModelIds() override { XQSetModelIds(nullptr); }
  std::int32_t FindLogicObjectIdOfModel(XQModel* model) override;
  XQModel* GetModelOfLogicObjectId(std::int32_t id) override;

  std::map<std::int32_t, XQModel*> m_models;
};
