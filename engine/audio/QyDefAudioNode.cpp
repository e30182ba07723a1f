/*
 * Implements the sound definition: it exposes the designer's values to the attribute list, makes
 * runtime nodes from them, and has the audio manager prepare the named file. Preparation is
 * reached by setting the file name, applying attributes, a message or CheckFormat, and goes
 * through whatever manager is registered at that moment. The channel count lives in the low bits
 * of the flag word and decides whether Play3D may stay, since only mono sounds can be placed in
 * space. The debug drawing at the end works from the matrix and the two radii alone.
 */
#include "engine/audio/QyDefAudioNode.h"

#include <string>

#include "engine/audio/QyAudioAttributes.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyMessage.h"

QyDefAudioNode::QyDefAudioNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAudioNode, QyDefTransformNode, "QAUD", 372, QyAudioManager::Find())

void QyDefAudioNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_AUDIO_NODE_ICON, QY_AUDIO_NODE_ICON);
  // The icons belong to the class and are set even without an attribute list.
  if (!attributes) return;
  auto* flags = reinterpret_cast<std::uint32_t*>(&m_uiFlags);
  attributes->AddValue("AudioFilename", QY_DATATYPE_STRING, &m_strFilename);
  attributes->AddHeading("Information");
  // The numbers given for flags are bit positions and must match the QY_AUDIODEFFLAG constants:
  // Channels starts at bit 0 and is 3 bits wide, which is the mask 0x7, and PlayLooped at bit 6 is
  // 1u << 6.
  QyAddFlagAttribute(attributes, "Channels", flags, 0, 3, true);
  attributes->AddValue("Size", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_READONLY),
                       reinterpret_cast<std::uint32_t*>(&m_uiSize));
  attributes->AddValue("Duration", QyAttrType(QY_DATATYPE_F32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_READONLY),
                       &m_fDuration);
  QyAddFlagAttribute(attributes, "Loaded", flags, 3, 1, true);
  attributes->AddHeading("Playback flags");
  QyAddFlagAttribute(attributes, "PlayLooped", flags, 6);
  QyAddFlagAttribute(attributes, "Play3D", flags, 4);
  QyAddFlagAttribute(attributes, "Attenuate3D", flags, 5);
  attributes->AddHeading("Read Method");
  QyAddFlagAttribute(attributes, "Streaming", flags, 7);
  attributes->AddHeading("Trigger Conditions");
  QyAddFlagAttribute(attributes, "TriggerWhenInRange", flags, 8);
  QyAddFlagAttribute(attributes, "TriggerWhenInParentVolume", flags, 9);
  QyAddFlagAttribute(attributes, "StopIfNotInParentVolume", flags, 10);
  QyAddFlagAttribute(attributes, "StopWhenOutOfRange", flags, 11);
  // This is the same word the named flags above are bits of, so a change here shows in them and
  // the other way round.
  attributes->AddValue("m_uiFlags", QY_DATATYPE_U32, flags);
  attributes->AddHeading("Initial Attributes");
  attributes->AddValue("Pitch", QY_DATATYPE_F32, &m_fPitch);
  attributes->AddValue("Volume", QY_DATATYPE_F32, &m_fVolume);
  attributes->AddValue("Pan", QY_DATATYPE_F32, &m_fPan);
  attributes->AddHeading("Grouping");
  attributes->AddValue("Category", QY_DATATYPE_U32, &m_uiCategory);
  attributes->AddValue("PlayList", QY_DATATYPE_U32, &m_uiPlayList);
  attributes->AddValue("Priority", QY_DATATYPE_U32, &m_uiPriority);
  QyAddFlagAttribute(attributes, "FlushQueue", flags, 13);
  attributes->AddHeading("Trigger Ranges");
  attributes->AddValue("MinRadius", QY_DATATYPE_F32, &m_fMinRadius);
  attributes->AddValue("MaxRadius", QY_DATATYPE_F32, &m_fMaxRadius);
  attributes->AddHeading("Attribute Relative Range");
  attributes->AddValue("MinPitch", QY_DATATYPE_F32, &m_fMinPitch);
  attributes->AddValue("MaxPitch", QY_DATATYPE_F32, &m_fMaxPitch);
  attributes->AddValue("MinVolume", QY_DATATYPE_F32, &m_fMinVolume);
  attributes->AddValue("MaxVolume", QY_DATATYPE_F32, &m_fMaxVolume);
  attributes->AddValue("LeftPan", QY_DATATYPE_F32, &m_fLeftPan);
  attributes->AddValue("RightPan", QY_DATATYPE_F32, &m_fRightPan);
  attributes->AddValue("RangeTolerance", QY_DATATYPE_F32, &m_fRangeTolerance);
  attributes->AddHeading("Lead Fading");
  attributes->AddValue("LeadInTime", QY_DATATYPE_F32, &m_fLeadInTime);
  attributes->AddValue("LeadOutTime", QY_DATATYPE_F32, &m_fLeadOutTime);
  attributes->AddHeading("Start Delay");
  QyAddFlagAttribute(attributes, "UseInitialDelay", flags, 12);
  attributes->AddValue("MinInitialDelay", QY_DATATYPE_F32, &m_fMinInitialDelay);
  attributes->AddValue("MaxInitialDelay", QY_DATATYPE_F32, &m_fMaxInitialDelay);
  attributes->AddValue("MinRepeatDelay", QY_DATATYPE_F32, &m_fMinRepeatDelay);
  attributes->AddValue("MaxRepeatDelay", QY_DATATYPE_F32, &m_fMaxRepeatDelay);
}

void QyDefAudioNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  // The smart pointer holds the node while it is being set up; the caller's pointer is assigned
  // only at the end, when the node is complete.
  QyNodePtr made(new QySgAudioNode);
  auto* node = static_cast<QySgAudioNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  QyAudioPlayState& state = node->GetPlayState();
  // A range counts as given when either end is nonzero. With MinPitch 0 and MaxPitch 0.2 the
  // instance takes its pitch from the range; with both at 0 the flag is not set here. The other
  // pairs follow the same rule.
  if (m_fMinPitch != 0.0f || m_fMaxPitch != 0.0f) state.Set(QY_AUDIOSTATEFLAG_PITCHFROMDEFRANGE);
  if (m_fMinVolume != 0.0f || m_fMaxVolume != 0.0f) state.Set(QY_AUDIOSTATEFLAG_VOLUMEFROMDEFRANGE);
  if (m_fLeftPan != 0.0f || m_fRightPan != 0.0f) state.Set(QY_AUDIOSTATEFLAG_PANFROMDEFRANGE);
  if (m_fMinRepeatDelay != 0.0f || m_fMaxRepeatDelay != 0.0f) state.Set(QY_AUDIOSTATEFLAG_DELAYFROMDEFRANGE);
  if (m_fMinInitialDelay != 0.0f || m_fMaxInitialDelay != 0.0f) state.Set(QY_AUDIOSTATEFLAG_INITDELAYFROMDEF);
  state.Clear(QY_AUDIOSTATEFLAG_PLAYING);
  // Reset receives this definition, so it comes after the flags that say which values are taken
  // from ranges.
  state.Reset(*this);
  out = made;
}

int QyDefAudioNode::PrepareSound() {
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  // Having no manager counts as a failure and gives 0.
  const int prepared = manager ? manager->PrepareDefinition(this) : 0;
  // The channel count is read only after a successful preparation, because it comes from the file.
  // When preparation fails, Play3D is left as it was.
  if (prepared == 1 && GetChannels() != 1) SetFlag(QY_AUDIODEFFLAG_PLAY3D, false);
  return prepared;
}

void QyDefAudioNode::ApplyAttributes(QyAttributeList* list) {
  // The base applies the list first, so that the preparation below sees the new file name and
  // flags.
  QyDefTransformNode::ApplyAttributes(list);
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  if (manager) manager->PrepareDefinition(this);
}

void QyDefAudioNode::HandleMessage(const QyMessage& message) {
  const std::uint32_t packed = message.GetPackedWord();
  // The high half of the word is the type and the low half the code, and the mask ignores bit 0:
  // 0x00040010 and 0x00040011 both match, 0x00040012 does not. A message that carries a handler
  // goes to the base class, while a matching one is used up here.
  if (!message.GetHandler() && (packed >> 16) == 4 && (packed & 0xFFFEu) == 0x10) {
    PrepareSound();
    return;
  }
  QyDefTransformNode::HandleMessage(message);
}

void QyDefAudioNode::CheckFormat() {
  if (GetChannels() != 1) SetFlag(QY_AUDIODEFFLAG_PLAY3D, false);
  // A channel count of 0 marks a definition that has not been prepared, so one that already knows
  // its channels does not go through the manager again.
  if (!m_strFilename.IsEmpty() && GetChannels() == 0) {
    QyAudioManagerBase* manager = QyAudioManagerBase::Find();
    if (manager) manager->PrepareDefinition(this);
    if (GetChannels() != 1) SetFlag(QY_AUDIODEFFLAG_PLAY3D, false);
  }
}

void QyDefAudioNode::SetAudioFilename(const char* name) {
  // A null name is treated as an empty one.
  const char* text = name ? name : "";
  if (std::string(text) != m_strFilename.GetText()) m_strFilename = text;
  // Preparation runs even when the name is unchanged, so calling this with the current name
  // refreshes the definition and repeats the mono check.
  PrepareSound();
}

void QyAudioDebugFigures(const QyMatrix44& matrix, float minRadius, float maxRadius) {
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  // Row 3 of the matrix holds the translation, so the spheres are centred on the sound's position.
  const QyVector3 at{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
  debug->DrawAxes(matrix, 0.2f, 0, QyRGBA{});
  debug->DrawMeridianSphere(QY_AUDIO_DEBUG_MIN_SPHERE_COLOUR, at, minRadius, 4, 16);
  debug->DrawMeridianSphere(QY_AUDIO_DEBUG_MAX_SPHERE_COLOUR, at, maxRadius, 4, 16);
}

void QyDefAudioNode::DebugRender() {
  const QyMatrix44& matrix = GetMatrix();
  const QyVector3 at{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
  // The label and the figures depend on different targets: without a text target the figures are
  // still drawn, and without a debug manager the label still appears.
  if (QyDebugTextTarget* target = QyDebugTextTarget::Find()) {
    const std::string text = QyAudioDebugLabel(GetClassDesc(), QyAudioLastNamePart(GetAudioFilename()), at);
    target->DrawText3D(0xFFFFFFFFu, at, 0, text.c_str());
  }
  QyAudioDebugFigures(matrix, m_fMinRadius, m_fMaxRadius);
}
