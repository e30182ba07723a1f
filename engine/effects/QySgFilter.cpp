/*
 * Moves a colour and an intensity linearly from a start pair to a target pair and publishes the
 * result at each running Update. The presets are children of the definition; both lookups end in
 * BlendToColour, which sets start, target and times, and Update does the moving. The published
 * pair is static and shared by all instances, so the one updated last decides what is read.
 */
#include "engine/effects/QySgFilter.h"

#include <cstring>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyScenePause.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QyEffectMaths.h"
#include "engine/effects/QySfxManager.h"

QyFilterValues QySgFilter::ms_Published;

QySgFilter::QySgFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgFilter, QySgNode, "QXFI", 348, QySfxManager::Find())

void QySgFilter::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (attributes) attributes->AddValue("DefaultBlendTime", 6, &m_fDefaultBlendTime);
}

void QySgFilter::Update() {
  if (!QySfxManager::IsOn(QySfxSwitch::EmotionFilter)) {
    ms_Published = QyFilterValues{};
    return;
  }
  if (g_scenePaused != 0) return;
  // True just while a blend runs; a duration of 0 or less fails the test and the current values
  // stay.
  if (m_fBlendDuration > m_fBlendElapsed) {
    // The scene's delta, not scaled by the node's local time scale.
    m_fBlendElapsed += QyGetSceneDelta();
    float t = 1.0f;
    if (m_fBlendDuration > m_fBlendElapsed) {
      t = m_fBlendElapsed / m_fBlendDuration;
    } else {
      // t stays 1 here, and clearing both times ends the blend. With 0.5 seconds and steps of
      // 0.25, the first gives t = 0.5 and the second ends it.
      m_fBlendDuration = 0.0f;
      m_fBlendElapsed = 0.0f;
    }
    m_CurrentColour = QyMixColour(m_StartColour, m_TargetColour, t);
    m_CurrentIntensity = QyMixColour(m_StartIntensity, m_TargetIntensity, t);
  }
  // Published without a running blend too, so the values come back after the switch was off.
  ms_Published.m_Multiplier = m_CurrentColour;
  ms_Published.m_Addend = m_CurrentIntensity;
}

int QySgFilter::Trigger() {
  QySgNode::Trigger();
  // The result is ignored: with no first preset the trigger still returns 1.
  BlendToPresetAt(0, m_fDefaultBlendTime);
  return 1;
}

void QySgFilter::BlendToColour(const QyfRGBA& colour, const QyfRGBA& intensity, float seconds) {
  m_fBlendElapsed = 0.0f;
  m_fBlendDuration = seconds;
  // Starting from the current values lets a new blend interrupt a running one without a jump.
  m_StartColour = m_CurrentColour;
  m_StartIntensity = m_CurrentIntensity;
  m_TargetColour = colour;
  m_TargetIntensity = intensity;
  if (seconds == 0.0f) {
    m_CurrentColour = colour;
    m_CurrentIntensity = intensity;
  }
}

bool QySgFilter::BlendToPreset(const char* name, float seconds) {
  QyDefNode* filter = GetDefinition();
  if (!filter || !name) return false;
  QyDefNode* first = filter->GetFirstChild();
  for (QyDefNode* child = first; child; child = child->GetNextSibling()) {
    const char* childName = child->GetName() ? child->GetName() : "NoName";
    auto* preset = dynamic_cast<QyDefFilterColour*>(child);
    if (preset && std::strcmp(childName, name) == 0) {
      BlendToColour(preset->GetFilterColour(), preset->GetFilterIntensity(), seconds);
      return true;
    }
    // The sibling links may form a ring, so coming round to the first child ends the search.
    if (child->GetNextSibling() == first) break;
  }
  return false;
}

bool QySgFilter::BlendToPresetAt(std::int32_t position, float seconds) {
  if (position < 0) {
    BlendToColour(m_NeutralColour, m_NeutralIntensity, seconds);
    return true;
  }
  QyDefNode* filter = GetDefinition();
  if (!filter) return false;
  QyDefNode* first = filter->GetFirstChild();
  std::int32_t index = 0;
  for (QyDefNode* child = first; child; child = child->GetNextSibling()) {
    if (index == position) {
      auto* preset = dynamic_cast<QyDefFilterColour*>(child);
      // Positions count children of every kind, so one that is no preset takes up a position and
      // fails here.
      if (!preset) return false;
      BlendToColour(preset->GetFilterColour(), preset->GetFilterIntensity(), seconds);
      return true;
    }
    ++index;
    if (child->GetNextSibling() == first) break;
  }
  return false;
}
