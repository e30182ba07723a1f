#pragma once
// A playing engine animation stream under a model's animator.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "xq/animation/XQAnimationInstance.h"

class QyDefAnimStreamNode;
class QySgAnimStreamNode;
class XQAnimationQy;
class XQModel;

/// An instance of an `XQAnimationQy`: when the animation has a stream
/// definition, its own runtime stream node, set to manual time and inserted
/// as the first child of the model's animator, whose time the instance
/// writes (the stream's start time plus the current time). Holds the
/// model's entity. Saved through the base list and `m_lockedCurrentFrame`
/// (40 bytes).
class XQAnimationInstanceQy : public XQAnimationInstance {
 public:
  /// Asserts "model" when there is a stream to make; a model without an
  /// animator is the fatal error " %s: \"%s\": missing model and/or
  /// animator.".
  XQAnimationInstanceQy(XQAnimationQy* animation, XQModel* model);
  /// Takes the stream node out of the animator and lets both references go.
  ~XQAnimationInstanceQy() override;

  /// The clock steps (the duration is the stream's, 0 without a stream
  /// node), then the stream's time follows the current time; 1.
  int Update(float step) override;
  /// Asserts "position >= 0.0f && position <= 1.0f"; the stream node's time
  /// goes to that fraction of the stream; the current time follows at the
  /// next update.
  void SetPositionNormalised(float position) override;
  /// Asserts "position >= 0.0f && position <= m_animation->GetDuration()".
  void SetPosition(float position) override;
  /// The list "XQAnimationInstanceQy" (parent "XQAnimationInstance", 40 bytes).
  XQSaveItems& GetSaveItems() override;
  /// The stream node's time follows the restored current time.
  void ResyncAfterLoad() override;

  QySgAnimStreamNode* GetStreamNode() const override;
  QyNodeBase* GetEntity() const { return m_entity.Get(); }

  std::uint32_t m_lockedCurrentFrame = 0xFFFFFFFFu;

 private:
  // The stream node's definition, or null.
  QyDefAnimStreamNode* StreamDefinition() const;
  // Stream time = start + `time`.
  void SetStreamTime(float time);

  QyNodePtr m_pSgAnim;
  QyNodePtr m_entity;
};
