/*
 * Adapts the display's gamma ramp to the brightness of the picture. Render queues the node, and
 * each later draw call carries out one phase of a cycle: Reduce draws the screen into a small
 * image, Measure reads it back and moves the black, middle and white points a little towards what
 * it found, and Apply turns those points into a ramp for the device. A phase that fails sends the
 * cycle back to its start. The points belong to each node, while the phase and the ramp are static
 * and shared by all nodes of the class. Update loads the ramp itself when the node isn't being
 * rendered.
 */
#include "engine/effects/QySgGammaCorrection.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManager.h"

// 0 draws the reduced image, 1 reads it back and any other value loads the ramp. It is static, so
// with several nodes queued each call advances the same cycle.
std::uint32_t QySgGammaCorrection::ms_uiPhase = 0;
// The ramp as last built, kept so that DebugRender can plot it.
platform::GpuGammaRamp QySgGammaCorrection::ms_Ramp;

namespace {

// The dead band around a point: a measured value within 0.01 of it causes no movement, which keeps
// the ramp steady under small changes.
constexpr float kTolerance = 0.01f;
// The step of one successful measurement, not a frame time, so the speed of adaptation depends on
// how often the cycle completes.
constexpr float kStep = 0.05f;
constexpr std::uint32_t kLayer = 8;

// Gives null for an empty pointer as well as for a node of another class.
QyDefMaterialNode* MaterialOf(const QyNodePtr& material) {
  return dynamic_cast<QyDefMaterialNode*>(material.Get());
}

// Moves `point` towards `measured` by the fall or rise rate times `step`.
void Approach(float& point, float measured, float fall, float rise, float step) {
  // The move is rate x step however wide the gap is. With a rate of 1 and a step of 0.05, a point
  // at 0.50 goes to 0.45 for a measured 0.30 and stays put for 0.495.
  if (measured < point - kTolerance) {
    point -= fall * step;
  } else if (measured > point + kTolerance) {
    point += rise * step;
  }
}

}  // namespace

QySgGammaCorrection::QySgGammaCorrection() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgGammaCorrection, QySgNode, "QXGI", 1304, QySfxManager::Find())

void QySgGammaCorrection::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // The icons are set before the null check, so a call without a list still registers them.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  // The list gets the addresses of this object's members, the same ones that Analyse reads at each
  // measurement.
  attributes->AddValue("MinBlackPointRange", 6, &m_fMinBlackPointRange);
  attributes->AddValue("MinWhitePointRange", 6, &m_fMinWhitePointRange);
}

int QySgGammaCorrection::PostCreate() {
  // Reduce can't run without this material and reports failure, which holds the cycle at phase 0.
  m_pMaterial = QyPostEffect::MakeBlendMaterial();
  return 1;
}

void QySgGammaCorrection::OnRelease() {
  m_pMaterial.DetachAndRelease();
  QySgNode::OnRelease();
}

void QySgGammaCorrection::Render() {
  QyWindowManager* windows = QyWindowManager::Find();
  // Nothing is queued in windowed mode, so no measurement takes place there.
  if (!QySfxManager::IsOn(QySfxSwitch::AdaptiveGamma) || !windows || windows->IsWindowed() != 0) return;
  QyPostEffect::Queue(this, kLayer);
}

void QySgGammaCorrection::Update() {
  if (!QySfxManager::IsOn(QySfxSwitch::AdaptiveGamma)) return;
  constexpr std::uint32_t rendered = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER;
  // A node that is both enabled and rendered gets its ramp through the queued cycle. Otherwise
  // that cycle doesn't run for it, and the ramp is loaded from the points as they last stood.
  if ((GetBaseFlags() & rendered) == rendered) return;
  Apply();
}

void QySgGammaCorrection::AfterDraw(const QyDeferredSection& /*section*/) {
  RenderDeferred();
}

void QySgGammaCorrection::RenderDeferred() {
  // The switch is tested again because it may have changed since Render queued the node. A
  // render-to-texture pass must not advance the phase, as it doesn't show the screen's picture.
  if (!QySfxManager::IsOn(QySfxSwitch::AdaptiveGamma) || QyPostEffect::InRenderToTexturePass()) return;
  switch (ms_uiPhase) {
    case 0:
      ms_uiPhase = Reduce() ? 1 : 0;
      break;
    case 1:
      // On failure a new image is drawn first; reading the same one again is not tried.
      ms_uiPhase = Measure() ? 2 : 0;
      break;
    default:
      Apply();
      ms_uiPhase = 0;
      break;
  }
}

// Returns false before drawing anything if a manager, the material or a target is unavailable, so
// the caller stays in phase 0 and tries again.
bool QySgGammaCorrection::Reduce() {
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyBlitManager* blits = QyBlitManager::Find();
  QyDefMaterialNode* material = MaterialOf(m_pMaterial);
  if (!post || !blits || !material) return false;
  QyNodeBase* grab = post->GetTarget(0, IMAGE_SIZE, 0);
  auto* image = dynamic_cast<QyDefRenderTargetTextureNode*>(post->GetTarget(5, IMAGE_SIZE, 0));
  if (!grab || !image) return false;
  // The order matters: the screen must be in the grab target before that target is bound as the
  // texture for the draw into the small image.
  blits->GrabScreen(grab);
  blits->BlitToTarget(grab, 8, 0xFFFFFFFFu);
  material->SetTextureStage(grab, 0);
  QyPostEffect::SetShaderCode(*material, 5);
  QyPostEffect::SetShaderListBit(*material, true);
  // With blending and the alpha test off, the drawn texels replace the cleared contents instead of
  // mixing with them or being dropped.
  QyPostEffect::SetState(*material, QY_STATE_ALPHABLEND, 0);
  QyPostEffect::SetState(*material, QY_STATE_ALPHATEST, 0);
  QyPostEffect::SetState(*material, QY_STATE_BLENDFUNC, 1);
  image->BeginRender();
  image->Clear(1, 0xFFFFFFFFu);
  material->Apply();
  blits->DrawScreenRect(0xFF00FFFFu, QyVector3(0.0f, 0.0f, 0.0f), 1000.0f, 1000.0f);
  image->EndRender();
  // Unbinds the grab target, which the next cycle writes to again.
  material->SetTextureStage(nullptr, 0);
  return true;
}

bool QySgGammaCorrection::Measure() {
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  // The arguments must match those in Reduce, or another target than the one just drawn would be
  // read.
  auto* image =
      post ? dynamic_cast<QyDefRenderTargetTextureNode*>(post->GetTarget(5, IMAGE_SIZE, 0)) : nullptr;
  if (!image || !device || !image->ReadBack()) return false;
  auto* companion = dynamic_cast<QyDefTextureNode*>(image->GetCompanion());
  auto* resource = companion ? dynamic_cast<QyResTexture*>(companion->GetResource()) : nullptr;
  // Analyse reads IMAGE_SIZE rows and columns without checks of its own, so a smaller texture has
  // to be refused here.
  if (!resource || resource->m_usWidth < IMAGE_SIZE || resource->m_usHeight < IMAGE_SIZE) return false;
  const platform::GpuHandle texture = resource->GetDeviceTexture();
  platform::GpuLockedRect locked;
  if (device->LockTexture(texture, 0, 0, platform::GPU_LOCK_READONLY, locked) != platform::GpuResult::Ok ||
      !locked.bits) {
    return false;
  }
  // Each texel takes 4 bytes. The result is kept in a flag so that the texture is unlocked in
  // either case before the method returns.
  const bool readable = locked.pitch >= static_cast<std::int32_t>(IMAGE_SIZE * 4);
  if (readable) Analyse(static_cast<const std::uint8_t*>(locked.bits), locked.pitch);
  device->UnlockTexture(texture, 0, 0);
  if (!readable) return false;
  Adapt(kStep);
  return true;
}

// The ramp is rebuilt from the current points at each call, even without a device, so the debug
// curves stay current.
void QySgGammaCorrection::Apply() {
  BuildRamp(ms_Ramp);
  if (platform::GpuDevice* device = QyDeviceState::Get().GetDevice()) device->SetGammaRamp(ms_Ramp, true);
}

void QySgGammaCorrection::Analyse(const std::uint8_t* texels, std::int32_t pitch) {
  std::fill(std::begin(m_afHistogram), std::end(m_afHistogram), 0.0f);
  m_fMeasuredBlack = 0.0f;
  m_fMeasuredWhite = 0.0f;
  m_fMeasuredMean = 0.0f;
  std::uint32_t counts[256] = {};
  for (std::uint32_t y = 0; y < IMAGE_SIZE; ++y) {
    // The pitch is the distance between rows in bytes and may be larger than the texels of one
    // row.
    const std::uint8_t* row = texels + static_cast<std::ptrdiff_t>(y) * pitch;
    // Only the first byte of each 4-byte texel is counted as its brightness.
    for (std::uint32_t x = 0; x < IMAGE_SIZE; ++x) ++counts[row[x * 4]];
  }
  constexpr float total = static_cast<float>(IMAGE_SIZE * IMAGE_SIZE);
  for (std::uint32_t i = 0; i < 256; ++i) m_afHistogram[i] = static_cast<float>(counts[i]) / total;
  float sum = 0.0f;
  // The black point is the first bin, from the dark end, at which the running share reaches the
  // fraction. With a fraction of 0.1, a share of 0.08 in bin 10 and 0.04 in bin 11, the sum
  // reaches 0.12 at bin 11 and the point is 11 / 255 = 0.043.
  for (std::uint32_t i = 0; i < 256; ++i) {
    sum += m_afHistogram[i];
    if (sum >= m_fBlackFraction) {
      m_fMeasuredBlack = static_cast<float>(i) / 255.0f;
      break;
    }
  }
  sum = 0.0f;
  // The same search from the bright end. The index is signed because the loop ends by going below
  // 0.
  for (std::int32_t n = 255; n >= 0; --n) {
    sum += m_afHistogram[n];
    if (sum >= m_fWhiteFraction) {
      m_fMeasuredWhite = static_cast<float>(n) / 255.0f;
      break;
    }
  }
  float weighted = 0.0f;
  // The shares add up to 1, so this is the average bin: half the texels at 0 and half at 255 give
  // 127.5, or 0.5 after the division.
  for (std::uint32_t i = 0; i < 256; ++i) weighted += static_cast<float>(i) * m_afHistogram[i];
  m_fMeasuredMean = weighted / 255.0f;
  // Keeps the black point at least the minimum range below the mean. With a mean of 0.3 and a
  // range of 0.1, a black point of 0.25 becomes 0.2; with a mean of 0.05 it stops at 0.
  if (m_fMeasuredMean - m_fMeasuredBlack < m_fMinBlackPointRange) {
    m_fMeasuredBlack = std::max(0.0f, m_fMeasuredMean - m_fMinBlackPointRange);
  }
  if (m_fMeasuredWhite - m_fMeasuredMean < m_fMinWhitePointRange) {
    m_fMeasuredWhite = std::min(1.0f, m_fMeasuredMean + m_fMinWhitePointRange);
  }
}

void QySgGammaCorrection::Adapt(float step) {
  // Black and white share one pair of rates, so both fall at one speed and rise at another; the
  // middle point uses a single rate both ways.
  Approach(m_fBlack, m_fMeasuredBlack, m_fFallRate, m_fRiseRate, step);
  Approach(m_fWhite, m_fMeasuredWhite, m_fFallRate, m_fRiseRate, step);
  Approach(m_fMid, m_fMeasuredMean, m_fMidRate, m_fMidRate, step);
  m_fBlack = std::clamp(m_fBlack, 0.0f, 1.0f);
  // White has a floor and black a ceiling. While the ceiling lies below the floor the two can't
  // meet, which Exponent and BuildRamp need for their division.
  m_fWhite = std::clamp(m_fWhite, m_fWhiteFloor, 1.0f);
  m_fBlack = std::clamp(m_fBlack, 0.0f, m_fBlackCeiling);
  // Done last because it needs the final black and white points. It keeps the fraction in Exponent
  // between 0 and 1.
  if (m_fMid < m_fBlack) {
    m_fMid = m_fBlack;
  } else if (m_fMid > m_fWhite) {
    m_fMid = m_fWhite;
  }
}

float QySgGammaCorrection::Exponent() const {
  // Runs from 1 with the middle point at black to 1 + gain with it at white. For black 0.1, middle
  // 0.5, white 0.9 and a gain of 1 it is 1.5, so a brighter picture gets a ramp that darkens the
  // middle tones more.
  return (m_fMid - m_fBlack) / (m_fWhite - m_fBlack) * m_fExponentGain + 1.0f;
}

void QySgGammaCorrection::BuildRamp(platform::GpuGammaRamp& ramp) const {
  const float e = Exponent();
  for (std::uint32_t i = 0; i < 256; ++i) {
    const float x = static_cast<float>(i) / 255.0f;
    float g = 0.0f;
    // Levels from the white point up become 1 and those up to the black point stay 0, so the power
    // is taken only of values between 0 and 1.
    if (x >= m_fWhite) {
      g = 1.0f;
    } else if (x > m_fBlack) {
      g = std::clamp(std::pow((x - m_fBlack) / (m_fWhite - m_fBlack), e), 0.0f, 1.0f);
    }
    // Scales to the 16-bit table. For g = 1 this is 255.5 x 255 = 65152.5, which still fits; for g
    // = 0 it is 127.5, so the lowest entries are not 0.
    const auto value = static_cast<std::uint16_t>(QyFloatToInt((255.0f * g + 0.5f) * 255.0f));
    ramp.red[i] = value;
    ramp.green[i] = value;
    ramp.blue[i] = value;
  }
}

void QySgGammaCorrection::DebugRender() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  constexpr std::uint32_t panel = 0x10808080u;
  constexpr std::uint32_t layer = 10;
  constexpr float left = 48.0f;
  constexpr float width = 100.0f;
  constexpr float height = 80.0f;
  // Measurement panel: background, the measured points as markers along the
  // width, the histogram scaled to its highest bin.
  debug->DrawRect2D(left, 175.0f, width, height, panel, panel, layer);
  // The lower edge of the panel, 175 + 80; y grows downwards.
  const float bottom = 255.0f;
  const struct {
    float value;
    std::uint32_t colour;
  } markers[] = {
      {m_fMeasuredBlack, 0x80008000u}, {m_fMeasuredWhite, 0x80800000u}, {m_fMeasuredMean, 0x80000080u}};
  for (const auto& marker : markers) {
    // A margin of 5 percent on each side: value 0 lands at x = 53 and value 1 at x = 143.
    const float x = left + width * (0.9f * marker.value + 0.05f);
    const QyVector3 triangle[3] = {QyVector3(x, bottom, 0.0f), QyVector3(x - 3.0f, bottom + 6.0f, 0.0f),
                                   QyVector3(x + 3.0f, bottom + 6.0f, 0.0f)};
    const QyRGBA colours[3] = {QyRGBA(marker.colour), QyRGBA(marker.colour), QyRGBA(marker.colour)};
    debug->DrawPrimitives(QyNodePtr(debug->GetMaterial2D()), triangle, colours, 3, 3, QY_PRIM_TRIANGLELIST,
                          layer);
  }
  const float highest = *std::max_element(std::begin(m_afHistogram), std::end(m_afHistogram));
  // A histogram with nothing in it has a highest bin of 0, and dividing by 1 instead draws it
  // flat.
  const float scale = highest > 0.0f ? highest : 1.0f;
  QyVector3 lines[512];
  QyRGBA lineColours[512];
  for (std::uint32_t i = 0; i < 256; ++i) {
    const float x = left + width * (0.9f * static_cast<float>(i) / 255.0f + 0.05f);
    // Two vertices make one vertical line per bin, hence 512 for 256 bins. A line starts at y =
    // 251, and the highest bin reaches 255 - 76 = 179.
    lines[i * 2] = QyVector3(x, bottom - height * 0.05f, 0.0f);
    lines[i * 2 + 1] = QyVector3(x, bottom - height * (0.9f * m_afHistogram[i] / scale + 0.05f), 0.0f);
    lineColours[i * 2] = QyRGBA(0xFFFF0000u);
    lineColours[i * 2 + 1] = QyRGBA(0xFFFF0000u);
  }
  debug->DrawPrimitives(QyNodePtr(debug->GetMaterial2D()), lines, lineColours, 512, 512, QY_PRIM_LINELIST,
                        layer);
  // Ramp panel: the three tables as curves, high byte of each entry.
  debug->DrawRect2D(left, 310.0f, width, height, panel, panel, layer);
  // BuildRamp writes the same value to all three tables, so the curves it produces coincide.
  const std::uint16_t* tables[3] = {ms_Ramp.red, ms_Ramp.green, ms_Ramp.blue};
  const std::uint32_t tableColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (std::uint32_t t = 0; t < 3; ++t) {
    QyVector3 curve[256];
    QyRGBA curveColours[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
      const float x = left + width * static_cast<float>(i) / 255.0f;
      const float level = static_cast<float>(tables[t][i] >> 8) / 255.0f;
      // 390 is this panel's lower edge, 310 + 80, so a level of 1 would touch the top.
      curve[i] = QyVector3(x, 390.0f - height * level, 0.0f);
      curveColours[i] = QyRGBA(tableColours[t]);
    }
    debug->DrawPrimitives(QyNodePtr(debug->GetMaterial2D()), curve, curveColours, 256, 256, QY_PRIM_LINESTRIP,
                          layer);
  }
}
