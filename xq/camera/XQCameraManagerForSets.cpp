#include "xq/camera/XQCameraManagerForSets.h"

#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

constexpr const char* kCameraAnimationIdent = "CAMANIM_";
constexpr std::uint32_t kNoName = 0xFFFFFFFFu;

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
    items.AddVirtItem<Items::TypeT<int>>(&M::GetTraDataCode, &M::SetTraDataCode, "TraData(Virt)", -1);
  }
  return items;
}

std::uint32_t XQCameraManagerForSets::SaveCurrentCameraAnimation(const XQSaveItemsWriteContext& context) {
  XQSaveGameChunkWriter writer(kCameraAnimationIdent, 0);
  const char* name =
      m_currentCameraAnimation ? SetsCore()->GetCameraAnimationName(m_currentCameraAnimation) : nullptr;
  XQStreamGrowableMemory data;
  XQSaveItems::WriteU32(data, writer.AddString(name));
  writer.GetDataBuffer().AssignFromStream(data);
  return context.m_saveGame->AddChunk(writer);
}

bool XQCameraManagerForSets::LoadCurrentCameraAnimation(const XQSaveItemsReadContext&,
                                                        const XQSaveGameChunkHeader& chunk) {
  if (chunk.GetDataSize() != 4) return false;
  const std::optional<std::uint32_t> offset = chunk.GetDataReader().ReadU32LE(0);
  if (!offset || !chunk.IsStringIdValid(*offset)) return false;
  m_currentCameraAnimation = nullptr;
  if (*offset == kNoName) return true;
  const char* name = chunk.GetString(*offset);
  if (!name || name[0] == '\0') return false;
  m_currentCameraAnimation = SetsCore()->FindCameraAnimationByName(name);
  return m_currentCameraAnimation != nullptr;
}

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
  XQ_ASSERT(m_objectManager);
  m_traData = m_objectManager ? m_objectManager->GetCameraTransitionFromIndex(code) : nullptr;
}

void XQCameraManagerForSets::SetNormalMode(float blendTime) {
  m_cameraType = CT_NORMAL;
  m_normalModeBlendTime = blendTime;
  // A camera is chosen afresh: the last camera volume's camera is forgotten.
  if (blendTime <= 0.0f) m_lastCamDefIdx = -2;
}

void XQCameraManagerForSets::StartCameraAnimation(const char* /*name*/, const XQCameraAnimationData* animData,
                                                  float startTime) {
  m_currentCameraAnimation = animData;
  m_currentCameraAnimationTime = startTime;
  m_animState = animData ? AS_STARTED : AS_NONE;
  m_cameraType = animData ? CT_ANIM : m_cameraType;
}

void XQCameraManagerForSets::StartSpeechCamera(XQLogicForChaptersForSetsObject* obj1,
                                               XQLogicForChaptersForSetsObject* obj2, float relPan,
                                               float relTilt, float dist, float focalLen, float headOffset,
                                               float t) {
  m_spObjs[0] = SpObj{obj1, -1, XQVector3(0.0f, 0.0f, 0.0f), false};
  m_spObjs[1] = SpObj{obj2, -1, XQVector3(0.0f, 0.0f, 0.0f), false};
  m_spRelPan = relPan;
  m_spRelTilt = relTilt;
  m_spDist = dist;
  m_spFocalLen = focalLen;
  m_spHeadBoneYOffset = headOffset;
  m_spT = t;
  m_cameraType = CT_SPEECH;
}

void XQCameraManagerForSets::SetShake(float intensity, float time, float fadeIn, float fadeOut) {
  m_shakeIsShaking = 1;
  m_shakeIntensity = intensity;
  m_shakeTimeLeft = time;
  m_shakeFadeIn = fadeIn;
  m_shakeFadeOut = fadeOut;
  m_shakeCurrentFade = 0.0f;
}

std::int32_t XQCameraManagerForSets::Update(float /*dt*/) {
  return 0;
}

bool XQCameraManagerForSets::IsCameraAnimationFinished(float /*dt*/, float& overrun) {
  overrun = 0.0f;
  return m_animState != AS_STARTED && m_animState != AS_PLAYING;
}
