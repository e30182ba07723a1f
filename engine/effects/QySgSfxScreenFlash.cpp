/*
 * Fades a full-screen colour over a length taken from the node's definition. Trigger loads the
 * colour and restarts the clock, Update works out the alpha from the elapsed time, and Render
 * submits the packed colour while that alpha is not 0. The definition is read again on each
 * Update, so edits to it show during a running flash.
 */
#include "engine/effects/QySgSfxScreenFlash.h"

#include <cmath>
#include <numbers>

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyDebugManager.h"

QySgSfxScreenFlash::QySgSfxScreenFlash() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxScreenFlash, QySgNode, "QXSf", 224, QySfxManager::Find())

void QySgSfxScreenFlash::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

int QySgSfxScreenFlash::Reset() {
  const int result = QySgNode::Reset();
  m_fElapsed = 0.0f;
  m_CurrentColour = QyfRGBA(1.0f, 1.0f, 1.0f, 0.0f);
  return result;
}

int QySgSfxScreenFlash::Trigger() {
  m_fElapsed = 0.0f;
  if (const auto* definition = dynamic_cast<const QyDefSfxScreenFlash*>(GetDefinition())) {
    m_CurrentColour = definition->m_Colour;
  }
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  return 1;
}

void QySgSfxScreenFlash::Update() {
  const auto* definition = dynamic_cast<const QyDefSfxScreenFlash*>(GetDefinition());
  if (!definition) return;
  const float length = definition->m_fFlashLength;
  // Strictly greater, so an Update at exactly the full length still computes the last step, t = 1.
  if (m_fElapsed > length) {
    m_CurrentColour.a = 0.0f;
    return;
  }
  // Length 0 skips the division and leaves the trigger colour in place until the elapsed time
  // rises above 0.
  if (length != 0.0f) {
    const float t = m_fElapsed / length;
    const float strength =
        definition->m_uiFadeStrategy == 1 ? std::sin(t * std::numbers::pi_v<float>) : 1.0f - t;
    m_CurrentColour = definition->m_Colour;
    m_CurrentColour.a = definition->m_Colour.a * strength;
  }
  // Advanced after use, so the first Update after a trigger works with t = 0.
  m_fElapsed += GetLocalDelta();
}

std::uint32_t QySgSfxScreenFlash::FillColour() const {
  return (QyPostEffect::Byte(m_CurrentColour.a, 128.0f) << 24) |
         (QyPostEffect::Byte(m_CurrentColour.r, 128.0f) << 16) |
         (QyPostEffect::Byte(m_CurrentColour.g, 128.0f) << 8) | QyPostEffect::Byte(m_CurrentColour.b, 128.0f);
}

void QySgSfxScreenFlash::Render() {
  if (m_CurrentColour.a == 0.0f) return;
  if (QyDebugManager* debug = QyDebugManager::Find()) debug->DrawScreenFill(FillColour(), 7);
}
