/*
 * Presents one light record of a set as a light. Init copies the values that may change and keeps
 * a pointer to the record, from which the other getters read at each call. CopyFromDefinition
 * makes a second light over the same record that starts faded out, and the fade methods then move
 * its level between 0 and 1. The fade level is kept apart from the intensity, which it does not
 * scale here.
 */
#include "xq/lights/XQLightDefinitionForSets.h"

#include <algorithm>
#include <numbers>

#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"

// An unbound definition answers as an ambient light with nothing else set,
// so that no getter reads through a null record.

std::int32_t XQLightDefinitionForSets::GetType() const {
  return m_record ? static_cast<std::int32_t>(m_record->type) : TYPE_AMBIENT;
}

float XQLightDefinitionForSets::GetRange() const {
  return m_record ? m_record->range : 0.0f;
}

float XQLightDefinitionForSets::GetConeAngle() const {
  return m_record ? m_record->coneAngle : 0.0f;
}

float XQLightDefinitionForSets::GetPenumbra() const {
  return m_record ? m_record->penumbra : 0.0f;
}

float XQLightDefinitionForSets::GetSpotParameter() const {
  return m_record ? m_record->spotParameter : 0.0f;
}

std::int32_t XQLightDefinitionForSets::GetDecayRate() const {
  return m_record ? static_cast<std::int32_t>(m_record->decayRate) : DECAY_NONE;
}

std::int32_t XQLightDefinitionForSets::GetPriority() const {
  return m_record ? m_record->priority : 0;
}

void XQLightDefinitionForSets::Init(const XQSetLight* record) {
  m_record = record;
  // A null record only unbinds: position, colour, intensity, angles, flag and fade level keep
  // their last values.
  if (!record) return;
  m_position = record->position;
  const std::uint32_t c = record->colour;
  // The lowest byte is the first component: 0x44332211 gives r 0x11, g 0x22, b 0x33, a 0x44.
  m_colour = XQColour(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                      static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24));
  m_intensity = record->intensity;
  m_angleX = record->angles[0] - std::numbers::pi_v<float>;
  m_angleY = -record->angles[1];
  m_angleZ = record->angles[2];
  m_highPriority = record->priority >= 128 ? 1 : 0;
  m_cf = 1.0f;
}

void XQLightDefinitionForSets::CopyFromDefinition(const XQLightDefinitionForSets& other) {
  m_record = other.m_record;
  m_position = other.m_position;
  m_colour = other.m_colour;
  // Through the getter, so the copy takes the other's current intensity, not the record's;
  // ResetIntensity brings the record's back.
  m_intensity = other.GetIntensity();
  m_highPriority = other.m_highPriority;
  m_angleX = other.m_angleX;
  m_angleY = other.m_angleY;
  m_angleZ = other.m_angleZ;
  m_cf = 0.0f;
}

void XQLightDefinitionForSets::ResetIntensity() {
  if (m_record) m_intensity = m_record->intensity;
}

void XQLightDefinitionForSets::FadeIn(float dt) {
  // At 4 per second a full fade takes 0.25 seconds. Only the upper end is clamped here, so a level
  // set below 0 can reach the assertion.
  m_cf = std::min(1.0f, m_cf + kFadeRate * dt);
  XQ_ASSERT(m_cf >= 0.0f);
}

void XQLightDefinitionForSets::FadeOut(float dt) {
  // Only the lower end is clamped, so a level set above 1 can reach the assertion.
  m_cf = std::max(0.0f, m_cf - kFadeRate * dt);
  XQ_ASSERT(m_cf <= 1.0f);
}

void XQLightDefinitionForSets::Fade(float dt, int in) {
  if (in != 0) {
    FadeIn(dt);
  } else {
    FadeOut(dt);
  }
}
