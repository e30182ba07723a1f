/*
 * Runs one sound in the scene as a state machine, from waiting through lead-in, playing and
 * lead-out to removal. Update advances the waiting states on scene time, and Service advances the
 * audible ones on the audio manager's time; both start sounds through PlayLocked. Randomise picks
 * base levels for a play, and Compute turns them into the current levels from distance, category
 * and parent. The play state is guarded by a recursive lock, so locked methods may call each
 * other, but StopNow must be entered without it because unregistering waits for the worker.
 */
#include "engine/audio/QySgAudioNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/QyAudioAttributes.h"
#include "engine/audio/QyAudioHandleBase.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/common/QyBounds.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// One random fraction 0..0.999.
float RandomFraction() {
  // The fraction stops short of 1, so a range of 1 to 2 gives at most 1.999.
  return static_cast<float>(QyRand() % 1000) / 1000.0f;
}

// `value` kept within value x tolerance of `previous` (the upper bound first).
float Limited(float value, float previous, float tolerance) {
  // The reach is a share of the new value, not of the previous one. With value 2, previous 1 and
  // tolerance 0.1 it is 0.2, so the result is 1.2. A tolerance of 0 holds the previous value.
  const float reach = value * tolerance;
  value = std::min(value, previous + reach);
  return std::max(value, previous - reach);
}

QyVector3 PositionOf(const QyMatrix44& world) {
  // The translation sits in the fourth row of the matrix.
  return QyVector3{world.m[3][0], world.m[3][1], world.m[3][2]};
}

QyVector3 ListenerPosition() {
  // Without a manager the listener counts as being at the origin.
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  if (QyAudioManagerBase* manager = QyAudioManagerBase::Find()) manager->GetListenerPosition(xyz);
  return QyVector3{xyz[0], xyz[1], xyz[2]};
}

float DistanceSquaredToListener(const QyMatrix44& world) {
  const QyVector3 at = PositionOf(world);
  const QyVector3 listener = ListenerPosition();
  const float dx = at.x - listener.x;
  const float dy = at.y - listener.y;
  const float dz = at.z - listener.z;
  // Left squared so that range tests can compare it with a squared radius and skip the root.
  return dx * dx + dy * dy + dz * dz;
}

bool ParentContainsListener(QySgNode* parent) {
  return parent && parent->ContainsPoint(ListenerPosition()) != 0;
}

}  // namespace

// --- Play state ------------------------------------------------------------------

void QyAudioPlayState::Reset(const QyDefAudioNode& definition) {
  // Marks the next play as the first, which lets Randomise use the initial delay. The multipliers
  // and the pending trigger delay are left as they are, so overrides set on the node survive a
  // reset.
  Set(QY_AUDIOSTATEFLAG_FIRSTPLAY);
  Clear(QY_AUDIOSTATEFLAG_PAUSED | QY_AUDIOSTATEFLAG_PLAYING);
  m_fLeadGain = 1.0f;
  m_uiState.store(QY_SGAN_WAITINGTOPLAY);
  m_fBasePitch = definition.m_fPitch;
  m_fBasePan = definition.m_fPan;
  m_fBaseVolume = definition.m_fVolume;
  m_uiInactiveCounter = 0;
  m_uiTriggerCount = 0;
}

void QyAudioPlayState::Randomise(const QyDefAudioNode& d) {
  // One fraction serves pan, volume, pitch and delay, so they move together: a draw near 0 gives
  // the low end of each range in use.
  const float w = RandomFraction();
  // The old bases are saved before they are overwritten, because Limited measures the permitted
  // change from the previous play.
  const float previousPitch = m_fBasePitch;
  const float previousPan = m_fBasePan;
  const float previousVolume = m_fBaseVolume;
  m_fBasePitch = d.m_fPitch;
  m_fBasePan = d.m_fPan;
  m_fBaseVolume = d.m_fVolume;
  const float t = d.m_fRangeTolerance;
  if (Has(QY_AUDIOSTATEFLAG_PANFROMDEFRANGE)) {
    const float span = std::max(d.m_fLeftPan + d.m_fRightPan, 2.0f);
    const float pan = Limited(w * span - d.m_fLeftPan + d.m_fPan, previousPan, t);
    m_fBasePan = std::clamp(pan, -1.0f, 1.0f);
  }
  if (Has(QY_AUDIOSTATEFLAG_VOLUMEFROMDEFRANGE)) {
    // A maximum below the minimum counts as an empty range and gives the minimum. With 0.4 to 0.8,
    // a fraction of 0.5 and definition volume 0.5, the result is 0.6 x 0.5 = 0.3 before limiting.
    const float volume = (d.m_fMinVolume + w * std::max(d.m_fMaxVolume - d.m_fMinVolume, 0.0f)) * d.m_fVolume;
    m_fBaseVolume = std::clamp(Limited(volume, previousVolume, t), 0.0f, 1.0f);
  }
  if (Has(QY_AUDIOSTATEFLAG_PITCHFROMDEFRANGE)) {
    const float pitch = (d.m_fMinPitch + w * std::max(d.m_fMaxPitch - d.m_fMinPitch, 0.0f)) * d.m_fPitch;
    m_fBasePitch = Limited(pitch, previousPitch, t);
  }
  // The initial delay needs the first play, the node's flag and the definition's flag together.
  // Otherwise the repeat range applies, and if DELAYFROMDEFRANGE is also off the delay keeps its
  // present value. A range of 2 to 6 with fraction 0.25 gives 3.
  const bool initial = Has(QY_AUDIOSTATEFLAG_FIRSTPLAY) && Has(QY_AUDIOSTATEFLAG_INITDELAYFROMDEF) &&
                       d.HasFlag(QY_AUDIODEFFLAG_USEINITIALDELAY);
  const float low = initial ? d.m_fMinInitialDelay : d.m_fMinRepeatDelay;
  const float high = initial ? d.m_fMaxInitialDelay : d.m_fMaxRepeatDelay;
  if (initial || Has(QY_AUDIOSTATEFLAG_DELAYFROMDEFRANGE)) {
    m_fCurrentTriggerDelay = low + w * std::max(high - low, 0.0f);
  }
}

// Rebuilds the current values from the bases and multipliers instead of adjusting the last result,
// so repeated calls do not accumulate. The range, lead and volume fields it writes are what the
// trigger tests, the fades and the voice work from.
void QyAudioPlayState::Compute(const QyMatrix44& world, const QyDefAudioNode& d, QySgNode* parent) {
  m_fCurrentMinDist = m_fMinDistMul * d.m_fMinRadius;
  m_fCurrentMaxDist = m_fMaxDistMul * d.m_fMaxRadius;
  m_fCurrentLeadInTime = d.m_fLeadInTime * m_fLeadInMul;
  m_fCurrentLeadOutTime = d.m_fLeadOutTime * m_fLeadOutMul;
  m_fDistanceGain = 1.0f;
  if (d.HasFlag(QY_AUDIODEFFLAG_ATTENUATE3D)) {
    const float distance = std::sqrt(DistanceSquaredToListener(world));
    // The division is reached only when the distance lies strictly between the two radii, so equal
    // radii cannot divide by zero. With radii 5 and 25, a distance of 10 gives 15 / 20 = 0.75.
    if (distance >= m_fCurrentMaxDist) {
      m_fDistanceGain = 0.0f;
    } else if (distance > m_fCurrentMinDist) {
      m_fDistanceGain = (m_fCurrentMaxDist - distance) / (m_fCurrentMaxDist - m_fCurrentMinDist);
    }
    m_fDistanceGain = std::clamp(m_fDistanceGain, 0.0f, 1.0f);
  }
  float category = 1.0f;
  float master = 1.0f;
  if (QyAudioManagerBase* manager = QyAudioManagerBase::Find()) {
    category = manager->GetCategoryVolume(d.m_uiCategory);
    master = manager->GetMasterVolume();
  }
  m_fCurrentVolume = m_fLeadGain * m_fDistanceGain * m_fVolumeMul * m_fBaseVolume * (category * master);
  m_fCurrentPan = m_fBasePan + m_fPanBias;
  m_fCurrentPitch = m_fBasePitch * m_fPitchMul;
  const std::uint32_t inherit =
      QY_AUDIOSTATEFLAG_INHERITPITCH | QY_AUDIOSTATEFLAG_INHERITVOLUME | QY_AUDIOSTATEFLAG_INHERITPAN;
  if (parent && Has(inherit)) {
    // A parent that is not an audio node contributes nothing. Pitch and volume multiply while pan
    // adds, using the values the parent's own last Compute left.
    if (auto* audioParent = dynamic_cast<QySgAudioNode*>(parent)) {
      const QyAudioPlayState& p = audioParent->GetPlayState();
      if (Has(QY_AUDIOSTATEFLAG_INHERITPITCH)) m_fCurrentPitch *= p.m_fCurrentPitch;
      if (Has(QY_AUDIOSTATEFLAG_INHERITVOLUME)) m_fCurrentVolume *= p.m_fCurrentVolume;
      if (Has(QY_AUDIOSTATEFLAG_INHERITPAN)) m_fCurrentPan += p.m_fCurrentPan;
    }
  }
  // Clamped last, so multipliers above 1 can still raise a quiet sound: base 0.3 with VolumeMul 2
  // gives 0.6 if the other factors are 1. Pitch has no clamp.
  m_fCurrentPan = std::clamp(m_fCurrentPan, -1.0f, 1.0f);
  m_fCurrentVolume = std::clamp(m_fCurrentVolume, 0.0f, 1.0f);
}

// --- Node ---------------------------------------------------------------------------

QySgAudioNode::QySgAudioNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAudioNode::~QySgAudioNode() = default;

QY_DEFINE_CLASS(QySgAudioNode, QySgTransformNode, "QAUI", 640, QyAudioManager::Find())

void QySgAudioNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_AUDIO_NODE_ICON, QY_AUDIO_NODE_ICON);
  if (!attributes) return;
  QyAudioPlayState& s = m_State;
  // The flag attributes below address this word by bit number, so moving a state flag to another
  // bit means changing its entry here as well.
  auto* flags = reinterpret_cast<std::uint32_t*>(&s.m_uiFlags);
  attributes->AddHeading("Information");
  QyAddFlagAttribute(attributes, "IsInitialised", flags, 0, 1, true);
  QyAddFlagAttribute(attributes, "IsOnFirstPlay", flags, 1, 1, true);
  QyAddFlagAttribute(attributes, "IsPaused", flags, 2, 1, true);
  QyAddFlagAttribute(attributes, "IsPlaying", flags, 3, 1, true);
  QyAddFlagAttribute(attributes, "IsLoaded", flags, 6, 1, true);
  attributes->AddValue("InactiveCounter",
                       QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_READONLY),
                       &s.m_uiInactiveCounter);
  attributes->AddHeading("Current Status");
  QyAddFloatAttribute(attributes, "CurrentPitch", &s.m_fCurrentPitch, true);
  QyAddFloatAttribute(attributes, "CurrentVolume", &s.m_fCurrentVolume, true);
  QyAddFloatAttribute(attributes, "CurrentPan", &s.m_fCurrentPan, true);
  attributes->AddValue("CurrentTriggerCount", QY_DATATYPE_U32, &s.m_uiTriggerCount);
  QyAddFloatAttribute(attributes, "CurrentTriggerDelay", &s.m_fCurrentTriggerDelay, true);
  QyAddFloatAttribute(attributes, "CurrentLeadTime", &s.m_fCurrentLeadTime, true);
  QyAddFloatAttribute(attributes, "CurrentMinDist", &s.m_fCurrentMinDist, true);
  QyAddFloatAttribute(attributes, "CurrentMaxDist", &s.m_fCurrentMaxDist, true);
  QyAddFloatAttribute(attributes, "CurrentLeadInTime", &s.m_fCurrentLeadInTime, true);
  QyAddFloatAttribute(attributes, "CurrentLeadOutTime", &s.m_fCurrentLeadOutTime, true);
  attributes->AddValue("CurrentState", QY_DATATYPE_U32, reinterpret_cast<std::uint32_t*>(&s.m_uiState));
  attributes->AddHeading("Trigger Characteristics");
  QyAddFlagAttribute(attributes, "AutoRetrigger", flags, 15);
  attributes->AddValue("TriggerLimit", QY_DATATYPE_U32, &s.m_uiTriggerLimit);
  QyAddFlagAttribute(attributes, "ResetTiggerLimitWhenInactive", flags, 16);
  attributes->AddHeading("Basic Override Multipliers");
  QyAddFloatAttribute(attributes, "PitchMul", &s.m_fPitchMul);
  QyAddFloatAttribute(attributes, "VolumeMul", &s.m_fVolumeMul);
  QyAddFloatAttribute(attributes, "PanBias", &s.m_fPanBias);
  attributes->AddHeading("Range Override Multipliers");
  QyAddFloatAttribute(attributes, "MinDistMul", &s.m_fMinDistMul);
  QyAddFloatAttribute(attributes, "MaxDistMul", &s.m_fMaxDistMul);
  attributes->AddHeading("Lead Override Multipliers");
  QyAddFloatAttribute(attributes, "LeadInMul", &s.m_fLeadInMul);
  QyAddFloatAttribute(attributes, "LeadOutMul", &s.m_fLeadOutMul);
  attributes->AddHeading("Calculate Overrides");
  QyAddFlagAttribute(attributes, "InitDelayFromDefFlag", flags, 7);
  QyAddFlagAttribute(attributes, "VolumeFromDefRange", flags, 11);
  QyAddFlagAttribute(attributes, "PanFromDefRange", flags, 12);
  QyAddFlagAttribute(attributes, "PitchFromDefPitchRange", flags, 13);
  QyAddFlagAttribute(attributes, "DelayFromDefDelayRange", flags, 14);
  attributes->AddHeading("Inheritance");
  QyAddFlagAttribute(attributes, "InheritPitch", flags, 9);
  QyAddFlagAttribute(attributes, "InheritVolume", flags, 8);
  QyAddFlagAttribute(attributes, "InheritPan", flags, 10);
  attributes->AddValue("m_uiFlags", QY_DATATYPE_U32, flags);
}

QyDefAudioNode* QySgAudioNode::GetAudioDefinition() const {
  // Null both when there is no definition and when it is of another class, so callers test the
  // result before use.
  return dynamic_cast<QyDefAudioNode*>(GetDefinition());
}

bool QySgAudioNode::ManagerUsable() const {
  const QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  return manager && manager->IsAudioEnabled();
}

float QySgAudioNode::ListenerDistanceSquared() const {
  return DistanceSquaredToListener(GetWorldMatrix());
}

void QySgAudioNode::SetVolumeMul(float value) {
  const Lock hold(m_Lock);
  // Heard from the next Compute on; the current volume is not touched here.
  m_State.m_fVolumeMul = value;
}

float QySgAudioNode::GetVolumeMul() {
  const Lock hold(m_Lock);
  return m_State.m_fVolumeMul;
}

void QySgAudioNode::SetTriggerLimit(std::uint32_t limit) {
  const Lock hold(m_Lock);
  // A limit of 0 means unlimited. The count so far is kept, so a new limit at or below it takes
  // effect on the next play.
  m_State.m_uiTriggerLimit = limit;
}

// Tells whether a fade-in may go on, or a fade-out may turn back. It relies on the maximum
// distance from the last Compute, and the parent-volume flag has no effect on a node without a
// parent.
bool QySgAudioNode::CheckPlayConditions(QySgNode* parent, const QyDefAudioNode& d) {
  bool ok = true;
  if (d.HasFlag(QY_AUDIODEFFLAG_TRIGGERWHENINRANGE)) {
    ok = m_State.m_fCurrentMaxDist * m_State.m_fCurrentMaxDist > ListenerDistanceSquared();
  }
  if (d.HasFlag(QY_AUDIODEFFLAG_TRIGGERWHENINPARENTVOLUME) && parent) ok = ParentContainsListener(parent);
  return ok;
}

// True means the sound may keep playing, false that it must stop. The comparison is strict, so a
// listener exactly at the maximum distance is already out of range.
bool QySgAudioNode::CheckStopConditions(QySgNode* parent, const QyDefAudioNode& d) {
  bool ok = true;
  if (d.HasFlag(QY_AUDIODEFFLAG_STOPWHENOUTOFRANGE)) {
    ok = m_State.m_fCurrentMaxDist * m_State.m_fCurrentMaxDist > ListenerDistanceSquared();
  }
  if (ok && d.HasFlag(QY_AUDIODEFFLAG_STOPIFNOTINPARENTVOLUME) && parent) ok = ParentContainsListener(parent);
  return ok;
}

int QySgAudioNode::CreateVoice() {
  const Lock hold(m_Lock);
  QyDefAudioNode* definition = GetAudioDefinition();
  // An empty file name is refused here, before any voice is made.
  if (!ManagerUsable() || !definition || *definition->GetAudioFilename() == '\0') return 0;
  std::unique_ptr<QyAudioHandleBase> voice;
  if (definition->HasFlag(QY_AUDIODEFFLAG_PLAY3D)) {
    voice = std::make_unique<QyAudioHandle3d>();
  } else {
    voice = std::make_unique<QyAudioHandleStereo>();
  }
  voice->SetNode(this);
  // A voice that fails to open is destroyed with the local pointer, leaving m_pVoice and the
  // INITIALISED flag as they were.
  if (!voice->Open()) return 0;
  m_pVoice = std::move(voice);
  m_State.Set(QY_AUDIOSTATEFLAG_INITIALISED);
  return 1;
}

int QySgAudioNode::Play() {
  const Lock hold(m_Lock);
  return PlayLocked();
}

// Call with the lock held. Returns 1 when the sound starts or is already playing. After a refusal
// for unmet conditions or a pending delay, the state it sets tells Update how to try again.
int QySgAudioNode::PlayLocked() {
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  if (!manager || manager->GetDisableAudio() == 1 || !manager->IsAudioEnabled()) return 0;
  // Tested before PLAYING because a paused node still carries that flag and would otherwise return
  // 1 without being resumed.
  if (m_State.Has(QY_AUDIOSTATEFLAG_PAUSED)) return Resume();
  if (m_State.Has(QY_AUDIOSTATEFLAG_PLAYING)) return 1;
  QyDefAudioNode* definition = GetAudioDefinition();
  if (!definition) return 0;
  // Drawn only for a fresh play. When Update comes back after a countdown the state is
  // WAITINGFORDELAY, and a new draw here could set another delay each time and hold the sound
  // back.
  if (GetState() == QY_SGAN_WAITINGTOPLAY) m_State.Randomise(*definition);
  QySgNode* parent = GetParent();
  // Must come before the range test, which uses the maximum distance computed here.
  m_State.Compute(GetWorldMatrix(), *definition, parent);
  bool ok = true;
  if (definition->HasFlag(QY_AUDIODEFFLAG_TRIGGERWHENINRANGE)) {
    ok = m_State.m_fCurrentMaxDist * m_State.m_fCurrentMaxDist > ListenerDistanceSquared();
  }
  if (ok && definition->HasFlag(QY_AUDIODEFFLAG_TRIGGERWHENINPARENTVOLUME) && parent) {
    ok = ParentContainsListener(parent);
  }
  if (!ok) {
    SetState(QY_SGAN_TRIGGERCONDITIONSNOTMET);
    return 0;
  }
  // Checked after the conditions, so a listener out of range does not start the countdown. The
  // conditions are tested again once the delay has run out.
  if (m_State.m_fCurrentTriggerDelay > 0.0f) {
    SetState(QY_SGAN_WAITINGFORDELAY);
    return 0;
  }
  // With limit 3, counts 0, 1 and 2 may play and the fourth attempt is stopped here. Without
  // RESETTRIGGERLIMIT the node is disabled. With it, a definition that passes the trigger flag
  // test is marked as having reached its limit, and its count is cleared later when its conditions
  // fail; otherwise the count restarts at once.
  if (m_State.m_uiTriggerLimit != 0 && m_State.m_uiTriggerCount >= m_State.m_uiTriggerLimit) {
    if (!m_State.Has(QY_AUDIOSTATEFLAG_RESETTRIGGERLIMIT)) {
      SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
      return 0;
    }
    if (definition->HasFlag(QY_AUDIODEFFLAG_TRIGGERWHENINRANGE | QY_AUDIODEFFLAG_TRIGGERWHENINPARENTVOLUME)) {
      SetBaseFlags(GetBaseFlags() | QY_AUDIO_BASEFLAG_LIMITREACHED);
      return 0;
    }
    m_State.m_uiTriggerCount = 0;
  }
  // The voice is kept between plays, so it is created only when there is none.
  if (!m_pVoice && !CreateVoice()) return 0;
  m_State.m_fLeadGain = 1.0f;
  m_State.m_fCurrentLeadTime = m_State.m_fCurrentLeadInTime;
  ++m_State.m_uiTriggerCount;
  m_State.m_uiInactiveCounter = 0;
  // Cleared after the refusals above, so an attempt that was turned down still counts as the first
  // play.
  m_State.Clear(QY_AUDIOSTATEFLAG_FIRSTPLAY);
  m_State.Set(QY_AUDIOSTATEFLAG_PLAYING | QY_AUDIOSTATEFLAG_STARTPENDING);
  // A lead-in time of 0 skips the fade and goes straight to playing.
  SetState(m_State.m_fCurrentLeadTime == 0.0f ? QY_SGAN_PLAYING : QY_SGAN_LEADIN);
  UpdateWorldMatrix();
  SyncWorldMatrix();
  // An index of -1 means the manager has not registered the node yet, so it is handed over to be
  // started. A registered node, as on a retrigger, starts its voice directly.
  if (GetActiveIndex() == -1) {
    manager->AddStartedNode(this);
  } else {
    m_pVoice->Start();
  }
  return 1;
}

// With a lead-out time this only begins the fade and returns 1 while the sound is still audible;
// Service finishes it. A second call during the lead-out does not match the states tested here and
// stops the sound at once.
int QySgAudioNode::StopPlaying() {
  {
    const Lock hold(m_Lock);
    const std::uint32_t state = GetState();
    if ((state == QY_SGAN_LEADIN || state == QY_SGAN_PLAYING) && m_State.m_fCurrentLeadOutTime != 0.0f) {
      m_State.m_fCurrentLeadTime = m_State.m_fCurrentLeadOutTime;
      // Starts the fade from the level reached so far: gain 0.4 with a 2 second lead-out leaves
      // 0.8 seconds, which Service turns back into 0.8 / 2 = 0.4.
      if (state == QY_SGAN_LEADIN) m_State.m_fCurrentLeadTime *= m_State.m_fLeadGain;
      // Keeps Service from turning this requested fade back into a lead-in while the play
      // conditions still hold.
      m_State.Set(QY_AUDIOSTATEFLAG_FADETURNED);
      SetState(QY_SGAN_LEADOUT);
      return 1;
    }
  }
  // The scope above has released this method's hold on the lock, as StopNow needs.
  return StopNow(true);
}

int QySgAudioNode::StopNow(bool allowDetach) {
  // Holds a reference so the node outlives the unregistering and detaching below, even if those
  // drop the last other one.
  const QyNodePtr keep(this);
  // Unregistering parks the worker: never under the node's lock.
  const std::int32_t index = GetActiveIndex();
  if (index != -1) {
    if (QyAudioManagerBase* manager = QyAudioManagerBase::Find()) manager->UnregisterActiveNode(index);
    SetActiveIndex(-1);
  }
  bool detach = false;
  {
    const Lock hold(m_Lock);
    if (m_pVoice) m_pVoice->Stop();
    m_State.Clear(QY_AUDIOSTATEFLAG_PLAYING | QY_AUDIOSTATEFLAG_LOADED);
    // Decided under the lock but carried out after it is released. The base Detach is called
    // directly because this class's own Detach would enter StopNow again.
    detach = allowDetach && m_State.Has(QY_AUDIOSTATEFLAG_DETACHWHENSTOPPED);
    SetState(QY_SGAN_WAITINGTOPLAY);
  }
  if (detach) QySgTransformNode::Detach();
  return ManagerUsable() ? 1 : 0;
}

int QySgAudioNode::Pause() {
  const Lock hold(m_Lock);
  if (!ManagerUsable() || !m_pVoice) return 0;
  if (m_State.Has(QY_AUDIOSTATEFLAG_PAUSED)) return 1;
  // A node that is not playing has nothing to pause; the next Play starts it afresh.
  if (!m_State.Has(QY_AUDIOSTATEFLAG_PLAYING)) return 1;
  // Only the flag changes; the play state and PLAYING stay, so Resume continues where the sound
  // left off.
  m_State.Set(QY_AUDIOSTATEFLAG_PAUSED);
  return m_pVoice->Pause(1);
}

int QySgAudioNode::Resume() {
  const Lock hold(m_Lock);
  if (!ManagerUsable() || !m_pVoice) return 0;
  if (!m_State.Has(QY_AUDIOSTATEFLAG_PAUSED)) return 1;
  m_State.Clear(QY_AUDIOSTATEFLAG_PAUSED);
  return m_pVoice->Pause(0);
}

// Handles the states before a sound starts and after it has gone inactive. Lead-in, playing and
// lead-out fall to the default case and are left to Service.
void QySgAudioNode::Update() {
  const Lock hold(m_Lock);
  if (!ManagerUsable()) return;
  switch (GetState()) {
    case QY_SGAN_WAITINGTOPLAY:
      PlayLocked();
      break;
    case QY_SGAN_TRIGGERCONDITIONSNOTMET:
      // Failing the conditions gives a limited node its full number of plays again.
      if (m_State.Has(QY_AUDIOSTATEFLAG_RESETTRIGGERLIMIT)) m_State.m_uiTriggerCount = 0;
      PlayLocked();
      break;
    case QY_SGAN_WAITINGFORDELAY:
      // A delay of 0.5 with steps of 0.2 goes to 0.3, then 0.1, then below zero, and the third
      // update plays. It is set to exactly 0 so that PlayLocked does not take it for a pending
      // delay.
      m_State.m_fCurrentTriggerDelay -= QyGetSceneDelta();
      if (m_State.m_fCurrentTriggerDelay <= 0.0f) {
        m_State.m_fCurrentTriggerDelay = 0.0f;
        PlayLocked();
      }
      break;
    case QY_SGAN_INACTIVE:
      // The state is set back to waiting even when the node is disabled, so enabling it again
      // leads to a fresh play.
      SetState(QY_SGAN_WAITINGTOPLAY);
      if (!m_State.Has(QY_AUDIOSTATEFLAG_AUTORETRIGGER)) {
        SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
      }
      break;
    default:
      break;
  }
}

void QySgAudioNode::Service() {
  const Lock hold(m_Lock);
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  QyDefAudioNode* definition = GetAudioDefinition();
  if (!manager || !manager->IsAudioEnabled() || !definition) return;
  const float dt = manager->GetAudioDeltaTime();
  QySgNode* parent = GetParent();
  QyAudioPlayState& s = m_State;
  bool again = false;
  // Three passes cover the longest chain in one call: a finished sound goes back to waiting, its
  // replay is refused and becomes KILL, and KILL queues the removal.
  for (int pass = 0; pass < 3; ++pass) {
    again = false;
    switch (GetState()) {
      case QY_SGAN_WAITINGTOPLAY:
        // Any refusal ends in KILL here, replacing the state PlayLocked chose, even if the node
        // only had a delay to wait for.
        if (PlayLocked() == 0) {
          SetState(QY_SGAN_KILL);
          again = true;
        }
        break;
      case QY_SGAN_TRIGGERCONDITIONSNOTMET:
        SetState(QY_SGAN_KILL);
        again = true;
        break;
      case QY_SGAN_LEADIN:
        if (CheckPlayConditions(parent, *definition)) {
          SetLocalTime(GetLocalTime() + dt);
          s.m_fCurrentLeadTime -= dt;
          // The gain is the share of the lead-in already done: 0.5 seconds left of 2 gives 0.75. A
          // zero lead-in counts as complete.
          s.m_fLeadGain = s.m_fCurrentLeadInTime != 0.0f
                              ? (s.m_fCurrentLeadInTime - s.m_fCurrentLeadTime) / s.m_fCurrentLeadInTime
                              : 1.0f;
          if (s.m_fCurrentLeadTime <= 0.0f) {
            SetState(QY_SGAN_PLAYING);
            s.m_fLeadGain = 1.0f;
            s.m_fCurrentLeadTime = 0.0f;
          }
        } else {
          SetState(QY_SGAN_LEADOUT);
          // Scaled by the gain so the level does not jump when the fade reverses: gain 0.25 and a
          // 4 second lead-out leave 1 second.
          s.m_fCurrentLeadTime = s.m_fLeadGain * s.m_fCurrentLeadOutTime;
        }
        break;
      case QY_SGAN_LEADOUT:
        if (CheckPlayConditions(parent, *definition) && !s.Has(QY_AUDIOSTATEFLAG_FADETURNED)) {
          SetState(QY_SGAN_LEADIN);
          // The mirror of the case above: at gain 0.25 a 2 second lead-in has 1.5 seconds left,
          // which gives 0.25 again.
          s.m_fCurrentLeadTime = s.m_fCurrentLeadInTime * (1.0f - s.m_fLeadGain);
        } else {
          SetLocalTime(GetLocalTime() + dt);
          s.m_fCurrentLeadTime -= dt;
          s.m_fLeadGain =
              s.m_fCurrentLeadOutTime != 0.0f ? s.m_fCurrentLeadTime / s.m_fCurrentLeadOutTime : 0.0f;
          if (s.m_fCurrentLeadTime <= 0.0f) {
            s.Clear(QY_AUDIOSTATEFLAG_FADETURNED);
            s.m_fLeadGain = 0.0f;
            s.m_fCurrentLeadTime = 0.0f;
            SetState(QY_SGAN_KILL);
            again = true;
          }
        }
        break;
      case QY_SGAN_PLAYING: {
        SetLocalTime(GetLocalTime() + dt);
        if (!CheckStopConditions(parent, *definition)) {
          if (s.Has(QY_AUDIOSTATEFLAG_RESETTRIGGERLIMIT)) s.m_uiTriggerCount = 0;
          // FADETURNED is not set on this path, so a listener who comes back during the fade can
          // turn it into a lead-in.
          if (s.m_fCurrentLeadOutTime != 0.0f) {
            SetState(QY_SGAN_LEADOUT);
            s.m_fCurrentLeadTime = s.m_fCurrentLeadOutTime;
          } else {
            SetState(QY_SGAN_KILL);
            again = true;
          }
          break;
        }
        bool waiting = false;
        // The flag and the state are separate: the state still says playing while a cleared flag
        // shows the sound has ended. AUTORETRIGGER then decides between another play and removal.
        if (!s.Has(QY_AUDIOSTATEFLAG_PLAYING)) {
          again = true;
          waiting = s.Has(QY_AUDIOSTATEFLAG_AUTORETRIGGER);
          SetState(waiting ? QY_SGAN_WAITINGTOPLAY : QY_SGAN_KILL);
        }
        // Skipped when a replay is waiting, because PlayLocked draws new values for that itself.
        if (!waiting && s.Has(QY_AUDIOSTATEFLAG_LOADED)) {
          SetLocalTime(0.0f);
          s.Clear(QY_AUDIOSTATEFLAG_LOADED);
          s.Randomise(*definition);
        }
        break;
      }
      case QY_SGAN_KILL:
        SetLocalTime(0.0f);
        // The node is only queued here. WAITINGFORREMOVAL has no case of its own, so later calls
        // do not queue it again.
        manager->AddRemovalNode(this);
        SetState(QY_SGAN_WAITINGFORREMOVAL);
        break;
      default:
        break;
    }
    if (!again) break;
  }
  if (again) return;
  // Runs after the state step so that this step's lead gain reaches the voice in the same call.
  s.Compute(GetWorldMatrix(), *definition, parent);
  if (m_pVoice) m_pVoice->Update();
}

// During a lead-out it reverses the fade from the current gain instead of restarting the sound.
// Otherwise a node that is already playing returns 0.
int QySgAudioNode::Trigger() {
  {
    const Lock hold(m_Lock);
    if (GetState() == QY_SGAN_LEADOUT && m_State.m_fCurrentLeadInTime != 0.0f) {
      m_State.Set(QY_AUDIOSTATEFLAG_FADETURNED);
      SetState(QY_SGAN_LEADIN);
      m_State.m_fCurrentLeadTime = m_State.m_fCurrentLeadInTime * (1.0f - m_State.m_fLeadGain);
      return 1;
    }
    if (m_State.Has(QY_AUDIOSTATEFLAG_PLAYING)) return 0;
    SetBaseFlags(GetBaseFlags() & ~QY_AUDIO_BASEFLAG_LIMITREACHED);
    SetState(QY_SGAN_WAITINGTOPLAY);
  }
  Update();
  // Set whether or not Update managed to start the sound, so a result of 1 means the trigger was
  // accepted, not that anything is audible.
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  return 1;
}

int QySgAudioNode::StopTrigger() {
  StopPlaying();
  // Cleared at once, even if StopPlaying has only begun a lead-out.
  SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK));
  return 1;
}

void QySgAudioNode::ClearDelay() {
  // Called before the lock is taken, since a stop that reaches StopNow must not hold it.
  Stop();
  const Lock hold(m_Lock);
  m_State.m_fCurrentTriggerDelay = 0.0f;
}

int QySgAudioNode::Reset() {
  QyDefAudioNode* definition = GetAudioDefinition();
  if (!ManagerUsable() || !definition) return 1;
  {
    const Lock hold(m_Lock);
    m_State.m_fCurrentLeadOutTime = 0.0f;
  }
  StopNow(true);
  QySgTransformNode::Reset();
  const Lock hold(m_Lock);
  // Dropping the voice makes the next play build a new one, which picks up a changed file name or
  // 3D setting from the definition.
  m_pVoice.reset();
  m_State.Reset(*definition);
  SetLocalTime(0.0f);
  return 1;
}

int QySgAudioNode::Destroy(int withChildren) {
  // False keeps StopNow from detaching the node itself; the base call that follows does its own
  // work on the node.
  StopNow(false);
  return QySgTransformNode::Destroy(withChildren);
}

int QySgAudioNode::Detach() {
  StopNow(false);
  return QySgTransformNode::Detach();
}

void QySgAudioNode::OnRelease() {
  {
    const Lock hold(m_Lock);
    // The voice was given a pointer to this node, so it goes before the base class releases its
    // part.
    m_pVoice.reset();
  }
  QySgTransformNode::OnRelease();
}

int QySgAudioNode::GetBounds(QyBounds& bounds) {
  QyDefAudioNode* definition = GetAudioDefinition();
  const Lock hold(m_Lock);
  // Refreshes the maximum distance first, which also updates the other current values. A distance
  // of 25 gives a cube 50 units wide around the node, before the world matrix is applied.
  if (definition) m_State.Compute(GetWorldMatrix(), *definition, GetParent());
  const float m = m_State.m_fCurrentMaxDist;
  bounds.Reset();
  bounds.AddPoint(QyVector3{m, m, m});
  bounds.AddPoint(QyVector3{-m, -m, -m});
  bounds.Transform(GetWorldMatrix());
  return 1;
}

std::string QySgAudioNode::DebugStatusLine() {
  const Lock hold(m_Lock);
  // Negative values are markers: -1 for no voice, -2 for nothing played yet, -3 for a size of 0 or
  // no definition. Otherwise 22050 bytes of 88200 shows 25.
  double percent = -1.0;
  std::uint32_t cursor = 0;
  if (m_pVoice) {
    cursor = m_pVoice->GetPlayCursor();
    const QyDefAudioNode* definition = GetAudioDefinition();
    const std::uint32_t size = definition ? definition->GetSize() : 0;
    if (size == 0) {
      percent = -3.0;
    } else if (m_pVoice->GetBytesPlayed() == 0) {
      percent = -2.0;
    } else {
      percent = 100.0 * m_pVoice->GetBytesPlayed() / size;
    }
  }
  const char* name = GetName();
  char line[512];
  std::snprintf(line, sizeof line,
                "Name:%s   Vol:%2.2f   Vm:%2.2f    Lm:%2.2f    Am:%2.2f   State:%d Cursor:%d Percent:%f ",
                name && name[0] ? name : "NoName", static_cast<double>(m_State.m_fCurrentVolume),
                static_cast<double>(m_State.m_fVolumeMul), static_cast<double>(m_State.m_fLeadGain),
                static_cast<double>(m_State.m_fDistanceGain), static_cast<int>(GetState()),
                static_cast<int>(cursor), percent);
  return line;
}

std::uint32_t QySgAudioNode::DebugMarkerColour() const {
  const bool playing = m_State.Has(QY_AUDIOSTATEFLAG_PLAYING);
  if (!playing) return QY_AUDIO_DEBUG_SILENT_COLOUR;
  // Playing without an active index means the node was started but the manager has not registered
  // it yet.
  return GetActiveIndex() != -1 ? QY_AUDIO_DEBUG_ACTIVE_COLOUR : QY_AUDIO_DEBUG_STARTING_COLOUR;
}

std::uint32_t QySgAudioNode::GetCategory() {
  const QyDefAudioNode* definition = GetAudioDefinition();
  const std::uint32_t category = definition ? definition->m_uiCategory : 0;
  // An out-of-range category falls back to 0, as a missing definition does, so the result can
  // index a table of QY_AUDIO_CATEGORY_COUNT entries.
  return category < QY_AUDIO_CATEGORY_COUNT ? category : 0;
}

void QySgAudioNode::DebugRender() {
  // Checked before locking, so nodes out of view cost no wait on the lock.
  if (!IsInCameraView()) return;
  const Lock hold(m_Lock);
  const QyVector3 at = PositionOf(GetWorldMatrix());
  if (QyDebugTextTarget* target = QyDebugTextTarget::Find()) {
    std::string text = QyAudioDebugLabel(GetClassDesc(), QyAudioLastNamePart(GetName()), at);
    double percent = 0.0;
    QyDefAudioNode* definition = GetAudioDefinition();
    // The size test also guards the division; without a voice or a size the label shows 0%.
    if (m_pVoice && definition && definition->GetSize() != 0) {
      percent = 100.0 * m_pVoice->GetBytesPlayed() / definition->GetSize();
    }
    char tail[160];
    std::snprintf(tail, sizeof tail, " V:%1.3f PA:%1.3f P:%1.2f DE:%1.2f LT:%2.2f POS:%3.0f%%",
                  static_cast<double>(m_State.m_fCurrentVolume), static_cast<double>(m_State.m_fCurrentPan),
                  static_cast<double>(m_State.m_fCurrentPitch),
                  static_cast<double>(m_State.m_fCurrentTriggerDelay), static_cast<double>(GetLocalTime()),
                  percent);
    text += tail;
    target->DrawText3D(0xFFFFFFFFu, at, 0, text.c_str());
  }
  QyAudioDebugFigures(GetWorldMatrix(), m_State.m_fCurrentMinDist, m_State.m_fCurrentMaxDist);
  if (QyDebugDraw* debug = QyDebugDraw::Find()) {
    debug->DrawMeridianSphere(DebugMarkerColour(), at, 0.25f, 4, 8);
  }
}
