/*
 * Describes a lightning arc with up to four named targets and builds the scene nodes for it.
 * Loading works in two passes: it checks the block size and the four names first and only then
 * changes fields, so a bad name leaves the definition as it was. A new node receives the target
 * names when it is made. GetSegments gives the limited segment count, while the field keeps the
 * value it was given.
 */
#include "engine/effects/QyDefSfxSplineLightningNode.h"

#include <optional>
#include <string_view>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxSplineLightningNode.h"

QyDefSfxSplineLightningNode::QyDefSfxSplineLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxSplineLightningNode, QyDefTransformNode, "QXLP", 368, QySfxManager::Find())

void QyDefSfxSplineLightningNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("NumSegments", 4, &m_uiNumSegments);
  // "StartColour", "StartRGB" and "StartA" reach the same member under three names, the last only
  // its alpha; the end colour is bound likewise.
  attributes->AddValue("StartColour", 0x20010, &m_StartColour);
  attributes->AddValue("StartRGB", 0x10510, &m_StartColour);
  attributes->AddValue("StartA", 0x10006, &m_StartColour.a);
  attributes->AddValue("EndColour", 0x20010, &m_EndColour);
  attributes->AddValue("EndRGB", 0x10510, &m_EndColour);
  attributes->AddValue("EndA", 0x10006, &m_EndColour.a);
  attributes->AddValue("Thickness", 6, &m_fThickness);
  attributes->AddValue("Pinch", 6, &m_fPinch);
  attributes->AddValue("Drift", 6, &m_fDrift);
  attributes->AddValue("Jitter", 6, &m_fJitter);
  attributes->AddValue("StrikeLength", 6, &m_fStrikeLength);
  attributes->AddValue("StrikeFlashes", 6, &m_fStrikeFlashes);
  attributes->AddValue("StrikeFade", 4, &m_uiStrikeFade);
  attributes->AddValue("StrikeDelay", 6, &m_fStrikeDelay);
  attributes->AddValue("StrikeDelayRandom", 6, &m_fStrikeDelayRandom);
  static const char* const kTargets[4] = {"Target0", "Target1", "Target2", "Target3"};
  for (int i = 0; i < 4; ++i) attributes->AddValue(kTargets[i], 10, &m_strTargets[i]);
}

std::uint32_t QyDefSfxSplineLightningNode::GetSegments() const {
  // 0 gives 1, 64 stays 64 and 5000 gives 4999. The field itself is not changed, so code that
  // relies on the limits must ask here rather than read the field.
  if (m_uiNumSegments < 1) return 1;
  return m_uiNumSegments > MAX_SEGMENTS ? MAX_SEGMENTS : m_uiNumSegments;
}

bool QyDefSfxSplineLightningNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_SPLINE_SIZE) return false;
  // The names are checked before anything changes.
  std::string_view targets[4];
  for (std::uint32_t i = 0; i < 4; ++i) {
    // The slots lie 4 bytes apart, at 340, 344, 348 and 352. A result without a value ends the
    // load; a null pointer inside a result is taken as an empty name, since a view cannot be made
    // from null.
    const std::optional<const char*> text = QyChunkHeaderBase::ReadStoredText(*this, STORED_TARGET0 + 4 * i);
    if (!text) return false;
    targets[i] = *text ? *text : "";
  }
  // The base load can change the object, so it waits until the names have passed.
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  auto f32 = [&](std::uint32_t offset) { return *bytes.ReadF32LE(offset); };
  auto colour = [&](std::uint32_t offset) {
    return QyfRGBA(f32(offset), f32(offset + 4), f32(offset + 8), f32(offset + 12));
  };
  m_uiNumSegments = *bytes.ReadU32LE(STORED_NUM_SEGMENTS);
  m_StartColour = colour(STORED_START_COLOUR);
  m_EndColour = colour(STORED_END_COLOUR);
  m_fThickness = f32(STORED_THICKNESS);
  m_fPinch = f32(STORED_PINCH);
  m_fDrift = f32(STORED_DRIFT);
  m_fJitter = f32(STORED_JITTER);
  m_fStrikeLength = f32(STORED_STRIKE_LENGTH);
  m_fStrikeFlashes = f32(STORED_STRIKE_FLASHES);
  m_uiStrikeFade = *bytes.ReadU32LE(STORED_STRIKE_FADE);
  m_fStrikeDelay = f32(STORED_STRIKE_DELAY);
  m_fStrikeDelayRandom = f32(STORED_STRIKE_DELAY_RANDOM);
  for (int i = 0; i < 4; ++i) {
    m_strTargets[i] = QyString(targets[i].data(), static_cast<std::uint32_t>(targets[i].size()));
  }
  return true;
}

void QyDefSfxSplineLightningNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                 QySgNode* parent) {
  auto* node = new QySgSfxSplineLightningNode;
  QyNodePtr made(node);
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  // Done before the caller's pointer is set, so the caller does not receive a node that still
  // lacks its target names.
  for (int i = 0; i < 4; ++i) node->m_strTargets[i] = m_strTargets[i];
  out = made;
}
