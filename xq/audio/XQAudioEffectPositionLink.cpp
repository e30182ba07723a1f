/*
 * Copies one stored position into a list of effects on every update, but only while an object
 * handle is set. The list holds raw pointers it does not own, without nulls or duplicates.
 */
#include "xq/audio/XQAudioEffectPositionLink.h"

#include <algorithm>

#include "xq/audio/XQAudioEffect.h"
#include "xq/util/XQFatalError.h"

XQAudioEffectPositionLink::~XQAudioEffectPositionLink() {
  if (m_objectHandle != 0) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_objectHandle == 0L");
}

void XQAudioEffectPositionLink::Free() {
  // The position stays as it was.
  m_objectHandle = 0;
  m_effects.clear();
}

void XQAudioEffectPositionLink::AddEffect(XQAudioEffect* effect) {
  if (effect && std::find(m_effects.begin(), m_effects.end(), effect) == m_effects.end())
    m_effects.push_back(effect);
}

void XQAudioEffectPositionLink::RemoveEffect(XQAudioEffect* effect) {
  m_effects.erase(std::remove(m_effects.begin(), m_effects.end(), effect), m_effects.end());
}

void XQAudioEffectPositionLink::Update() {
  if (m_objectHandle == 0) return;
  for (XQAudioEffect* effect : m_effects) {
    // An effect that names another link is reported and skipped, so two links cannot both move it.
    if (effect->GetPositionLink() != this) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "effect->GetPositionLinkObject() == this");
      continue;
    }
    effect->SetPosition(m_position);
  }
}
