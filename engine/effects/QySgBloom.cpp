/*
 * Makes bright parts of the frame glow: it copies the screen into a smaller target, smears it with
 * nine shifted draws per level while the target size halves, sums the levels and draws the sum
 * over the frame. Render only queues the node; the work is done when the queue calls AfterDraw,
 * which runs RenderDeferred. Update keeps the tap arrays in step with the chosen grid set, and
 * TapColour turns them into draw colours. The pass depends on the window's bloom mark, which
 * QySgBloomFilter sets.
 */
#include "engine/effects/QySgBloom.h"

#include "engine/common/QyVector3.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowBaseNode.h"

namespace {

// A full 3 x 3 block around the centre, row by row.
constexpr QyBloomTap kSquare[9] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 0},
                                   {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
// The centre, then an inner and an outer step along each diagonal.
constexpr QyBloomTap kDiagonals[9] = {{0, 0},  {1, 1},  {3, 3},   {-1, 1}, {-3, 3},
                                      {1, -1}, {3, -3}, {-1, -1}, {-3, -3}};
// Nine neighbouring steps on one horizontal line, for the sets that split the colours.
constexpr QyBloomTap kLine[9] = {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};

struct GridTable {
  const QyBloomTap* offsets;
  std::uint32_t colours[9];
};

constexpr std::uint32_t W = 0xFFFFFFFFu;
// Indexed by grid set. Sets 0 and 1 weigh all taps alike; 2 and 3 favour the centre. Sets 4 and 5
// give the left three taps to red, the middle three to green and the right three to blue, with 5
// weakening the middle tap of each group. Colours pair with offsets by position, so reorder both
// or neither.
const GridTable kGrids[6] = {
    {kSquare, {W, W, W, W, W, W, W, W, W}},
    {kDiagonals, {W, W, W, W, W, W, W, W, W}},
    {kSquare,
     {0xFF808080u, 0xFFA8A8A8u, 0xFF808080u, 0xFFA8A8A8u, 0xFFFFFFFFu, 0xFFA8A8A8u, 0xFF808080u, 0xFFA8A8A8u,
      0xFF808080u}},
    {kDiagonals,
     {0xFFFFFFFFu, 0xFFCCCCCCu, 0xFF808080u, 0xFFCCCCCCu, 0xFF808080u, 0xFFCCCCCCu, 0xFF808080u, 0xFFCCCCCCu,
      0xFF808080u}},
    {kLine,
     {0xFF800000u, 0xFFFF0000u, 0xFF800000u, 0xFF008000u, 0xFF00FF00u, 0xFF008000u, 0xFF000080u, 0xFF0000FFu,
      0xFF000080u}},
    {kLine,
     {0xFFFF0000u, 0xFF320000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF003200u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000032u,
      0xFF0000FFu}},
};

// Null if there is no such target or it is of another type. The two kinds used here give two
// targets of equal size, so that one can be read while the other is drawn into.
QyDefRenderTargetTextureNode* Target(QyPostProcessManagerBase& post, std::uint32_t kind, std::uint32_t size) {
  return dynamic_cast<QyDefRenderTargetTextureNode*>(post.GetTarget(kind, size, 0));
}

// Draws `texture` through the blit material over the bound target at its
// half-texel offset, the size of the 2D extent.
void DrawOver(QyBlitManager& blits, QyDefMaterialNode& material, QyDefRenderTargetTextureNode& texture,
              std::uint32_t colour) {
  material.SetTextureStage(&texture, 0);
  material.Apply();
  blits.DrawScreenRect(colour, texture.GetTexelOffset(), QyPostEffect::ExtentWidth(),
                       QyPostEffect::ExtentHeight());
}

}  // namespace

QySgBloom::QySgBloom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  // A virtual call in a constructor runs this class's own version, even for a derived object.
  BuildGrid(0);
}

QY_DEFINE_CLASS(QySgBloom, QySgNode, "QXBb", 280, QySfxManager::Find())

void QySgBloom::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("BloomLevels", 4, &m_uiBloomLevels);
  attributes->AddValue("StartLevel", 4, &m_uiStartLevel);
  attributes->AddValue("BloomGridSet", 4, &m_uiBloomGridSet);
  attributes->AddValue("BloomColour", 0x511, &m_BloomColour);
  attributes->AddValue("AccumuateBloomColour", 0x511, &m_AccumulateBloomColour);
  attributes->AddValue("FinalBloomColour", 0x511, &m_FinalBloomColour);
}

void QySgBloom::BuildGrid(std::uint32_t set) {
  // Recorded before the range check on purpose of the comparison in Update: an unknown set such as
  // 9 is then tried once and not again on every update, while the old taps stay in use.
  m_uiBuiltGridSet = set;
  if (set >= std::size(kGrids)) return;
  m_aOffsets.Clear();
  m_aColours.Clear();
  for (std::uint32_t i = 0; i < 9; ++i) {
    m_aOffsets.Add(kGrids[set].offsets[i]);
    m_aColours.Add(kGrids[set].colours[i]);
  }
}

void QySgBloom::Render() {
  if (QySfxManager::IsOn(QySfxSwitch::Bloom)) QyPostEffect::Queue(this, 8);
}

void QySgBloom::Update() {
  if (QySfxManager::IsOn(QySfxSwitch::Bloom) && m_uiBloomGridSet != m_uiBuiltGridSet)
    BuildGrid(m_uiBloomGridSet);
}

void QySgBloom::AfterDraw(const QyDeferredSection& /*section*/) {
  RenderDeferred();
}

std::uint32_t QySgBloom::TapColour(std::uint32_t index) const {
  const std::uint32_t n = m_aColours.GetCount();
  // Also covers an empty grid: with n = 0 every index ends here, before the divisions by n below.
  if (index >= n) return 0;
  const QyRGBA tap(m_aColours[index]);
  const auto scaled = [](std::uint8_t tapByte, std::uint32_t scale) {
    return QyPostEffect::Byte(static_cast<float>(tapByte) / 255.0f, static_cast<float>(scale));
  };
  // The colour is shared out among the taps so that their sum stays near it. With 128 and nine
  // taps the integer division gives 14, together 126; a channel below 9 gives 0.
  const std::uint32_t red = scaled(tap.Red(), m_BloomColour.Red() / n);
  const std::uint32_t green = scaled(tap.Green(), m_BloomColour.Green() / n);
  const std::uint32_t blue = scaled(tap.Blue(), m_BloomColour.Blue() / n);
  // Alpha is neither divided by the tap count nor taken from the bloom colour.
  const std::uint32_t alpha = scaled(tap.Alpha(), 128);
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

void QySgBloom::RenderDeferred() {
  QySgWindowBaseNode* window = QyPostEffect::DrawWindow();
  // The switch is read again because it may have changed since Render queued the node.
  if (!QySfxManager::IsOn(QySfxSwitch::Bloom) || !window || window->GetBloomMark() == 0 ||
      QyPostEffect::InRenderToTexturePass()) {
    return;
  }
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyBlitManager* blits = QyBlitManager::Find();
  QyDefMaterialNode* material = QyPostEffect::BlitMaterial();
  if (!post || !blits || !material || m_aOffsets.GetCount() == 0) return;
  material->SetTextureStage(nullptr, 0);
  QyPostEffect::SetState(*material, QY_STATE_ALPHABLEND, 1);
  QyPostEffect::SetState(*material, QY_STATE_ALPHATEST, 1);
  QyPostEffect::SetState(*material, QY_STATE_DEPTHWRITE, 0);
  QyPostEffect::SetState(*material, QY_STATE_BLENDFUNC, 3);

  const std::uint32_t width = QyPostEffect::ScreenWidth();
  const float extentWidth = QyPostEffect::ExtentWidth();
  const float extentHeight = QyPostEffect::ExtentHeight();
  // s is the target size of the current level and is halved as the loop goes down.
  std::uint32_t s = QyPostEffect::Shifted(width, m_uiStartLevel);
  QyDefRenderTargetTextureNode* source = Target(*post, 0, s);
  if (source) blits->GrabScreen(source);
  QyDefRenderTargetTextureNode* destination = Target(*post, 1, s);
  if (!source || !destination) return;

  for (std::uint32_t level = 0; level < m_uiBloomLevels; ++level) {
    // Smaller targets get wider steps. A screen width of 1024 with s = 512 gives about 4.88, and s
    // = 256 twice that, so each level reaches further than the one before.
    const float spread = static_cast<float>(width) / 512.0f * 1.25f * (1000.0f / static_cast<float>(s));
    destination->BeginRender();
    // The taps are blended together, so they need a black start and not what an earlier use left
    // in the target.
    destination->Clear(1, 0xFF000000u);
    material->SetTextureStage(source, 0);
    material->Apply();
    const QyVector3 half = source->GetTexelOffset();
    for (std::uint32_t k = 0; k < m_aOffsets.GetCount(); ++k) {
      const QyVector3 position(0.5f * m_aOffsets[k].x * spread + half.x,
                               0.5f * m_aOffsets[k].y * spread + half.y, half.z);
      blits->DrawScreenRect(TapColour(k), position, extentWidth, extentHeight);
    }
    destination->EndRender();
    material->SetTextureStage(nullptr, 0);
    source = destination;
    // The halving also follows the last level, so four levels need a first s of at least 128 (64,
    // 32, 16, 8). Starting at 64 ends at 4, and the pass stops.
    s /= 2;
    // Below 8 pixels the whole pass stops: nothing is added this frame.
    if (s < 8) return;
    if (level + 1 < m_uiBloomLevels) {
      destination = Target(*post, 0, s);
      if (!destination) return;
    }
  }

  const std::uint32_t e = QyPostEffect::Shifted(width, m_uiStartLevel);
  // This is the target that first held the screen copy. Level 0 has already read it, so it can be
  // reused for the sum.
  QyDefRenderTargetTextureNode* sum = Target(*post, 0, e);
  if (!sum) return;
  sum->BeginRender();
  sum->Clear(1, 0xFF000000u);
  for (std::uint32_t j = 0; j < m_uiBloomLevels; ++j) {
    // Follows where the loop above wrote: level 0 in kind 1 at full size e, later ones in kind 0.
    // With e = 512, j = 2 reads the 128 target.
    QyDefRenderTargetTextureNode* levelTarget = j == 0 ? Target(*post, 1, e) : Target(*post, 0, e >> j);
    if (!levelTarget) {
      // A target already begun is ended before the pass stops.
      sum->EndRender();
      material->SetTextureStage(nullptr, 0);
      return;
    }
    DrawOver(*blits, *material, *levelTarget, m_AccumulateBloomColour.value);
  }
  sum->EndRender();
  // Drawn only after the sum target is ended, so this goes to the frame itself.
  DrawOver(*blits, *material, *sum, m_FinalBloomColour.value);
  material->SetTextureStage(nullptr, 0);
}
