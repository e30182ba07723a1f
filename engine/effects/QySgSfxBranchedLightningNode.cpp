/*
 * Grows a tree of smaller bolts from the main lightning bolt. Setup lays the branches out in one
 * flat array, level after level, with sizes taken from the definition; Strike then gives each
 * branch its path and colours from its parent, so parents must be struck before their children.
 * Update trembles the existing paths and Render turns them to the camera and draws them. The
 * definition can change between strikes, and Strike rebuilds the array when it has become too
 * short.
 */
#include "engine/effects/QySgSfxBranchedLightningNode.h"

#include <algorithm>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyEffectMaths.h"
#include "engine/effects/QySfxManager.h"

namespace {

/// b^e for the small powers of a branch tree (within `MAX_BRANCHES`).
std::uint32_t Power(std::uint32_t b, std::uint32_t e) {
  std::uint32_t result = 1;
  for (std::uint32_t i = 0; i < e; ++i) result *= b;
  return result;
}

// Splits a packed colour with alpha in the high byte and blue in the low one, where 128 stands for
// 1.0. For example 0x80408000 gives red 0.5, green 1, blue 0 and alpha 1, and 0xFF gives about
// 1.99.
QyfRGBA Unpack(std::uint32_t colour) {
  auto channel = [colour](std::uint32_t shift) {
    return static_cast<float>((colour >> shift) & 0xFFu) / 128.0f;
  };
  return QyfRGBA(channel(16), channel(8), channel(0), channel(24));
}

}  // namespace

QySgSfxBranchedLightningNode::QySgSfxBranchedLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxBranchedLightningNode, QySgSfxLightningNode, "QXLb", 732, QySfxManager::Find())

void QySgSfxBranchedLightningNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                      QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

// Null when the node has no definition or one of another class; callers then treat the node as a
// plain lightning node.
QyDefSfxBranchedLightningNode* QySgSfxBranchedLightningNode::GetBranchedDef() const {
  return dynamic_cast<QyDefSfxBranchedLightningNode*>(GetDefinition());
}

int QySgSfxBranchedLightningNode::PostCreate() {
  QySgSfxLightningNode::PostCreate();
  Setup();
  return 1;
}

int QySgSfxBranchedLightningNode::Setup() {
  if (QySgSfxLightningNode::Setup() == 0) return 0;
  QyDefSfxBranchedLightningNode* definition = GetBranchedDef();
  if (!definition) return 1;
  const std::uint32_t total = definition->RecountBranches();
  const std::uint32_t levels = definition->UsedLevels();
  const std::uint32_t perBeam = definition->m_uiBranchesPerBeam;
  // With nothing to branch the set-up still counts as done, and only the main bolt is drawn.
  if (levels == 0 || total == 0 || definition->m_uiIterations == 0 || perBeam == 0) return 1;
  m_aBranches.assign(total, QySfxLightningBolt());
  std::uint32_t j = 0;
  for (std::uint32_t level = 0; level < levels; ++level) {
    const std::uint32_t count = Power(perBeam, level + 1);
    const auto divisor = static_cast<float>(Power(3, level + 1));
    const std::uint32_t iterations = std::min(definition->m_uiIterations, QySfxLightningBolt::MAX_LEVELS);
    for (std::uint32_t k = 0; k < count && j < total; ++k, ++j) {
      QySfxLightningBolt& branch = m_aBranches[j];
      // Each level is one subdivision coarser than the one above, but never below 1: three
      // iterations give 2, 1 and 1. Comparing before subtracting keeps the unsigned difference
      // from wrapping.
      branch.Init(iterations > level + 1 ? iterations - level - 1 : 1);
      // These colours hold only until the first strike, when GrowBranch blends from the parent's
      // colour instead.
      branch.BuildColours(definition->m_StartColour, definition->m_EndColour, false);
      branch.SetThickness(definition->m_fThickness / divisor);
      branch.SetJitter(definition->m_fJitter / divisor);
    }
  }
  return 1;
}

int QySgSfxBranchedLightningNode::Reset() {
  // Emptied before the base reset, because that one runs Setup, which fills the array again or,
  // with no branches wanted, leaves it as it finds it.
  m_aBranches = {};
  return QySgSfxLightningNode::Reset();
}

// Picks a starting place on the parent, then an end point either near the main bolt's end or off
// to the parent's side, and generates the path between them. The parent must already hold this
// strike's points and colours.
void QySgSfxBranchedLightningNode::GrowBranch(QyDefSfxBranchedLightningNode& definition,
                                              QySfxLightningBolt& branch, const QySfxLightningBolt& parent,
                                              std::uint32_t level, std::uint32_t k) {
  const std::uint32_t perBeam = definition.m_uiBranchesPerBeam;
  const auto beams = static_cast<float>(perBeam);
  // Each branch has its own slot along the parent, moved by -0.05 to +0.049. With three per beam
  // the slot centres are 1/6, 1/2 and 5/6.
  float t = static_cast<float>(k % perBeam) / beams + 0.5f / beams +
            static_cast<float>(QyRand() % 100) / 1000.0f - 0.05f;
  // Many branches per beam push the outer slots over the ends: with twelve, the last can reach
  // 11.5 / 12 + 0.049 = 1.007.
  t = std::clamp(t, 0.0f, 1.0f);
  const QyVector3 start = parent.PointAt(t);
  QyVector3 axis;
  if (parent.GetPointCount() > 0) axis = parent.Points().back() - parent.Points().front();
  const float length = QyVector3::Length(axis);
  const QyVector3 direction = QyNormalised(axis);
  QyVector3 random(static_cast<float>(QyRand() % 200) / 100.0f - 1.0f,
                   static_cast<float>(QyRand() % 200) / 100.0f - 1.0f,
                   static_cast<float>(QyRand() % 200) / 100.0f - 1.0f);
  random.Normalise();
  // The random draw comes last, so it is made only for branches that qualify, and one in three of
  // those strikes the ground.
  const bool ground = definition.m_uiGroundStrike != 0 && level == 0 &&
                      t >= definition.m_fMinBranchGroundStrikeDist && QyRand() % 3 == 0;
  const float reach = definition.m_fBranchLengthMultiplier * length;
  QyVector3 end;
  if (ground) {
    const QyVector3 g = QyNormalised(m_EndPoint - m_StartPoint);
    // The offset is at right angles to the main bolt and at most `reach` long. If the bolt's start
    // and end coincide, the cross product is zero and the branch ends exactly on the end point.
    end = m_EndPoint + QyVector3::Scale(reach, QyVector3::Cross(g, random));
  } else {
    const QyVector3 side = QyVector3::Cross(direction, random);
    const float weight = definition.m_fBranchOrientToParent;
    // A weight of zero spreads the branch sideways and against the random vector; a larger weight
    // bends it further along the parent's direction. Normalising keeps its length at `reach`
    // either way.
    const QyVector3 dir =
        QyNormalised(weight == 0.0f ? side - random : side + QyVector3::Scale(weight, direction));
    end = start + QyVector3::Scale(reach, dir);
  }
  branch.Generate(start, end, definition.m_fDrift / static_cast<float>(Power(3, level + 1)));
  QyfRGBA tip = definition.m_uiMirrorColours ? definition.m_StartColour : definition.m_EndColour;
  // A ground strike keeps its tip's alpha, so it stays visible down to the end.
  if (definition.m_uiFadeBranches && !ground) tip.a = 0.0f;
  branch.BuildColours(Unpack(parent.ColourAt(t)), tip, false);
}

void QySgSfxBranchedLightningNode::Strike() {
  QySgSfxLightningNode::Strike();
  QyDefSfxBranchedLightningNode* definition = GetBranchedDef();
  if (!definition || m_aBranches.empty()) return;
  const std::uint32_t levels = definition->UsedLevels();
  const std::uint32_t perBeam = definition->m_uiBranchesPerBeam;
  // The parent index below and the slot in GrowBranch both divide by this count.
  if (perBeam == 0) return;
  std::uint32_t j = 0;
  std::uint32_t previousStart = 0;
  for (std::uint32_t level = 0; level < levels; ++level) {
    const std::uint32_t count = Power(perBeam, level + 1);
    const std::uint32_t levelStart = j;
    for (std::uint32_t k = 0; k < count; ++k, ++j) {
      if (j >= m_aBranches.size()) {
        // The definition wants more branches than were built: rebuild once
        // (Setup then sizes the branches for the same levels).
        ++m_uiRebuilds;
        Reset();
        Setup();
        Strike();
        // The nested strike has already grown the whole tree, and the indices held here belong to
        // the old layout.
        return;
      }
      // With three per beam the levels start at 0, 3 and 12. Branch 26 of the last level therefore
      // grows from entry 3 + 26 / 3 = 11, the last one of the level above.
      const QySfxLightningBolt& parent = level == 0 ? m_Bolt : m_aBranches[previousStart + k / perBeam];
      GrowBranch(*definition, m_aBranches[j], parent, level, k);
    }
    previousStart = levelStart;
  }
}

void QySgSfxBranchedLightningNode::Update() {
  // The branches are trembled here and not in the base update, so they need their own pause check
  // to stand still.
  if (g_scenePaused) return;
  QySgSfxLightningNode::Update();
  for (QySfxLightningBolt& branch : m_aBranches) branch.Rejitter();
}

void QySgSfxBranchedLightningNode::Render() {
  QySgSfxLightningNode::Render();
  if (!m_bSetUp || !m_bStriking) return;
  QyDefSfxLightningNode* definition = GetLightningDef();
  if (!definition) return;
  QyMatrix44 camera;
  const bool haveCamera = CameraMatrix(camera);
  QyNodeBase* material = Material(*definition);
  for (QySfxLightningBolt& branch : m_aBranches) {
    // Without a camera the geometry from an earlier frame is drawn again.
    if (haveCamera) branch.BuildGeometry(camera);
    // The brightness is shared by all branches, so the first failure ends the loop; written this
    // way round, the test stops on NaN too.
    if (!(m_fBrightness > 0.0f)) return;
    branch.Draw(material, m_fBrightness);
  }
}
