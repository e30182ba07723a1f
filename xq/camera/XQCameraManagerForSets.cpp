/*
 * Computes the scene camera once per frame in one of four modes: a camera animation, the set's own
 * cameras, a fixed scripted camera, or a view of two speakers. The starting methods record the
 * mode and its parameters. `Update` then runs the mode's step, which writes the unblended result
 * to `m_curCamState` and returns a camera id; a new id or a reported cut selects a transition, and
 * `ApplyToCamera` sends the result or a blend to the engine camera. Setting `m_lastCamDefIdx` to
 * `kNoCameraId` makes the next id count as a change.
 */
#include "xq/camera/XQCameraManagerForSets.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyQuaternion.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQFrame.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/objectmanager/XQPolyline.h"
#include "xq/objectmanager/XQSetDataFile.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

constexpr const char* kCameraAnimationIdent = "CAMANIM_";
// A loaded name offset with this value means that no animation was current.
constexpr std::uint32_t kNoName = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegreesToRadians = kPi / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / kPi;
// The rail follows the focus point's projection at this rate per second.
constexpr float kRailRate = 4.0f;
// Look-at errors below this share of the field of view, squared, are left.
constexpr float kLookAtDeadZone = 0.2f;

// The horizontal field of view of a lens of `focalLength` millimetres on a
// frame 1.3333334 inches wide.
float FieldOfViewOfLens(float focalLength) {
  // Half the frame width over the focal length in inches is the tangent of half the angle. A 50 mm
  // lens is 1.9685 inches, which gives about 0.653 radians, or 37.4 degrees.
  return 2.0f * std::atan2(0.6666667f, focalLength * 0.03937f);
}

// `s` is not clamped, so values outside 0 to 1 go beyond the two end points.
XQVector3 Lerp(const XQVector3& from, const XQVector3& to, float s) {
  return XQVector3(from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * s, from.z + (to.z - from.z) * s);
}

// The logic core of the sets level, which knows the current set's camera
// animations.
XQLogicForChaptersForSetsCore* SetsCore() {
  auto* core = dynamic_cast<XQLogicForChaptersForSetsCore*>(XQLogicForChaptersForSetsObject::GetLogicCore());
  XQ_ASSERT(core);
  return core;
}

}  // namespace

XQCameraManagerForSets::XQCameraManagerForSets() {
  m_internalStaticCamera.sd.type = 1;
  // Needed even if no scripted camera is ever set, because `DampLookAt` divides by this angle in
  // the other modes too.
  m_internalStaticCamera.sd.hfov = 1.0471975511965976f;  // pi / 3
}

XQSaveItems& XQCameraManagerForSets::CameraState::GetSaveItems() {
  using Items = XQSaveItemsT<CameraState>;
  static Items items(nullptr, "CameraState");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeObj<XQMatrix4s>>(&CameraState::mtx, "mtx", -1);
    items.AddSingleItem<Items::TypeT<float>>(&CameraState::hfov, "hfov", -1);
  }
  return items;
}

XQSaveItems& XQCameraManagerForSets::SpObj::GetSaveItems() {
  using Items = XQSaveItemsT<SpObj>;
  static Items items(nullptr, "SpObj");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(&SpObj::obj, "obj", -1);
    items.AddSingleItem<Items::TypeT<int>>(&SpObj::boneIdx, "boneIdx", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&SpObj::pos, "pos", -1);
    items.AddSingleItem<Items::TypeBool>(&SpObj::gotPos, "gotPos", -1);
  }
  return items;
}

XQSaveItems& XQCameraManagerForSets::GetSaveItems() {
  using M = XQCameraManagerForSets;
  using Items = XQSaveItemsT<M>;
  using Float = Items::TypeT<float>;
  using Bool = Items::TypeBool;
  using Unsigned = Items::TypeT<unsigned int>;
  static Items items(&XQCameraManager::GetSaveItems(), "XQCameraManagerForSets");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<int>>(&M::m_lastCamDefIdx, "m_lastCamDefIdx", -1);
    items.AddSingleItem<Float>(&M::m_cameraRailDistance, "m_cameraRailDistance", -1);
    items.AddSingleItem<Items::TypeObj<XQCameraTransitionData>>(&M::m_explicitTraData, "m_explicitTraData",
                                                                -1);
    items.AddSingleItem<Bool>(&M::m_explicitTraNextUpdate, "m_explicitTraNextUpdate", -1);
    items.AddSingleItem<Items::TypeEnum<AnimState>>(&M::m_animState, "m_animState", -1);
    // The current animation is a pointer, which means nothing in a later run, so its name is saved
    // in a chunk of its own and looked up again on load.
    items.AddHackItem(&M::SaveCurrentCameraAnimation, &M::LoadCurrentCameraAnimation,
                      "CurrentCameraAnimation(Hack)", -1);
    items.AddSingleItem<Float>(&M::m_currentCameraAnimationTime, "m_currentCameraAnimationTime", -1);
    items.AddSingleItem<Items::TypeEnum<CameraType>>(&M::m_cameraType, "m_cameraType", -1);
    items.AddSingleItem<Items::TypeObj<XQCameraStaticData>>(&M::m_internalStaticCamera,
                                                            "m_internalStaticCamera", -1);
    items.AddSingleItem<Unsigned>(&M::m_shakeIsShaking, "m_shakeIsShaking", -1);
    items.AddSingleItem<Float>(&M::m_shakeIntensity, "m_shakeIntensity", -1);
    items.AddSingleItem<Float>(&M::m_shakeTimeLeft, "m_shakeTimeLeft", -1);
    items.AddSingleItem<Float>(&M::m_shakeFadeIn, "m_shakeFadeIn", -1);
    items.AddSingleItem<Float>(&M::m_shakeFadeOut, "m_shakeFadeOut", -1);
    items.AddSingleItem<Float>(&M::m_shakeCurrentFade, "m_shakeCurrentFade", -1);
    items.AddSingleItem<Bool>(&M::m_tra, "m_tra", -1);
    items.AddSingleItem<Float>(&M::m_traTime, "m_traTime", -1);
    items.AddSingleItem<Items::TypeObj<CameraState>>(&M::m_traStartCamState, "m_traStartCamState", -1);
    items.AddSingleItem<Items::TypeObj<XQQuat>>(&M::m_traStartCamQuat, "m_traStartCamQuat", -1);
    items.AddSingleItem<Items::TypeObj<XQEuler>>(&M::m_traPrevOrient, "m_traPrevOrient", -1);
    items.AddArrayItem<Items::TypeObj<SpObj>>(&M::m_spObjs, "m_spObjs", -1);
    items.AddSingleItem<Float>(&M::m_spHeadBoneYOffset, "m_spHeadBoneYOffset", -1);
    items.AddSingleItem<Float>(&M::m_spT, "m_spT", -1);
    items.AddSingleItem<Float>(&M::m_spRelPan, "m_spRelPan", -1);
    items.AddSingleItem<Float>(&M::m_spRelTilt, "m_spRelTilt", -1);
    items.AddSingleItem<Float>(&M::m_spDist, "m_spDist", -1);
    items.AddSingleItem<Float>(&M::m_spFocalLen, "m_spFocalLen", -1);
    items.AddSingleItem<Items::TypeObj<CameraState>>(&M::m_curCamState, "m_curCamState", -1);
    items.AddSingleItem<Bool>(&M::m_forceFocusPoint, "m_forceFocusPoint", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&M::m_focusPoint, "m_focusPoint", -1);
    items.AddSingleItem<Unsigned>(&M::m_disableXQCamera, "m_disableXQCamera", -1);
    items.AddSingleItem<Bool>(&M::m_returnToCameraFromCS, "m_returnToCameraFromCS", -1);
    // `m_traData` is a pointer as well and travels as an integer code.
    items.AddVirtItem<Items::TypeT<int>>(&M::GetTraDataCode, &M::SetTraDataCode, "TraData(Virt)", -1);
    // The check reads fields that the items above restore, so keep it after them.
    items.AddLoadCallbackItem(&M::CheckLoadedState, "XQCameraManagerForSets(LoadCallback)", -1);
  }
  return items;
}

std::uint32_t XQCameraManagerForSets::SaveCurrentCameraAnimation(const XQSaveItemsWriteContext& context) {
  XQSaveGameChunkWriter writer(kCameraAnimationIdent, 0);
  const char* name =
      m_currentCameraAnimation ? SetsCore()->GetCameraAnimationName(m_currentCameraAnimation) : nullptr;
  XQStreamGrowableMemory data;
  // The chunk's data is this one 32-bit offset; the text itself goes to the chunk's strings. The
  // loader insists on exactly these four bytes.
  XQSaveItems::WriteU32(data, writer.AddString(name));
  writer.GetDataBuffer().AssignFromStream(data);
  return context.m_saveGame->AddChunk(writer);
}

// Fails on a wrong data size, an invalid offset, an empty name or a name the current set does not
// know. The set therefore has to be in place before this runs.
bool XQCameraManagerForSets::LoadCurrentCameraAnimation(const XQSaveItemsReadContext&,
                                                        const XQSaveGameChunkHeader& chunk) {
  if (chunk.GetDataSize() != 4) return false;
  const std::optional<std::uint32_t> offset = chunk.GetDataReader().ReadU32LE(0);
  if (!offset || !chunk.IsStringIdValid(*offset)) return false;
  // Dropped before the lookup, so a name that is not found leaves no animation instead of the
  // previous one.
  m_currentCameraAnimation = nullptr;
  if (*offset == kNoName) return true;
  const char* name = chunk.GetString(*offset);
  if (!name || name[0] == '\0') return false;
  m_currentCameraAnimation = SetsCore()->FindCameraAnimationByName(name);
  return m_currentCameraAnimation != nullptr;
}

// Turns the pointer into a code that `SetTraDataCode` can reverse. The explicit transition is a
// member of this object and not one of the set's, so it is tested first and has its own code. As 0
// stands for no transition, an index has to be non-zero to survive the round trip.
std::int32_t XQCameraManagerForSets::GetTraDataCode() const {
  if (m_traData == &m_explicitTraData) return kExplicitTransitionCode;
  if (!m_traData) return 0;
  XQ_ASSERT(m_objectManager);
  return m_objectManager ? m_objectManager->GetCameraTransitionIndex(m_traData) : 0;
}

void XQCameraManagerForSets::SetTraDataCode(std::int32_t code) {
  if (code == kExplicitTransitionCode) {
    m_traData = &m_explicitTraData;
    return;
  }
  if (code == 0) {
    m_traData = nullptr;
    return;
  }
  // Only an index into the set's transitions needs the object manager; the two codes above are
  // restored without it.
  XQ_ASSERT(m_objectManager);
  m_traData = m_objectManager ? m_objectManager->GetCameraTransitionFromIndex(code) : nullptr;
}

bool XQCameraManagerForSets::CheckLoadedState(const XQSaveItemsReadContext&) {
  // Relies on `CT_ANIM` being the lowest and `CT_SPEECH` the highest enumerator; a mode added
  // outside that range would be refused.
  if (m_cameraType < CT_ANIM || m_cameraType > CT_SPEECH) return false;
  if (m_cameraType == CT_ANIM && !m_currentCameraAnimation) return false;
  if (m_cameraType == CT_SPEECH) {
    for (const SpObj& o : m_spObjs) {
      // Once a speaker's position has been captured its object is no longer read, so a null object
      // is acceptable then.
      if (!o.gotPos && !o.obj) return false;
    }
  }
  // The static camera's record has room for the orientation only: types
  // with a rail or limits would read fields it does not have.
  return m_internalStaticCamera.sd.type <= 2;
}

// Call this before changing `m_cameraType`: it tests the mode being left, and after the change it
// would return early and keep the speakers' object pointers.
void XQCameraManagerForSets::LeaveSpeechCamera() {
  if (m_cameraType != CT_SPEECH) return;
  m_spObjs[0] = SpObj{};
  m_spObjs[1] = SpObj{};
}

void XQCameraManagerForSets::SetCameraOverride(std::int32_t flag) {
  m_disableXQCamera = flag != 0 ? 1u : 0u;
  // Makes the next `Update` look up a transition even though the camera id may be the same as
  // before the override.
  if (flag == 0) m_returnToCameraFromCS = true;
}

void XQCameraManagerForSets::SetNormalMode(float blendTime) {
  m_animState = AS_NONE;
  LeaveSpeechCamera();
  m_cameraType = CT_NORMAL;
  m_shakeIsShaking = 0;
  // Written as a negation so that NaN takes the same path as zero and negative times.
  if (!(blendTime > 0.0f)) {
    // The camera is chosen afresh, without a blend.
    m_lastCamDefIdx = kNoCameraId;
    m_explicitTraNextUpdate = false;
    return;
  }
  m_explicitTraData.time = blendTime;
  // Good for one update only. If the camera id does not change in that update, `Update` clears the
  // flag and no blend takes place.
  m_explicitTraNextUpdate = true;
}

std::int32_t XQCameraManagerForSets::StartCameraAnimation(const char* /*name*/,
                                                          const XQCameraAnimationData* animData,
                                                          float /*startTime*/) {
  // Only the pointer is kept, so the data must stay valid while the animation is current. Null is
  // allowed: it yields no keys, and `AnimUpdate` finishes at once.
  m_currentCameraAnimation = animData;
  m_currentCameraAnimationTime = 0.0f;
  m_lastCamDefIdx = kNoCameraId;
  m_animState = AS_STARTED;
  LeaveSpeechCamera();
  m_cameraType = CT_ANIM;
  return ClearTarget();
}

// An empty span stands for no animation or no object manager; both callers treat it as an
// animation that is already over.
std::span<const XQCameraAnimationKey> XQCameraManagerForSets::CurrentKeys() const {
  if (!m_currentCameraAnimation || !m_objectManager) return {};
  return m_objectManager->GetSetImage().CameraAnimationKeys(m_currentCameraAnimation);
}

// Tells whether the animation will have ended `dt` from now, without advancing it, and by how much
// it would run over. With 31 keys at 30 per second the last key is at 1.0 s; at 0.95 s with a `dt`
// of 0.1, 31.5 is past key 30 and `overrun` is 0.05.
bool XQCameraManagerForSets::IsCameraAnimationFinished(float dt, float& overrun) {
  // `overrun` is not written on this path, so the caller has to initialise it.
  if (m_animState != AS_STARTED && m_animState != AS_PLAYING) return true;
  const float t = m_currentCameraAnimationTime + dt;
  const std::size_t n = CurrentKeys().size();
  const float rate = m_currentCameraAnimation ? m_currentCameraAnimation->keyRate : 0.0f;
  // Without keys, or with a rate that never reaches the last key, the
  // animation is over at once.
  if (n == 0 || !(rate > 0.0f)) {
    overrun = t;
    return true;
  }
  const auto last = static_cast<float>(n - 1);
  if (n >= 2 && rate * t < last) return false;
  overrun = t - last / rate;
  return true;
}

void XQCameraManagerForSets::SetScriptedCamera(const XQVector3& target, const XQVector3& position,
                                               float focalLength) {
  m_animState = AS_NONE;
  // Makes `StaticUpdate` snap to the new view and `Update` see a change even if a scripted camera
  // or an animation, which share one id, was active before.
  m_lastCamDefIdx = kNoCameraId;
  m_internalStaticCamera.sd.type = 1;
  m_internalStaticCamera.sd.position = position;
  m_internalStaticCamera.sd.hfov = FieldOfViewOfLens(focalLength);
  // Stored as a record's angles: those of the way from the target to the
  // position, which the record's convention turns round.
  XQEuler away;
  away.SetFromDirection(target, position);
  m_internalStaticCamera.ntd = XQCameraNonTrackerData{away.m_pan, away.m_tilt, away.m_roll};
  LeaveSpeechCamera();
  m_cameraType = CT_STATIC;
}

// Stores the speakers without reading their positions; the first `SpeechUpdate` does that. An
// object without a model gets bone index -1 and is framed at its own height.
void XQCameraManagerForSets::StartSpeechCamera(XQLogicForChaptersForSetsObject* obj0,
                                               XQLogicForChaptersForSetsObject* obj1, float headYOffset,
                                               float t, float relPanDegrees, float relTiltDegrees,
                                               float distance, float focalLength) {
  XQLogicForChaptersForSetsObject* objects[2] = {obj0, obj1};
  for (int i = 0; i < 2; ++i) {
    XQModel* model = objects[i] ? objects[i]->GetModel() : nullptr;
    m_spObjs[i] =
        SpObj{objects[i], model ? model->FindBone(kHeadBoneId) : -1, XQVector3(0.0f, 0.0f, 0.0f), false};
  }
  m_spHeadBoneYOffset = headYOffset;
  m_spT = t;
  m_spRelPan = relPanDegrees * kDegreesToRadians;
  m_spRelTilt = relTiltDegrees * kDegreesToRadians;
  m_spDist = distance;
  m_spFocalLen = focalLength;
  m_cameraType = CT_SPEECH;
  // A new speech camera straight after another one must also count as a change, although both use
  // the same id.
  m_lastCamDefIdx = kNoCameraId;
}

void XQCameraManagerForSets::SetShake(float intensity, float timeLeft, float fadeIn, float fadeOut) {
  m_shakeIsShaking = 1;
  m_shakeIntensity = intensity;
  m_shakeTimeLeft = timeLeft;
  m_shakeFadeIn = fadeIn;
  m_shakeFadeOut = fadeOut;
  // The fade value runs from 0 to `fadeIn` and is divided by it in `ApplyShake`. Without a fade-in
  // there is no division, so it starts at 1, full strength.
  m_shakeCurrentFade = fadeIn == 0.0f ? 1.0f : 0.0f;
}

std::int32_t XQCameraManagerForSets::Update(float dt) {
  // Copied before the step overwrites it, as the start of a possible blend. It is the unblended
  // state, so a change during a blend starts from that blend's target.
  const CameraState previous = m_curCamState;
  bool cut = false;
  std::int32_t id = m_lastCamDefIdx;
  switch (m_cameraType) {
    case CT_ANIM:
      id = AnimUpdate(dt, cut);
      break;
    case CT_NORMAL:
      id = NormalUpdate(dt, cut);
      break;
    case CT_STATIC:
      id = StaticUpdate(dt, cut);
      break;
    case CT_SPEECH:
      id = SpeechUpdate(dt, cut);
      break;
  }

  const bool changed = cut || id != m_lastCamDefIdx;
  if (changed || m_returnToCameraFromCS) {
    m_returnToCameraFromCS = false;
    if (m_explicitTraNextUpdate) {
      m_traData = &m_explicitTraData;
    } else {
      // The lookup needs both the old and the new id, which is one reason `m_lastCamDefIdx` is not
      // updated until the end.
      m_traData = m_objectManager ? m_objectManager->GetCameraTransition(m_lastCamDefIdx, id) : nullptr;
    }
    // A change ends any blend still running, whether or not a new one follows.
    m_tra = false;
    // A blend of no length (or of none at all, NaN) is a cut.
    if (m_traData && m_traData->time > 0.0f) {
      m_traTime = 0.0f;
      m_tra = true;
      m_traStartCamState = previous;
      m_traStartCamQuat = XQQuat::FromMatrix(previous.mtx);
    }
  }
  // Cleared in every update, used or not, so an explicit blend cannot attach itself to a later
  // camera change.
  m_explicitTraNextUpdate = false;
  // While overridden, the cut-scene's camera drives the engine camera.
  if (m_camera) m_camera->SetValid(m_disableXQCamera == 0);

  ApplyToCamera(dt);

  // Written only now because the steps compare against the old id to decide whether to snap.
  m_lastCamDefIdx = id;
  // Read after `ApplyToCamera`, which may already have ended the blend: one of 0.02 s in a frame
  // of 0.033 s is reported as a cut.
  m_cameraChangedLastUpdate = changed && !m_tra ? 1u : 0u;
  return static_cast<std::int32_t>(m_cameraChangedLastUpdate);
}

void XQCameraManagerForSets::ApplyToCamera(float dt) {
  // A blend restored without its transition, or one of no length, ends.
  const float length = m_traData ? m_traData->time : 0.0f;
  if (m_tra && !(length > 0.0f)) m_tra = false;
  XQFrame* frame = m_camera ? m_camera->GetFrame() : nullptr;
  if (!m_tra) {
    if (frame) frame->SetLocalTransform(m_curCamState.mtx);
    if (m_camera) m_camera->SetFieldOfView(m_curCamState.hfov * kRadiansToDegrees);
    return;
  }
  // Ease out: fast at first, settling on the new camera.
  const float s = std::sin(m_traTime / length * kPi / 2.0f);
  // The target is read afresh each frame, so the blend ends on the camera's current place even if
  // that camera moves meanwhile.
  const XQQuat rotation = XQQuat::Slerp(m_traStartCamQuat, XQQuat::FromMatrix(m_curCamState.mtx), s);
  XQMatrix4 blended(QyQuaternion(rotation.v.x, rotation.v.y, rotation.v.z, rotation.s));
  blended.pos = Lerp(m_traStartCamState.mtx.pos, m_curCamState.mtx.pos, s);
  const float hfov = m_traStartCamState.hfov + (m_curCamState.hfov - m_traStartCamState.hfov) * s;
  if (frame) frame->SetLocalTransform(blended);
  if (m_camera) m_camera->SetFieldOfView(hfov * kRadiansToDegrees);
  // Advanced after use, so the first blended frame shows exactly the start state. Ending the blend
  // past `length` keeps the ratio above from exceeding 1.
  m_traTime += dt;
  if (m_traTime > length) m_tra = false;
}

std::int32_t XQCameraManagerForSets::NormalUpdate(float dt, bool& /*cut*/) {
  const std::int32_t id = m_objectManager ? m_objectManager->GetCurrentCameraIndex() : -1;
  if (id < 0) {
    XQFatalError(__FILE__, __LINE__, "%s -- follow object not in any camera volume",
                 "XQCameraManagerForSets::NormalUpdate");
    // Returning the old id means no change: `m_curCamState` keeps its last value and no transition
    // starts.
    return m_lastCamDefIdx;
  }
  const XQSetCamera* record = m_objectManager->GetSetImage().Camera(static_cast<std::uint32_t>(id));
  XQ_ASSERT(record);
  if (!record) return m_lastCamDefIdx;
  ComputeFromRecord(dt, *record, id != m_lastCamDefIdx);
  return id;
}

// Reuses the record path with a temporary record. Only the static data and the orientation are
// filled in, so the type must not ask for paths or limits; `CheckLoadedState` enforces that for
// loaded data.
std::int32_t XQCameraManagerForSets::StaticUpdate(float dt, bool& /*cut*/) {
  XQSetCamera record;
  record.sd = m_internalStaticCamera.sd;
  record.orientation = m_internalStaticCamera.ntd;
  ComputeFromRecord(dt, record, m_lastCamDefIdx != kAnimOrStaticCameraId);
  return kAnimOrStaticCameraId;
}

XQEuler XQCameraManagerForSets::DampLookAt(const XQEuler& difference, float dt) const {
  const float fov = m_internalStaticCamera.sd.hfov;
  const float x = difference.m_pan / (fov / 5.0f);
  const float y = difference.m_tilt / (fov / 7.0f);
  const float px = std::max(0.0f, x * x - kLookAtDeadZone);
  const float py = std::max(0.0f, y * y - kLookAtDeadZone);
  return XQEuler(difference.m_pan * std::min(1.0f, dt * px), difference.m_tilt * std::min(1.0f, dt * py),
                 difference.m_roll);
}

void XQCameraManagerForSets::ApplyShake(float dt, XQVector3& position) {
  float c;
  // The fade-out takes precedence over the fade-in. With an intensity of 4, a fade-out of 0.5 and
  // 0.25 left, `c` is 2, which moves each axis by at most 0.02.
  if (m_shakeFadeOut > 0.0f && m_shakeFadeOut >= m_shakeTimeLeft) {
    c = m_shakeTimeLeft * m_shakeIntensity / m_shakeFadeOut;
  } else {
    c = m_shakeCurrentFade * m_shakeIntensity;
    if (m_shakeFadeIn > 0.0f) c /= m_shakeFadeIn;
  }
  // The time left serves as the phase, and the offsets of 0.6 keep the three axes from moving in
  // step.
  const float s = m_shakeTimeLeft * 100.0f;
  position.y += std::sin(s) * c / 100.0f;
  position.x += std::sin(s + 0.6f) * c / 100.0f;
  position.z += std::sin(s - 0.6f) * c / 100.0f;
  // Stops at `m_shakeFadeIn`, where the ratio above reaches 1. Without a fade-in the value of 1 is
  // already above it and stays.
  if (m_shakeCurrentFade < m_shakeFadeIn)
    m_shakeCurrentFade = std::min(m_shakeCurrentFade + dt, m_shakeFadeIn);
  m_shakeTimeLeft -= dt;
  if (m_shakeTimeLeft <= 0.0f) m_shakeIsShaking = 0;
}

void XQCameraManagerForSets::ComputeFromRecord(float dt, const XQSetCamera& record, bool snap) {
  // Bit 1 puts the camera on a rail, bit 2 uses the record's stored orientation and bit 4 applies
  // pan and tilt limits. Without bit 2 the camera looks at the focus point.
  const std::uint32_t flags = XQSetDataFile::GetCameraInfoMask(static_cast<std::int32_t>(record.sd.type));

  XQVector3 position = record.sd.position;
  if ((flags & 1u) != 0) {
    // On a rail: the focus point's place along the guide path, smoothed, is
    // the same share of the rail path.
    XQPolyline guide;
    XQPolyline rail;
    if (m_objectManager) {
      guide = m_objectManager->GetSetImage().Path(record.guidePath);
      rail = m_objectManager->GetSetImage().Path(record.railPath);
    }
    XQVector3 nearest;
    float distance = 0.0f;
    ClosestPoint(guide, m_focusPoint, nearest, distance);
    // Five units along a guide of 20 give 0.25, which on a rail of 8 is the point 2 units along. A
    // guide without length gives 0 and avoids the division.
    const float f = guide.totalLength > 0.0f ? distance / guide.totalLength : 0.0f;
    if (snap) {
      m_cameraRailDistance = f;
    } else {
      // Closes part of the gap each frame: at a `dt` of 0.05 it is 20 percent of what remains.
      m_cameraRailDistance += (f - m_cameraRailDistance) * dt * kRailRate;
    }
    position = PointAtDistance(rail, m_cameraRailDistance * rail.totalLength);
  }
  // Comes before the aiming, so a camera that looks at the focus point aims from the shaken
  // position.
  if (m_shakeIsShaking) ApplyShake(dt, position);

  XQEuler angles;
  if ((flags & 2u) != 0 && !m_forceFocusPoint) {
    // Undoes the stored convention, which points from the subject back to the camera: a stored pan
    // of pi / 2 and tilt of 0.2 become -pi / 2 and -0.2.
    angles = XQEuler(record.orientation.pan - kPi, -record.orientation.tilt, record.orientation.roll);
  } else {
    XQEuler desired;
    desired.SetFromDirection(position, m_focusPoint);
    if (snap) {
      angles = desired;
      angles.Wrap();
    } else {
      XQEuler previous;
      // During a blend the engine frame holds the mixed orientation. Damping from that would feed
      // the blend back into its own target, so the last unblended aim is used.
      if (m_tra) {
        previous = m_traPrevOrient;
      } else {
        const XQFrame* frame = m_camera ? m_camera->GetFrame() : nullptr;
        previous.SetFromMatrix(frame ? frame->GetLocalTransform() : m_curCamState.mtx, false);
      }
      XQEuler difference = desired;
      difference -= previous;
      angles = previous;
      angles += DampLookAt(difference, dt);
    }
    // A blend that starts now damps from here, not from the blended frame.
    m_traPrevOrient = angles;
  }

  if ((flags & 4u) != 0) {
    // One non-zero switch of a pair is enough to apply both of its limits.
    if (record.limitSwitches[0] != 0 || record.limitSwitches[1] != 0)
      angles.LimitPan(record.limits[0], record.limits[1]);
    if (record.limitSwitches[2] != 0 || record.limitSwitches[3] != 0)
      angles.LimitTilt(record.limits[2], record.limits[3]);
  }
  angles.Wrap();
  m_curCamState.mtx.SetFromEulerAndPosition(angles, position);
  m_curCamState.hfov = record.sd.hfov;
}

std::int32_t XQCameraManagerForSets::AnimUpdate(float dt, bool& cut) {
  const std::span<const XQCameraAnimationKey> keys = CurrentKeys();
  const std::size_t n = keys.size();
  if (n == 0) {
    // Nothing to show: over at once, the camera stays where it was.
    m_animState = AS_FINISHED;
    return kAnimOrStaticCameraId;
  }
  const float rate = m_currentCameraAnimation->keyRate;
  const float a = rate * m_currentCameraAnimationTime;
  std::size_t first = n - 1;
  std::size_t second = n - 1;
  float fraction = 0.0f;
  // `a` is the time measured in keys: 0.55 s at 30 keys per second is 16.5, half way from key 16
  // to key 17. Staying below `n - 1` guarantees that `second` is a valid index.
  if (n >= 2 && rate > 0.0f && a < static_cast<float>(n - 1)) {
    const float at = a > 0.0f ? a : 0.0f;
    first = static_cast<std::size_t>(at);
    second = first + 1;
    fraction = at - static_cast<float>(first);
    // Advanced after `a` was taken, so the first frame shows key 0.
    m_currentCameraAnimationTime += dt;
  } else {
    // On the last key (also at once for a rate that never gets there).
    m_animState = AS_FINISHED;
  }

  const XQCameraAnimationKey& from = keys[first];
  const XQCameraAnimationKey& to = keys[second];
  auto mix = [&](float p, float q, std::uint32_t hold) {
    // The flags of the key being approached decide. A held channel keeps the earlier key's value
    // and jumps when the next key is reached.
    return (to.holdFlags & hold) != 0 ? p : p + (q - p) * fraction;
  };
  using Key = XQCameraAnimationKey;
  const XQVector3 position(mix(from.position.x, to.position.x, Key::kHoldX),
                           mix(from.position.y, to.position.y, Key::kHoldY),
                           mix(from.position.z, to.position.z, Key::kHoldZ));
  const float hfov = mix(from.hfov, to.hfov, Key::kHoldFov);
  XQEuler angles(mix(from.a, to.a, Key::kHoldA) - kPi, -mix(from.b, to.b, Key::kHoldB),
                 mix(from.c, to.c, Key::kHoldC));

  if (m_forceFocusPoint) {
    XQEuler desired;
    desired.SetFromDirection(position, m_focusPoint);
    // The first frame with a forced focus point aims directly and reports a cut; later ones are
    // damped. Without a forced point the state stays `AS_STARTED`, so forcing one midway also
    // snaps once.
    if (m_animState == AS_STARTED) {
      angles = desired;
      cut = true;
      m_animState = AS_PLAYING;
    } else {
      XQEuler previous;
      // `m_curCamState` still holds the last frame's view here; it is overwritten only below.
      previous.SetFromMatrix(m_curCamState.mtx, false);
      XQEuler difference = desired;
      difference -= previous;
      angles = previous;
      angles += DampLookAt(difference, dt);
    }
  }
  // Tilt about X first, then pan about Y, then roll about Z.
  m_curCamState.mtx.SetFromEulerAndPosition(angles, position);
  m_curCamState.hfov = hfov;
  return kAnimOrStaticCameraId;
}

std::int32_t XQCameraManagerForSets::SpeechUpdate(float /*dt*/, bool& /*cut*/) {
  for (SpObj& o : m_spObjs) {
    // Each position is taken once and then kept, so the view does not follow speakers who move.
    if (o.gotPos || !o.obj) continue;
    o.obj->GetGraphicsObjectPosition(o.pos);
    if (o.boneIdx >= 0) {
      if (XQModel* model = o.obj->GetModel()) {
        XQMatrix4 bone;
        model->GetBoneTransform(o.boneIdx, bone);
        // Only the height comes from the head bone; sideways the object's own position counts.
        o.pos.y = bone.pos.y + m_spHeadBoneYOffset;
      }
    }
    o.gotPos = true;
  }

  XQMatrix4 m;
  m.SetIdentity();
  XQVector3 d;
  m_spObjs[0].pos.Subtract(m_spObjs[1].pos, d);
  if (d.LengthSquared() > 0.0f) {
    d.Normalise();
    // Side on to the line between the two, unless they stand one above the
    // other.
    if (std::fabs(d.Dot(XQVector3::UnitY)) < 0.999f) {
      m.right = d;
      m.right.Cross(XQVector3::UnitY, m.at);
      m.at.Normalise();
      // Derived again from `at`, which makes it level: speakers of different height do not roll
      // the camera.
      XQVector3::UnitY.Cross(m.at, m.right);
    }
  }
  // Each turn is about the camera's own axes: the rotation applies first.
  XQMatrix4 turn;
  turn.SetFromEuler(XQEuler(m_spRelPan, 0.0f, 0.0f));
  turn.Multiply(m, m);
  turn.SetFromEuler(XQEuler(0.0f, m_spRelTilt, 0.0f));
  turn.Multiply(m, m);
  m.right.Normalise();
  m.up.Normalise();
  m.at.Normalise();

  // From the point `m_spT` of the way from the first to the second, backed
  // off along the view.
  XQVector3 position = Lerp(m_spObjs[0].pos, m_spObjs[1].pos, m_spT);
  XQVector3 back;
  m.at.Scale(back, m_spDist);
  position -= back;
  m.pos = position;
  m_curCamState.mtx = m;
  m_curCamState.hfov = FieldOfViewOfLens(m_spFocalLen);
  return kSpeechCameraId;
}
