#pragma once
// A placed object of the sets level with an object animator.

#include "xq/objectmanager/XQObjectForSets.h"

class XQObjectAnimator;

/// A placed object with a router and an object animator (owned).
class XQObjectForSetsRW : public XQObjectForSets {
 public:
  XQObjectForSetsRW() = default;
  /// Deletes the object animator.
  ~XQObjectForSetsRW() override;

  /// The list "XQObjectForSetsRW" (parent "XQObjectForSets", 128 bytes): the
  /// object animator's chunk number ("ANIMATOR").
  XQSaveItems& GetSaveItems() override;

  /// Shows the model and takes its reference bone: 6000 when the model has
  /// a bone of that id, else -1. The object gets a new router
  /// (`XQSimpleRouter`) in place of the one it had.
  void SetModel(XQModel* model) override;
  /// Deletes the router, then the object's removal of the model.
  int RemoveModel() override;
  /// The router's step, then the object's update.
  void Update(float dt) override;
  /// The models, then the models of the dynamic units of the collision
  /// model's polygonal level 0.
  void UpdateModels() override;
  /// Sets the skeletal pose to the end of the named animation. Without a
  /// skeletal controller fatal
  /// "XQObjectForSetsRW::SetSkeletalStateToAnimationEnd('%s') - object has
  /// no skeletal animation controller (dff has not been exported with a
  /// hierarchy)." (the model's name), or without a model
  /// "XQObjectForSetsRW::SetSkeletalStateToAnimationEnd() - object has no
  /// skeletal animation controller (no model has been set on this object so
  /// it's not live)."; the controller's entries are dropped.
  void SetSkeletalStateToAnimationEnd(const char* name) override;

  /// Without a skeletal controller fatal
  /// "XQObjectForSetsRW::PlaySkeletalAnimation() - object has no skeletal
  /// animation controller (no model has been set on this object so it's not
  /// live)." (or, with a model, "...('%s') - object has no skeletal animation
  /// controller (dff has not been exported with a hierarchy).", the model's
  /// name) and nothing played.
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int playFlags) override;
  /// True once the skeletal controller holds no animation. Asserts
  /// "m_skeletalAnimationController".
  bool UpdateSkeletalAnimationFinished(float dt, float& overrun) override;

  /// The object's skeletal animation controller, or null.
  XQAnimationControllerSkeleton* GetSkeletalAnimationController() const {
    return m_skeletalAnimationController;
  }

  XQObjectAnimator* m_objectAnimator = nullptr;

 private:
  // Calls `visit` with the model of every dynamic polygonal unit (kind 4) of
  // the collision model's polygonal level 0.
  template <class Visit>
  void ForEachDynamicUnitModel(Visit visit);
  // The fatal report of an operation that needs the skeletal controller.
  void ReportNoSkeletalController(const char* operation);
};
