#include "game/frontend/ZORInteractableModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "game/frontend/ZORInteractableModelBase.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "xq/maths/XQMatrix4.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr float kShortest = 1e-7f;

XQVector3 Scaled(const XQVector3& v, float s) {
  return XQVector3(v.x * s, v.y * s, v.z * s);
}

XQVector3 Sum(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

XQVector3 Difference(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

}  // namespace

XQVector3 ZORInteractableModel::Box::Centre() const {
  return XQVector3((minimum.x + maximum.x) * 0.5f, (minimum.y + maximum.y) * 0.5f,
                   (minimum.z + maximum.z) * 0.5f);
}

ZORInteractableModel::ZORInteractableModel(ZORInteractableModelBase* owner, std::string name,
                                           const Box& bounds, float framingMargin)
    : m_owner(owner), m_name(std::move(name)) {
  m_centre = bounds.Centre();
  m_halfWidth = (bounds.maximum.x - bounds.minimum.x) * 0.5f;
  m_halfHeight = (bounds.maximum.y - bounds.minimum.y) * 0.5f;
  const float distance = FramingDistance(bounds, true) + framingMargin;
  m_defaultDirection = ViewDirection(kDefaultYaw, kDefaultPitch);
  m_direction = m_defaultDirection;
  m_targetDirection = m_defaultDirection;
  m_defaultEye = Difference(XQVector3(0.0f, kPlacementY, 0.0f), Scaled(m_defaultDirection, distance));
  m_eye = m_defaultEye;
}

ZORInteractableModel::~ZORInteractableModel() = default;

// --- The rules ---

XQVector3 ZORInteractableModel::ViewDirection(float yawDegrees, float pitchDegrees) {
  const float yaw = yawDegrees * kDegreesToRadians;
  const float pitch = pitchDegrees * kDegreesToRadians;
  XQVector3 v(std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch));
  const float length = v.Length();
  if (length > kShortest) v = Scaled(v, 1.0f / length);
  // By the transpose of the quarter turn about x: each row's dot product.
  XQMatrix4 turn;
  turn.SetRotationX(kHalfPi);
  return XQVector3(v.Dot(turn.right), v.Dot(turn.up), v.Dot(turn.at));
}

float ZORInteractableModel::FramingDistance(const Box& box, bool whole) {
  const float halfTangent = std::tan(ZORInteractableModelBase::kFieldOfView * 0.5f * kDegreesToRadians);
  const float byHeight = (box.maximum.y - box.minimum.y) * 0.5f / halfTangent;
  const float byWidth = (box.maximum.x - box.minimum.x) * 0.5f / halfTangent;
  return whole ? std::min(byHeight, byWidth) : std::max(byHeight, byWidth);
}

std::string ZORInteractableModel::PartName(const char* entityName) {
  const char* name = entityName ? entityName : kNoName;
  const std::size_t prefix = std::strlen(kEntityPrefix);
  return std::strlen(name) > prefix ? std::string(name + prefix) : std::string();
}

float ZORInteractableModel::YawOffset(float x) const {
  // A model without width has no edge to turn towards.
  if (m_halfWidth == 0.0f) return 0.0f;
  const float b = x - m_centre.x;
  const float a = kMaxYawOffset - (m_halfWidth - std::fabs(b)) / m_halfWidth * kMaxYawOffset;
  return b < 0.0f ? -a : a;
}

// --- The view ---

namespace {

void EnableMouse(ZORInteractableModelBase* owner, bool enabled) {
  ZORMouseController* mouse = owner ? owner->GetMouseController() : nullptr;
  if (!mouse) return;
  if (enabled) {
    mouse->Enable();
  } else {
    mouse->Disable();
  }
}

void SetCursor(ZORInteractableModelBase* owner, std::int32_t type) {
  if (ZORMouseController* mouse = owner ? owner->GetMouseController() : nullptr) mouse->SetCursorType(type);
}

}  // namespace

void ZORInteractableModel::ResetView() {
  m_eye = m_defaultEye;
  m_direction = m_defaultDirection;
  m_animating = 0;
  m_hoverEnabled = 1;
  m_mouse = 1;
  EnableMouse(m_owner, true);
}

void ZORInteractableModel::ReturnToDefaultView() {
  m_startEye = m_eye;
  m_startDirection = m_direction;
  m_targetEye = m_defaultEye;
  m_targetDirection = m_defaultDirection;
  m_progress = 0.0f;
  m_animating = 1;
  m_hoverEnabled = 1;
  m_mouse = 1;
  EnableMouse(m_owner, true);
}

void ZORInteractableModel::SetPickable(bool pickable) {
  ClearPickBits();
  m_pickable = pickable;
  if (pickable && m_owner) m_owner->ApplyPickFlags(GetEntityRoot());
  m_hovered = nullptr;
}

void ZORInteractableModel::ClearOpacity() {
  SetOpacity(0.0f);
}

void ZORInteractableModel::Pick(const Part* part, bool clicked) {
  const void* underCursor = part ? part->definition : nullptr;
  if (m_hovered && !underCursor) {
    if (m_owner) m_owner->HideText();
    SetCursor(m_owner, ZORMouseController::CURSOR_MENU);
  } else {
    if (m_hoverEnabled != 0 && underCursor != m_hovered && m_owner)
      m_owner->ShowText(PartName(part ? part->entityName : nullptr).c_str());
    SetCursor(m_owner, underCursor ? ZORMouseController::CURSOR_MODEL_PART : ZORMouseController::CURSOR_MENU);
  }
  if (m_hoverEnabled != 0 && clicked && underCursor) {
    m_selectedName = PartName(part->entityName);
    m_selected = 1;
    m_hoverEnabled = 0;
    if (m_owner) m_owner->HideText();
    m_mouse = 0;
    EnableMouse(m_owner, false);
    const float distance = FramingDistance(part->bounds, false);
    const XQVector3 centre = part->bounds.Centre();
    m_startDirection = m_direction;
    m_targetDirection = ViewDirection(kDefaultYaw + YawOffset(centre.x), 0.0f);
    m_targetEye = Difference(centre, Scaled(m_targetDirection, distance));
    m_startEye = m_eye;
    m_progress = 0.0f;
    m_animating = 1;
    ClearClick();
  }
  m_hovered = underCursor;
}

void ZORInteractableModel::Advance(float frameTime) {
  SetOpacity(m_owner ? m_owner->GetFade() : 1.0f);
  WriteCamera();
  if (m_animating != 0) {
    m_progress += frameTime;
    if (m_progress >= 1.0f) {
      m_eye = m_targetEye;
      m_direction = m_targetDirection;
      m_animating = 0;
    } else {
      const float s = std::sin(m_progress * kHalfPi);
      m_eye = Sum(Scaled(m_targetEye, s), Scaled(m_startEye, 1.0f - s));
      m_direction = Sum(Scaled(m_targetDirection, s), Scaled(m_startDirection, 1.0f - s));
    }
  }
}

void ZORInteractableModel::Render() {
  Part part;
  const bool found = m_pickable && FindPartUnderCursor(part);
  Pick(found ? &part : nullptr, IsClicked());
}

void ZORInteractableModel::Update(float frameTime) {
  Advance(frameTime);
}

// --- The engine's side ---

bool ZORInteractableModel::FindPartUnderCursor(Part& /*part*/) {
  return false;
}

bool ZORInteractableModel::IsClicked() {
  const ZORInputPolicy* policy = m_owner ? m_owner->GetInputPolicy() : nullptr;
  return policy && policy->IsClickArmed() && policy->Has(ZORInputPolicy::LEFT_PRESSED);
}

void ZORInteractableModel::ClearClick() {
  ZORInputPolicy* policy = m_owner ? m_owner->GetInputPolicy() : nullptr;
  if (!policy) return;
  policy->Clear(ZORInputPolicy::LEFT_PRESSED);
  policy->Clear(ZORInputPolicy::LEFT_HELD);
  policy->Clear(ZORInputPolicy::LEFT_RELEASED);
}
