#pragma once
// The camera manager of the sets level.

#include <cstdint>
#include <span>

#include "xq/camera/XQCameraManager.h"
#include "xq/camera/XQCameraStaticData.h"
#include "xq/camera/XQCameraTransitionData.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4s.h"
#include "xq/maths/XQQuat.h"
#include "xq/maths/XQVector3.h"

class XQLogicForChaptersForSetsObject;
class XQObjectManagerForSets;
class XQSaveGameChunkHeader;
struct XQCameraAnimationData;
struct XQCameraAnimationKey;
struct XQSetCamera;
struct XQSaveItemsReadContext;
struct XQSaveItemsWriteContext;

/// The camera manager of a set. Once per logic sub-step `Update` places the
/// one scene camera by the handler of the current camera type: the normal
/// camera of the camera volume around the followed point (rails, look-at
/// damping, orientation limits from the set's camera record), a camera
/// animation of the set, the scripted static camera, or the speech camera
/// that frames two objects; a shake can move the normal and static cameras.
/// A change of camera blends over the set's transition for the pair (or the
/// one given by `SetNormalMode`) with a sine ease-out, or cuts. Angles are in
/// radians; the manager hands degrees to the camera. Main thread only.
class XQCameraManagerForSets : public XQCameraManager {
 public:
  /// Which handler places the camera.
  enum CameraType : std::int32_t { CT_ANIM = 0, CT_NORMAL = 1, CT_STATIC = 2, CT_SPEECH = 3 };
  /// Where a camera animation stands.
  enum AnimState : std::int32_t { AS_NONE = 0, AS_STARTED = 1, AS_PLAYING = 2, AS_FINISHED = 3 };

  /// The state of one camera: its world transform and horizontal field of view.
  struct CameraState {
    XQMatrix4s mtx;
    float hfov = 0.0f;
    /// The saved-field list "CameraState": "mtx" (matrix), "hfov" (float), 68 bytes.
    static XQSaveItems& GetSaveItems();
  };

  /// One of the two objects the speech camera frames.
  struct SpObj {
    XQLogicForChaptersForSetsObject* obj = nullptr;
    /// The head bone's index, -1 for none.
    int boneIdx = -1;
    XQVector3 pos{0.0f, 0.0f, 0.0f};
    /// Whether `pos` is valid.
    bool gotPos = false;
    /// The saved-field list "SpObj": "obj" (logic object id, -1 for none),
    /// "boneIdx" (int), "pos" (vector), "gotPos" (bool), 24 bytes.
    static XQSaveItems& GetSaveItems();
  };

  /// Camera ids of `Update`: an index into the set's camera list, or one of these.
  static constexpr std::int32_t kAnimOrStaticCameraId = -1;
  static constexpr std::int32_t kNoCameraId = -2;
  static constexpr std::int32_t kSpeechCameraId = -3;
  /// The bone id of a speech object's head.
  static constexpr std::int32_t kHeadBoneId = 5000;
  /// The code of the manager's own explicit transition in saved games.
  static constexpr std::int32_t kExplicitTransitionCode = -1;

  XQCameraManagerForSets();

  /// The saved-field list "XQCameraManagerForSets" after the base's list (364
  /// bytes with it): the camera definition, rail distance, explicit
  /// transition, animation state, the current camera animation (by the number
  /// of a chunk "CAMANIM_" that names it), the animation time, camera type,
  /// static camera, shake, running transition, speech camera, current camera
  /// state, focus point, the override flags, and last the code of the
  /// transition in use (`GetTraDataCode`). Once read, the record is checked
  /// (`CheckLoadedState`). The game's manager extends it.
  XQSaveItems& GetSaveItems() override;

  /// Places the camera for a logic sub-step of `dt` seconds; returns 1 when
  /// the camera changed without a blend (also kept as
  /// `m_cameraChangedLastUpdate`), else 0.
  virtual std::int32_t Update(float dt);
  /// Takes the engine's scene camera over as the current camera state; the
  /// game's manager does this, here nothing.
  virtual void CaptureSceneCamera() {}
  /// While set, the framework camera does not drive the engine camera (a
  /// cut-scene's camera does); clearing it makes the next update choose the
  /// camera afresh.
  virtual void SetCameraOverride(std::int32_t flag);
  /// Forgets the object the camera follows; returns 0 when done.
  virtual std::int32_t ClearTarget() = 0;

  /// The point the camera looks at; `force` makes camera animations and
  /// fixed-orientation cameras look at it too.
  void SetFollowPosition(const XQVector3& position, bool force) {
    m_focusPoint = position;
    m_forceFocusPoint = force;
  }
  /// Back to the normal cameras of the set's camera volumes, blending over
  /// `blendTime` seconds; 0 or less chooses the camera afresh at once. Stops
  /// any shake.
  virtual void SetNormalMode(float blendTime);
  /// Plays a camera animation of the set (its record; the name and start
  /// time are the caller's and not used) from its start; returns
  /// `ClearTarget`'s answer.
  virtual std::int32_t StartCameraAnimation(const char* name, const XQCameraAnimationData* animData,
                                            float startTime);
  /// True unless a camera animation still runs after `dt` more seconds;
  /// when it ends then, `overrun` is how far past its last key it is.
  virtual bool IsCameraAnimationFinished(float dt, float& overrun);
  /// Holds a static camera at `position` looking at `target`, with the field
  /// of view of a lens of `focalLength` millimetres.
  void SetScriptedCamera(const XQVector3& target, const XQVector3& position, float focalLength);
  /// Frames two objects (their heads, bone 5000, raised by `headYOffset`):
  /// from the point `t` of the way from the first to the second, backed off
  /// by `distance`, turned by the relative pan and tilt (degrees), with a
  /// lens of `focalLength` millimetres.
  virtual void StartSpeechCamera(XQLogicForChaptersForSetsObject* obj0, XQLogicForChaptersForSetsObject* obj1,
                                 float headYOffset, float t, float relPanDegrees, float relTiltDegrees,
                                 float distance, float focalLength);
  /// Shakes the camera: intensity, duration, fade-in and fade-out times.
  virtual void SetShake(float intensity, float timeLeft, float fadeIn, float fadeOut);

  /// The object manager whose set the manager uses (not owned).
  void SetObjectManager(XQObjectManagerForSets* objectManager) { m_objectManager = objectManager; }
  XQObjectManagerForSets* GetObjectManager() const { return m_objectManager; }

  /// Adds a chunk "CAMANIM_" (instance 0) to the saved game whose 4 data bytes
  /// are the string-table offset of the current camera animation's name
  /// (0xFFFFFFFF with no animation, or one the current set does not list);
  /// returns its chunk number.
  std::uint32_t SaveCurrentCameraAnimation(const XQSaveItemsWriteContext& context);
  /// Takes the current camera animation from such a chunk: no name gives none;
  /// a name is looked up among the current set's camera animations. Fails on
  /// data that are not 4 bytes, an offset outside the string table, or a name
  /// the set does not know (the animation is then none).
  bool LoadCurrentCameraAnimation(const XQSaveItemsReadContext& context, const XQSaveGameChunkHeader& chunk);
  /// Checks a record just read: a camera type outside 0..3, an animation
  /// camera without its animation, a speech camera missing an object whose
  /// position is still to be taken, or a static camera of a type whose
  /// fields its record lacks (only types 0, 1 and 2 fit) fail the load.
  bool CheckLoadedState(const XQSaveItemsReadContext& context);

  /// The transition in use as a code: -1 for the explicit transition, else the
  /// object manager's code (0 for none, (from << 16) | to for an entry of the
  /// set's table). A record that is neither is fatal.
  std::int32_t GetTraDataCode() const;
  /// The transition in use from a code: -1 gives the explicit transition, any
  /// other the object manager's transition of the code (none for 0, or when
  /// the set has no transition for the pair). Camera indices outside the
  /// set's table are fatal.
  void SetTraDataCode(std::int32_t code);

  std::int32_t m_lastCamDefIdx = -2;
  float m_cameraRailDistance = 0.0f;
  XQCameraTransitionData m_explicitTraData;
  bool m_explicitTraNextUpdate = false;
  AnimState m_animState = AS_NONE;
  /// The camera animation being played: a record of the current set, or null.
  const XQCameraAnimationData* m_currentCameraAnimation = nullptr;
  float m_currentCameraAnimationTime = 0.0f;
  CameraType m_cameraType = CT_NORMAL;
  XQCameraStaticData m_internalStaticCamera;
  unsigned int m_shakeIsShaking = 0;
  float m_shakeIntensity = 10.0f;
  float m_shakeTimeLeft = 10.0f;
  float m_shakeFadeIn = 3.0f;
  float m_shakeFadeOut = 6.0f;
  float m_shakeCurrentFade = 0.0f;
  bool m_tra = false;
  float m_traTime = 0.0f;
  CameraState m_traStartCamState;
  XQQuat m_traStartCamQuat;
  XQEuler m_traPrevOrient;
  /// The transition in use: null, `m_explicitTraData`, or an entry of the
  /// set's transition table.
  const XQCameraTransitionData* m_traData = nullptr;
  unsigned int m_disableXQCamera = 0;
  SpObj m_spObjs[2];
  float m_spHeadBoneYOffset = 0.0f;
  float m_spT = 0.0f;
  float m_spRelPan = 0.0f;
  float m_spRelTilt = 0.0f;
  float m_spDist = 0.0f;
  float m_spFocalLen = 0.0f;
  CameraState m_curCamState;
  bool m_forceFocusPoint = false;
  XQVector3 m_focusPoint{0.0f, 0.0f, 0.0f};
  bool m_returnToCameraFromCS = false;

 private:
  /// The look-at damping of an orientation difference: pan and tilt are
  /// closed by a share that grows with the square of their size against a
  /// fifth (pan) or a seventh (tilt) of the static camera's field of view,
  /// with nothing closed inside a dead zone; roll is kept.
  XQEuler DampLookAt(const XQEuler& difference, float dt) const;
  // The handlers of the camera types; each fills `m_curCamState` and returns
  // the camera id, setting `cut` for a change that must not blend.
  std::int32_t AnimUpdate(float dt, bool& cut);
  std::int32_t NormalUpdate(float dt, bool& cut);
  std::int32_t StaticUpdate(float dt, bool& cut);
  std::int32_t SpeechUpdate(float dt, bool& cut);
  // Places the camera of a camera record of the set (or the static camera).
  void ComputeFromRecord(float dt, const XQSetCamera& record, bool snap);
  // Moves a position by the shake and advances it.
  void ApplyShake(float dt, XQVector3& position);
  // The keys of the current camera animation in the current set (none
  // without a set or an animation of it).
  std::span<const XQCameraAnimationKey> CurrentKeys() const;
  // Leaving the speech camera forgets its objects.
  void LeaveSpeechCamera();
  // Hands the state to the camera, blending from the start state when a
  // blend runs.
  void ApplyToCamera(float dt);

  XQObjectManagerForSets* m_objectManager = nullptr;
};
