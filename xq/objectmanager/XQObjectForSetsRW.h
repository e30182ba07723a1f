#pragma once
// A placed object of the sets level with an object animator.

#include "xq/objectmanager/XQObjectForSets.h"

class XQObjectAnimator;

/// A placed object with a router, an object animator and a skeletal
/// controller, all made for its model and owned, and a frame of its own
/// (`XQFrameRW`) that holds its local transform.
class XQObjectForSetsRW : public XQObjectForSets {
 public:
  /// Makes the frame (asserts "m_frame").
  XQObjectForSetsRW();
  /// Deletes the object animator and the frame.
  ~XQObjectForSetsRW() override;

  /// The list "XQObjectForSetsRW" (parent "XQObjectForSets", 128 bytes): the
  /// object animator's chunk number ("ANIMATOR").
  XQSaveItems& GetSaveItems() override;

  /// Deletes the router, the animator and both controllers it had; makes a
  /// one-entry `XQAnimationControllerSkeletonRW` for the model (asserts
  /// "m_skeletalAnimationController"), an animator (asserts
  /// "m_objectAnimator") and an `XQSimpleRouter` (asserts "m_router");
  /// shows the model; the animator's reference bone is set; the reference
  /// bone id becomes 6000 when the model has a bone of that id, else -1.
  void SetModel(XQModel* model) override;
  /// Deletes the router, the animator and both controllers, then forgets the
  /// model.
  int RemoveModel() override;
  /// The animator's update and the collision meshes' pose, the morph
  /// controller's update (when there is one), the router's step, then the
  /// object's update.
  void Update(float dt) override;
  /// Resets the animator, then the object's deactivation.
  void Deactivate() override;
  /// Passed to the animator.
  void SetNextBlendTime(float seconds) override;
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
  /// it's not live)."; otherwise the controller's entries are dropped and
  /// the animation played, put at its end and its pose put on the model, the
  /// collision meshes and the second model.
  void SetSkeletalStateToAnimationEnd(const char* name) override;

  /// Without a skeletal controller fatal
  /// "XQObjectForSetsRW::PlaySkeletalAnimation() - object has no skeletal
  /// animation controller (no model has been set on this object so it's not
  /// live)." (or, with a model, "...('%s') - object has no skeletal animation
  /// controller (dff has not been exported with a hierarchy).", the model's
  /// name) and nothing played. Otherwise the animator plays it looping
  /// (asserts "nonLoopingPlayFlags == 0") or not, and the pose is put on the
  /// model at once.
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int nonLoopingPlayFlags) override;
  /// False while a looping animation plays or waits or a non-looping one
  /// still does after `dt`. Otherwise true, after dropping the controller's
  /// entries (no animator) or finishing the animator's non-looping play.
  /// Asserts "m_skeletalAnimationController".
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
  // Deletes the animator and both animation controllers.
  void DeleteAnimationParts();
  // Puts the skeletal pose on the models of the dynamic units of the
  // collision model's polygonal level 0, so the collision mesh follows it.
  void PoseCollisionMeshes();
  // The fatal report of an operation that needs the skeletal controller.
  void ReportNoSkeletalController(const char* operation);
};
