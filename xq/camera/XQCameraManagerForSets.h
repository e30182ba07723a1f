#pragma once
// The camera manager of the sets level.

#include <cstdint>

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
struct XQSaveItemsReadContext;
struct XQSaveItemsWriteContext;

/// The camera manager of a set: the cameras of the set's camera volumes, the
/// set's camera animations, a scripted static camera, the speech camera that
/// frames two objects, the shake, and blends between cameras through the
/// set's transition table. So far only the state that a saved game keeps and
/// its saved-field list exist.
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

  /// The code of the manager's own explicit transition in saved games.
  static constexpr std::int32_t kExplicitTransitionCode = -1;

  XQCameraManagerForSets();

  /// The saved-field list "XQCameraManagerForSets" after the base's list (364
  /// bytes with it): the camera definition, rail distance, explicit
  /// transition, animation state, the current camera animation (by the number
  /// of a chunk "CAMANIM_" that names it), the animation time, camera type,
  /// static camera, shake, running transition, speech camera, current camera
  /// state, focus point, the override flags, and last the code of the
  /// transition in use (`GetTraDataCode`). The game's manager extends it.
  XQSaveItems& GetSaveItems() override;

  /// Places the camera for a logic sub-step of `dt` seconds; the answer is
  /// the manager's result for the step (0 while the set cameras are not
  /// placed here yet).
  virtual std::int32_t Update(float dt);
  /// Back to the normal cameras of the set's camera volumes, blending over
  /// `blendTime` seconds; 0 or less chooses the camera afresh at once.
  virtual void SetNormalMode(float blendTime);
  /// The scripts' camera override (0: none).
  virtual void SetCameraOverride(std::int32_t cameraOverride) { m_cameraOverride = cameraOverride; }
  std::int32_t GetCameraOverride() const { return m_cameraOverride; }
  /// Forgets the object the camera follows; the game's manager has one.
  virtual void ClearTarget() {}
  /// Plays a camera animation of the set (its name and record) from
  /// `startTime` seconds into it.
  virtual void StartCameraAnimation(const char* name, const XQCameraAnimationData* animData, float startTime);
  /// Frames two objects with the speech camera: relative pan and tilt,
  /// distance, focal length, head offset and the blend between the objects.
  virtual void StartSpeechCamera(XQLogicForChaptersForSetsObject* obj1, XQLogicForChaptersForSetsObject* obj2,
                                 float relPan, float relTilt, float dist, float focalLen, float headOffset,
                                 float t);
  /// Shakes the camera: intensity, duration, fade-in and fade-out times.
  virtual void SetShake(float intensity, float time, float fadeIn, float fadeOut);
  /// True unless a camera animation still runs after `dt` more seconds;
  /// `overrun` how far past its end it finished (0 here).
  virtual bool IsCameraAnimationFinished(float dt, float& overrun);
  /// The blend time of the last switch to normal mode.
  float GetNormalModeBlendTime() const { return m_normalModeBlendTime; }

  /// The object manager whose set the manager uses (not owned).
  void SetObjectManager(XQObjectManagerForSets* objectManager) { m_objectManager = objectManager; }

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
  std::int32_t m_cameraOverride = 0;
  float m_normalModeBlendTime = 0.0f;
  XQObjectManagerForSets* m_objectManager = nullptr;
};
