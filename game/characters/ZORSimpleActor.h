#pragma once
// The game's simplest character: a placed object with a head that looks.

#include <cstdint>

#include "game/characters/ZORHeadJoint.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

class XQObject;

/// A character's permission for procedural modifications (head look, leg
/// IK): off, automatic, always on.
inline constexpr std::uint32_t ZOR_IK_OFF = 0;
inline constexpr std::uint32_t ZOR_IK_AUTO = 1;
inline constexpr std::uint32_t ZOR_IK_ON = 2;

/// Bone ids of character models: the head, the two joints below it and the
/// look bone (also the reference bone of root motion).
inline constexpr std::int32_t ZOR_BONE_HEAD = 5000;
inline constexpr std::int32_t ZOR_BONE_SECOND_JOINT = 200;
inline constexpr std::int32_t ZOR_BONE_THIRD_JOINT = 100;
inline constexpr std::int32_t ZOR_BONE_LOOK = 6000;

/// Stare modes of the head look.
enum ZORStareMode : std::int32_t {
  ZOR_STARE_NONE = 0,
  ZOR_STARE_BLENDING_IN = 1,
  ZOR_STARE_BLENDING_OUT = 2,
  ZOR_STARE_HELD = 3,
};

/// Every character of the game: a placed object with an object animator and
/// a router (object type 100 for a character that does not walk) that can
/// stare at a position, a location, an object or one of its bones for a
/// time. The head and the two joints below it turn toward the target within
/// limits while the stare weight blends in (pi/6 s), holds and blends out.
/// Stare positions beyond +-10000 in any axis, or not numbers, stop the
/// stare. The procedural-modification permission gates the head look (and
/// the player's leg IK). The joints' bones are found when a model is set
/// (`FindHeadBones`, by the walking actor); a plain simple actor has none
/// and so no head look. Main thread only.
class ZORSimpleActor : public XQObjectForSetsRW {
 public:
  /// Object type 100.
  ZORSimpleActor();

  /// The list "ZORSimpleActor" (parent "XQObjectForSetsRW"): head-adjust
  /// pan and tilt, the stare flag, position, time and decay time, the three
  /// head limits and the permission. A permission outside the three values
  /// fails the read.
  XQSaveItems& GetSaveItems() override;
  /// The framework's update, then, unless the permission is off, the
  /// procedural modifications; when they ran, the facial channels are
  /// applied again and the model is updated.
  void Update(float dt) override;
  /// Stops staring, then the framework's deactivation.
  void Deactivate() override;
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int playFlags) override;

  /// 0 for a character that does not turn.
  virtual float GetDisplayPan() const { return 0.0f; }
  /// 0 for a character that does not turn.
  virtual float GetTargetPan() const { return 0.0f; }
  /// 0.1 for the slow rate; 0.2 while staring or while the decay time is
  /// positive; else 1.
  virtual float GetMoveAnimationRate(bool slow) const;
  /// The head look (`UpdateHeadLook`); true.
  virtual bool UpdateProceduralModifications(float dt);
  /// The skeletal controller plays a non-looping animation now.
  virtual bool IsPlayingIdle() const;

  /// Looks at `position` (none: stop) for `time` seconds (0: until
  /// stopped). A new look starts all joints blending at pi/2 rad/s once,
  /// then the turn rate is 0 until a stop.
  void StareAtPosition(const XQVector3* position, float time);
  /// Looks at a location at pi/2 rad/s.
  void StareAtLocation(const XQVector3& position, float time);
  /// Looks at `position` (none: stop) turning at `degreesPerSecond`.
  void StareAtPositionWithSpeed(const XQVector3* position, float time, float degreesPerSecond);
  /// Follows an object (its position, or the bone's of its model when
  /// `bone` is not -1) turning at `degreesPerSecond`; none stops.
  void StareAtObjectBone(XQObject* object, std::int32_t bone, float time, float degreesPerSecond);
  /// `StareAtObjectBone` at 90 degrees per second.
  void StareAtObject(XQObject* object, std::int32_t bone, float time);
  /// Stops: the look blends out when one was active.
  void StopStaring();

  /// Asserts "permission == ZOR_IK_OFF || permission == ZOR_IK_AUTO ||
  /// permission == ZOR_IK_ON"; a value refused is not stored.
  void SetProceduralModificationsPermission(std::uint32_t permission);
  std::uint32_t GetProceduralModificationsPermission() const { return m_proceduralModificationsPermission; }
  /// Sets the object animator's auto-correction (asserts "m_objectAnimator").
  void SetAutoCorrectionEnabled(bool on);

  /// The world position of the look bone; false without a model or look
  /// bone.
  virtual bool GetHeadPosition(XQVector3& out) const;
  /// Every component a number within -10000 .. 10000.
  static bool IsValidActorPosition(const XQVector3& position);

  /// Finds the joints' bones and the look bone on the model (-1 each
  /// without a model or bone).
  void FindHeadBones();
  /// The look bone (-1: none).
  void SetLookBone(std::int32_t bone) { m_lookBoneIndex = bone; }
  std::int32_t GetLookBone() const { return m_lookBoneIndex; }

  const ZORHeadJoint& GetJoint(int i) const { return m_joints[i]; }
  ZORStareMode GetStareMode() const { return m_stareMode; }
  float GetStareWeight() const { return m_stareWeight; }
  bool IsStaring() const { return m_headStare; }
  const XQVector3& GetStarePosition() const { return m_headStareAtPosition; }
  float GetStareTime() const { return m_headStareAtTime; }
  float GetHeadTurnRate() const { return m_headTurnRate; }

  std::int32_t m_headBoneIndex = -1;
  std::int32_t m_secondJointBoneIndex = -1;
  std::int32_t m_thirdJointBoneIndex = -1;
  float m_headAdjustPan = 0.0f;
  float m_headAdjustTilt = 0.0f;
  bool m_headStare = false;
  XQVector3 m_headStareAtPosition{0.0f, 0.0f, 0.0f};
  float m_headStareAtTime = 0.0f;
  float m_headStareAtDecayTime = 0.0f;
  float m_maxHeadPanAdjustRotation = 40.0f;
  float m_maxHeadTiltAdjustRotation = 15.0f;
  float m_minHeadTiltAdjustRotation = -25.0f;

 protected:
  /// The character's own logic object's float variable of this name, when
  /// it has one (the stare limits "stare_max_pan", "stare_max_tilt" and
  /// "stare_min_tilt"). Asks the state variables of the logic object that
  /// owns the model.
  virtual bool ReadOwnFloat(const char* name, float& out) const;
  /// One frame of the head look.
  void UpdateHeadLook(float dt);
  /// Begins a stare at a valid position.
  void StartStare(const XQVector3& position, float time);

  std::uint32_t m_proceduralModificationsPermission = ZOR_IK_AUTO;
  std::int32_t m_lookBoneIndex = -1;
  ZORStareMode m_stareMode = ZOR_STARE_NONE;
  float m_stareWeight = 0.0f;
  float m_stareWeightPhase = 0.0f;
  float m_headTurnRate = 0.0f;
  XQObject* m_stareTargetObject = nullptr;
  std::int32_t m_stareTargetBone = -1;
  ZORHeadJoint m_joints[3];

 private:
  // Refuses a saved permission outside the three values.
  bool CheckLoadedFields(const XQSaveItemsReadContext& context);
  // The position a stare at the object (and bone) looks at; false when
  // there is none.
  static bool TargetPosition(XQObject* object, std::int32_t bone, XQVector3& out);
};
