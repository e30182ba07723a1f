/*
 * Extends the lightning definition with a tree of side branches and limits how large that tree can
 * get. Registration and loading run the lightning part first, then handle the branch fields.
 * UsedLevels works out how many levels fit the limit, and RecountBranches sums their branches into
 * the derived count. Loading does not touch that count, so it is current only after a recount.
 */
#include "engine/effects/QyDefSfxBranchedLightningNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxBranchedLightningNode.h"

QyDefSfxBranchedLightningNode::QyDefSfxBranchedLightningNode() {
  // The base constructor has already set the lightning identity; this replaces it with the class's
  // own.
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_uiIterations = 3;
  m_uiStrikeRepeat = 1;
}

QY_DEFINE_CLASS(QyDefSfxBranchedLightningNode, QyDefSfxLightningNode, "QXLB", 452, QySfxManager::Find())

void QyDefSfxBranchedLightningNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefSfxLightningNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("BranchesPerBeam", 0x400004, &m_uiBranchesPerBeam);
  attributes->AddValue("BranchLevels", 0x400004, &m_uiBranchLevels);
  attributes->AddValue("BranchLengthMultiplier", 6, &m_fBranchLengthMultiplier);
  // One name for two fields: a value applied by name goes to both.
  attributes->AddValue("BranchOrientToParent", 6, &m_fBranchOrientToParent);
  attributes->AddValue("BranchOrientToParent", 0x404, &m_uiGroundStrike);
  attributes->AddValue("FadeBranches", 0x404, &m_uiFadeBranches);
  attributes->AddValue("MinBranchGroundStrikeDist", 6, &m_fMinBranchGroundStrikeDist);
  attributes->AddValue("NumBranchNodes", 0x50004, &m_uiNumBranchNodes);
}

bool QyDefSfxBranchedLightningNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_BRANCHED_SIZE || !QyDefSfxLightningNode::LoadStoredFields()) return false;
  m_uiBranchesPerBeam = *bytes.ReadU32LE(STORED_BRANCHES_PER_BEAM);
  m_uiBranchLevels = *bytes.ReadU32LE(STORED_BRANCH_LEVELS);
  m_fBranchLengthMultiplier = *bytes.ReadF32LE(STORED_LENGTH_MULTIPLIER);
  m_fBranchOrientToParent = *bytes.ReadF32LE(STORED_ORIENT_WEIGHT);
  m_uiGroundStrike = *bytes.ReadU32LE(STORED_GROUND_STRIKE);
  m_uiFadeBranches = *bytes.ReadU32LE(STORED_FADE_BRANCHES);
  m_fMinBranchGroundStrikeDist = *bytes.ReadF32LE(STORED_MIN_GROUND_DIST);
  return true;
}

void QyDefSfxBranchedLightningNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                   QySgNode* parent) {
  QyNodePtr made(new QySgSfxBranchedLightningNode);
  InitLightningInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

std::uint32_t QyDefSfxBranchedLightningNode::UsedLevels() const {
  // With zero branches the total would never grow, so the loop would run through all of
  // "BranchLevels" without meeting the limit.
  if (m_uiBranchesPerBeam == 0) return 0;
  std::uint64_t total = 0;
  std::uint64_t power = 1;
  std::uint32_t levels = 0;
  while (levels < m_uiBranchLevels) {
    power *= m_uiBranchesPerBeam;
    // Tested before the level is added, so a level is taken whole or not at all: with 10 per beam,
    // 10 + 100 = 110 fits, but 1000 more makes 1110, over 1024, so two levels are used. The 64-bit
    // product cannot wrap, as the power is at most 1024 before each multiplication.
    if (total + power > MAX_BRANCHES) break;
    total += power;
    ++levels;
  }
  return levels;
}

std::uint32_t QyDefSfxBranchedLightningNode::RecountBranches() {
  std::uint32_t total = 0;
  std::uint32_t power = 1;
  for (std::uint32_t level = 0; level < UsedLevels(); ++level) {
    // 32 bits are enough because UsedLevels keeps the total within 1024; the defaults of 3 and 3
    // give 3 + 9 + 27 = 39.
    power *= m_uiBranchesPerBeam;
    total += power;
  }
  m_uiNumBranchNodes = total;
  return total;
}
