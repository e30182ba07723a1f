/*
 * Draws a full-screen blur in two stages: Render tests the switch and the factor and queues the
 * node, then AfterDraw runs RenderDeferred, which picks one pass by the type. The feedback pass
 * keeps its picture in target 2 from one frame to the next. The other two start afresh each time
 * from targets 0 and 1, which PreparePair fills and Overlay lays over the screen; both raise
 * m_uiRestart, so a later feedback pass drops its old picture. Shake also carries radius, time and
 * phases between frames, and Trigger and Reset set the first two.
 */
#include "engine/effects/QySgMotionBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyVector3.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"

std::uint32_t QySgMotionBlur::ms_uiSignToggle = 0;

namespace {

constexpr std::uint32_t kGrey = 0x00808080u;
constexpr std::uint32_t kCopyColour = 0x80808080u;
constexpr std::uint32_t kPassColour = 0x40808080u;

// Grey at `factor` x 128 alpha.
std::uint32_t OverlayColour(float factor) {
  // The byte saturates: 0.6 gives 76 (0x4C), 1.0 gives 128 and 3.0 gives 255.
  return (QyPostEffect::Byte(factor, 128.0f) << 24) | kGrey;
}

// Half a pixel in 2D units, across and down.
float HalfPixelX() {
  const std::uint32_t width = QyPostEffect::ScreenWidth();
  // A screen width of 0 yields no shift instead of a division by zero.
  return width ? 0.5f * QyPostEffect::ExtentWidth() / static_cast<float>(width) : 0.0f;
}
float HalfPixelY() {
  const std::uint32_t height = QyPostEffect::ScreenHeight();
  return height ? 0.5f * QyPostEffect::ExtentHeight() / static_cast<float>(height) : 0.0f;
}

// Blending and testing on, blend row 2: the state every pass draws with.
void SetBlurStates(QyDefMaterialNode& material) {
  QyPostEffect::SetState(material, QY_STATE_ALPHABLEND, 1);
  QyPostEffect::SetState(material, QY_STATE_ALPHATEST, 1);
  QyPostEffect::SetState(material, QY_STATE_BLENDFUNC, 2);
}

}  // namespace

QySgMotionBlur::QySgMotionBlur() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgMotionBlur, QySgNode, "QXMb", 376, QySfxManager::Find())

void QySgMotionBlur::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // The icons belong to the class, so they are set even when no attribute list is passed.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("BlurType", 4, &m_uiBlurType);
  attributes->AddValue("BlurFactor", 6, &m_fBlurFactor);
  attributes->AddValue("StartLevel", 0x400004, &m_uiStartLevel);
  attributes->AddValue("ExpansionStartLevel", 0x400004, &m_uiExpansionStartLevel);
  attributes->AddValue("InteraxialDisplacementX", 6, &m_fInteraxialDisplacementX);
  attributes->AddValue("InteraxialDisplacementY", 6, &m_fInteraxialDisplacementY);
  attributes->AddValue("ExpansionBlurFactor", 6, &m_fExpansionBlurFactor);
  attributes->AddValue("ExpansionBlurCount", 4, &m_uiExpansionBlurCount);
  attributes->AddValue("ExpansionOffsetU", 6, &m_fExpansionOffsetU);
  attributes->AddValue("ExpansionOffsetV", 6, &m_fExpansionOffsetV);
  attributes->AddValue("ExpansionStepU", 6, &m_fExpansionStepU);
  attributes->AddValue("ExpansionStepV", 6, &m_fExpansionStepV);
  attributes->AddValue("Radius", 6, &m_fRadius);
  attributes->AddValue("BlurShakeLength", 6, &m_fBlurShakeLength);
  attributes->AddValue("BlurShakeSpeed", 6, &m_fBlurShakeSpeed);
}

int QySgMotionBlur::Reset() {
  const int result = QySgNode::Reset();
  // A shake with a negative length never runs out, so a reset starts it at full radius; with any
  // other length it stays still until Trigger.
  m_fShakeRadius = m_fBlurShakeLength < 0.0f ? m_fRadius : 0.0f;
  m_fShakeTime = 0.0f;
  return result;
}

int QySgMotionBlur::Trigger() {
  QySgNode::Trigger();
  m_fShakeRadius = m_fRadius;
  m_fShakeTime = 0.0f;
  return 1;
}

void QySgMotionBlur::Render() {
  if (!QySfxManager::IsOn(QySfxSwitch::Blur)) return;
  // Written as a negated >= so that a NaN factor is turned away too. Type 2 has no such test: it
  // is queued even at rest, and Shake then returns early.
  if (m_uiBlurType == 0 && !(m_fBlurFactor >= 0.01f)) return;
  if (m_uiBlurType == 1 && !(m_fExpansionBlurFactor >= 0.01f)) return;
  QyPostEffect::Queue(this, 9);
}

void QySgMotionBlur::AfterDraw(const QyDeferredSection& /*section*/) {
  RenderDeferred();
}

void QySgMotionBlur::RenderDeferred() {
  // The switch is tested again because it may change between queueing and drawing, and because
  // this can be called without Render.
  if (!QySfxManager::IsOn(QySfxSwitch::Blur) || QyPostEffect::InRenderToTexturePass()) return;
  switch (m_uiBlurType) {
    case 0:
      Feedback();
      break;
    case 1:
      Expansion();
      break;
    case 2:
      Shake();
      break;
    default:
      break;
  }
}

void QySgMotionBlur::Feedback() {
  // At 1.0 or more nothing is drawn and the frame is not recorded, so a later pass finds a gap and
  // restarts.
  if (!(m_fBlurFactor < 1.0f)) return;
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyBlitManager* blits = QyBlitManager::Find();
  QyDefMaterialNode* material = QyPostEffect::BlitMaterial();
  if (!post || !blits || !material) return;
  auto* accumulated = dynamic_cast<QyDefRenderTargetTextureNode*>(
      post->GetTarget(2, QyPostEffect::Shifted(QyPostEffect::ScreenWidth(), m_uiStartLevel), 0));
  if (!accumulated) return;
  // The accumulation holds the frame of this pass's last run: after a frame
  // without the pass it would lay an old picture over this one.
  const std::uint32_t frame = QyResTexture::GetFrameCounter();
  // The unsigned difference stays right when the counter wraps: 0 after 0xFFFFFFFF gives 1, no
  // gap. A second pass within one frame gives 0 and does not restart either.
  if (m_bFeedbackRan && frame - m_uiLastFeedbackFrame > 1) m_uiRestart = 1;
  m_bFeedbackRan = true;
  m_uiLastFeedbackFrame = frame;
  // After a restart the accumulation is the current screen, so this pass blends the frame with a
  // shifted copy of itself.
  if (m_uiRestart != 0) {
    blits->GrabScreen(accumulated);
    m_uiRestart = 0;
  }
  // Toggle 0 means minus: a displacement of 20 gives -20 in the first pass and +20 in the next.
  const float sign = ms_uiSignToggle != 0 ? 1.0f : -1.0f;
  ms_uiSignToggle ^= 1u;
  const float dx = sign * m_fInteraxialDisplacementX;
  const float dy = sign * m_fInteraxialDisplacementY;
  material->SetTextureStage(accumulated, 0);
  SetBlurStates(*material);
  QyPostEffect::SetState(*material, QY_STATE_DEPTHWRITE, 0);
  material->Apply();
  blits->DrawScreenRect(OverlayColour(m_fBlurFactor), QyVector3(dx - HalfPixelX(), dy - HalfPixelY(), 0.0f),
                        1000.0f, 1000.0f);
  // The grab must follow the overlay: it stores the blended picture, which the next pass lays down
  // again, and so older frames fade step by step instead of vanishing after one. The alpha fill
  // comes after the grab so that it applies to the new picture.
  blits->GrabScreen(accumulated);
  blits->BlitToTarget(accumulated, 8, 0xFFFFFFFFu);
  // The passes share one blit material, so the target is unbound before it is next written to.
  material->SetTextureStage(nullptr, 0);
}

// A true result also vouches for the blit manager and the material, which the callers and Overlay
// then use without a null test. On false, one of the two pointers may still be set.
bool QySgMotionBlur::PreparePair(QyDefRenderTargetTextureNode*& a, QyDefRenderTargetTextureNode*& b) {
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyBlitManager* blits = QyBlitManager::Find();
  QyDefMaterialNode* material = QyPostEffect::BlitMaterial();
  if (!post || !blits || !material) return false;
  const std::uint32_t width = QyPostEffect::Shifted(QyPostEffect::ScreenWidth(), m_uiExpansionStartLevel);
  const std::uint32_t height = QyPostEffect::Shifted(QyPostEffect::ScreenHeight(), m_uiExpansionStartLevel);
  a = dynamic_cast<QyDefRenderTargetTextureNode*>(post->GetTarget(0, width, height));
  b = dynamic_cast<QyDefRenderTargetTextureNode*>(post->GetTarget(1, width, height));
  if (!a || !b) return false;
  material->SetTextureStage(nullptr, 0);
  SetBlurStates(*material);
  material->Apply();
  blits->GrabScreen(a);
  blits->BlitToTarget(a, 8, kCopyColour);
  // B starts as a plain copy, so with a pass count of 0 Overlay still has this frame's picture to
  // draw.
  blits->BlitTexture(a, b, nullptr, nullptr, kCopyColour);
  return true;
}

void QySgMotionBlur::Overlay(QyDefRenderTargetTextureNode* b, float factor) {
  QyBlitManager* blits = QyBlitManager::Find();
  QyDefMaterialNode* material = QyPostEffect::BlitMaterial();
  // The passes have drawn into B since PreparePair, so its alpha is filled again before B is laid
  // over the screen. The blend states are those PreparePair set on the material.
  blits->BlitToTarget(b, 8, kCopyColour);
  material->SetTextureStage(b, 0);
  material->Apply();
  blits->DrawScreenRect(OverlayColour(factor), QyVector3(-HalfPixelX(), -HalfPixelY(), 0.0f), 1000.0f,
                        1000.0f);
  material->SetTextureStage(nullptr, 0);
}

void QySgMotionBlur::Expansion() {
  if (!(m_fExpansionBlurFactor >= 0.01f)) return;
  m_uiRestart = 1;
  QyDefRenderTargetTextureNode* a = nullptr;
  QyDefRenderTargetTextureNode* b = nullptr;
  if (!PreparePair(a, b)) return;
  QyBlitManager* blits = QyBlitManager::Find();
  // A count in the billions would hang the frame.
  const std::uint32_t passes = std::min(m_uiExpansionBlurCount, MAX_EXPANSION_PASSES);
  float u = m_fExpansionOffsetU;
  float v = m_fExpansionOffsetV;
  for (std::uint32_t k = 0; k < passes; ++k) {
    // A centred part of A is stretched over the whole of B. With the default offset and step, u is
    // 5.5 and the width 989 in the first pass, then 9.1 and 981.8, and 19.9 and 960.2 in the
    // fifth.
    const QyBlitRect inset{u, v, 1000.0f - 2.0f * u, 1000.0f - 2.0f * v};
    blits->BlitTexture(a, b, &inset, nullptr, kPassColour);
    // Copying B back makes each zoom build on the one before. The last copy is left out because
    // Overlay reads B.
    if (k + 1 < passes) blits->BlitTexture(b, a, nullptr, nullptr, kCopyColour);
    u += m_fExpansionStepU;
    v += m_fExpansionStepV;
  }
  Overlay(b, m_fExpansionBlurFactor);
}

void QySgMotionBlur::Shake() {
  const float length = m_fBlurShakeLength;
  // The test on the radius also stops a shake that was never triggered. A time equal to the length
  // still draws once more; a length of 0 or less sets no time limit.
  if (!(m_fShakeRadius > 0.0f) || (length > 0.0f && m_fShakeTime > length)) {
    m_fShakeRadius = 0.0f;
    return;
  }
  m_uiRestart = 1;
  QyDefRenderTargetTextureNode* a = nullptr;
  QyDefRenderTargetTextureNode* b = nullptr;
  if (!PreparePair(a, b)) return;
  QyBlitManager* blits = QyBlitManager::Find();
  // The tables hold eight passes; the radius is shared among those used.
  const std::uint32_t passes = std::min(m_uiExpansionBlurCount, SHAKE_PASSES);
  const float delta = QyGetSceneDelta();
  const QyBlitRect whole{0.0f, 0.0f, 1000.0f, 1000.0f};
  for (std::uint32_t k = 0; k < passes; ++k) {
    const float x = std::sin(m_afShakePhase[k]) * m_fShakeRadius;
    const float y = std::cos(m_afShakePhase[k]) * m_fShakeRadius;
    // The phase moves on after its sine and cosine are taken, so this frame uses the old angle.
    // The negative directions turn the other way. Neither Reset nor Trigger rewinds the phases.
    m_afShakePhase[k] += m_afShakeSpeed[k] * m_afShakeDirection[k] * m_fBlurShakeSpeed * delta;
    if (length > 0.0f)
      m_fShakeRadius = (1.0f - m_fShakeTime / length) * m_fRadius / static_cast<float>(passes);
    // This overwrites the "ExpansionBlurFactor" attribute, which type 1 reads as well. With no
    // passes the earlier value stays and sets the overlay's opacity.
    m_fExpansionBlurFactor = std::min(m_fShakeRadius, 1.0f);
    const QyBlitRect displaced{x, y, 1000.0f, 1000.0f};
    blits->BlitTexture(a, b, &whole, &displaced, kPassColour);
    if (k + 1 < passes) blits->BlitTexture(b, a, nullptr, nullptr, kCopyColour);
  }
  // Time advances once per frame, after the loop, so all passes share one time and the first frame
  // after a trigger counts as time 0.
  m_fShakeTime += delta;
  Overlay(b, m_fExpansionBlurFactor);
}
