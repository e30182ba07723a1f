/*
 * Holds the look and timing of lightning strikes and builds the scene nodes for them. Values reach
 * the fields through attributes bound by name or through a stored block with fixed offsets;
 * neither route touches the material. CreateInstance only picks the node class, while the set-up
 * is in InitLightningInstance, which the branched definition also uses for its own node class.
 */
#include "engine/effects/QyDefSfxLightningNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxLightningNode.h"

QyDefSfxLightningNode::QyDefSfxLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxLightningNode::~QyDefSfxLightningNode() = default;

QY_DEFINE_CLASS(QyDefSfxLightningNode, QyDefTransformNode, "QXLS", 420, QySfxManager::Find())

void QyDefSfxLightningNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  // The icons belong to the class, so they are set even when no list is given; only the bindings
  // need one.
  if (!attributes) return;
  attributes->AddValue("Iterations", 0x400004, &m_uiIterations);
  attributes->AddValue("StrikeRepeat", 0x404, &m_uiStrikeRepeat);
  attributes->AddValue("StrikeLength", 6, &m_fStrikeLength);
  attributes->AddValue("StrikeDelay", 6, &m_fStrikeDelay);
  attributes->AddValue("StrikedelayRandom", 6, &m_fStrikeDelayRandom);
  attributes->AddValue("StrikeFlashes", 6, &m_fStrikeFlashes);
  attributes->AddValue("StrikeFade", 0x404, &m_uiStrikeFade);
  attributes->AddValue("MirrorColours", 0x404, &m_uiMirrorColours);
  // Three entries share one name: the first two bind the whole colour and the third its alpha
  // alone, all within the same member. "EndColour" follows the same pattern.
  attributes->AddValue("StartColour", 0x20010, &m_StartColour);
  attributes->AddValue("StartColour", 0x10510, &m_StartColour);
  attributes->AddValue("StartColour", 0x10006, &m_StartColour.a);
  attributes->AddValue("EndColour", 0x20010, &m_EndColour);
  attributes->AddValue("EndColour", 0x10510, &m_EndColour);
  attributes->AddValue("EndColour", 0x10006, &m_EndColour.a);
  attributes->AddValue("Thickness", 6, &m_fThickness);
  attributes->AddValue("Jitter", 6, &m_fJitter);
  attributes->AddValue("Drift", 6, &m_fDrift);
  attributes->AddValue("StartPointRandMin", 14, &m_StartPointRandMin);
  attributes->AddValue("StartPointRandMax", 14, &m_StartPointRandMax);
  attributes->AddValue("EndPointRandMin", 14, &m_EndPointRandMin);
  attributes->AddValue("EndPointRandMax", 14, &m_EndPointRandMax);
}

bool QyDefSfxLightningNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The reads below use their results unchecked, which this test makes valid: the last one ends at
  // byte 412 of 420. As it runs before the base load, a short block leaves the transform part as
  // it was.
  if (bytes.Size() < STORED_LIGHTNING_SIZE || !QyDefTransformNode::LoadStoredFields()) return false;
  auto f32 = [&](std::uint32_t offset) { return *bytes.ReadF32LE(offset); };
  auto colour = [&](std::uint32_t offset) {
    return QyfRGBA(f32(offset), f32(offset + 4), f32(offset + 8), f32(offset + 12));
  };
  // Takes 12 bytes of a 16-byte slot and skips the fourth word, which is why the vectors start 16
  // apart, as at 352 and 368.
  auto vector = [&](std::uint32_t offset) {
    return QyVector3(f32(offset), f32(offset + 4), f32(offset + 8));
  };
  m_uiIterations = *bytes.ReadU32LE(STORED_ITERATIONS);
  m_uiStrikeRepeat = *bytes.ReadU32LE(STORED_STRIKE_REPEAT);
  m_fStrikeLength = f32(STORED_STRIKE_LENGTH);
  m_fStrikeDelay = f32(STORED_STRIKE_DELAY);
  m_fStrikeDelayRandom = f32(STORED_STRIKE_DELAY_RANDOM);
  m_fStrikeFlashes = f32(STORED_STRIKE_FLASHES);
  m_uiStrikeFade = *bytes.ReadU32LE(STORED_STRIKE_FADE);
  m_uiMirrorColours = *bytes.ReadU32LE(STORED_MIRROR_COLOURS);
  m_StartColour = colour(STORED_START_COLOUR);
  m_EndColour = colour(STORED_END_COLOUR);
  m_fThickness = f32(STORED_THICKNESS);
  m_fJitter = f32(STORED_JITTER);
  m_fDrift = f32(STORED_DRIFT);
  m_StartPointRandMin = vector(STORED_START_RAND_MIN);
  m_StartPointRandMax = vector(STORED_START_RAND_MAX);
  m_EndPointRandMin = vector(STORED_END_RAND_MIN);
  m_EndPointRandMax = vector(STORED_END_RAND_MAX);
  return true;
}

void QyDefSfxLightningNode::InitLightningInstance(QySgNode* node, std::uint32_t uid, const char* name,
                                                  QySgNode* parent) {
  InitInstance(node, uid, name, parent);
  // The transform step is skipped when the node gives no transform node; the general set-up has
  // been done by then.
  if (auto* transform = node->GetTransformNode()) InitInstanceTransform(transform, GetChannelIndex());
}

void QyDefSfxLightningNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                           QySgNode* parent) {
  // The local pointer holds the new node during the set-up. The caller's pointer is assigned last,
  // so it keeps its old value until the node is ready.
  QyNodePtr made(new QySgSfxLightningNode);
  InitLightningInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}
