/*
 * Schedules the children of a director node: Update runs a small state machine that tests the
 * listener's position, waits out a delay and then has ActivateNextChild trigger one child or all
 * of them. A call to Update handles one state, so a change of state takes effect on the following
 * call. The flags, trigger count, current sound, direction and random index carry the schedule
 * from one activation to the next, and Reset returns them to their starting point. The definition
 * supplies radius, delays, conditions and method, and without one nothing is scheduled.
 */
#include "engine/audio/QySgDirectorNode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/QyAudioAttributes.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyDefDirectorNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/common/QyBounds.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyRandomIndex.h"

namespace {

// All bits of the mask must be set. Clearing just one, as Reset does with the enabled bit, makes a
// child count as idle.
bool IsActive(const QySgNode* child) {
  return (child->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK) == QY_BASEFLAG_TRIGGERMASK;
}

// Without an audio manager the listener is taken to be at the origin.
QyVector3 Listener() {
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  if (QyAudioManagerBase* manager = QyAudioManagerBase::Find()) manager->GetListenerPosition(xyz);
  return QyVector3{xyz[0], xyz[1], xyz[2]};
}

// Walks the sibling chain from the first child; null when there are no children.
QySgNode* LastChild(QySgNode* parent) {
  QySgNode* last = parent->GetFirstChild();
  while (last && last->GetNextSibling()) last = last->GetNextSibling();
  return last;
}

}  // namespace

QySgDirectorNode::QySgDirectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgDirectorNode::~QySgDirectorNode() = default;

QY_DEFINE_CLASS(QySgDirectorNode, QySgTransformNode, "QDII", 560, QyAudioManager::Find())

void QySgDirectorNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_DIRECTOR_NODE_ICON, QY_DIRECTOR_NODE_ICON);
  // The icons belong to the class and are set even when there is no list to fill.
  if (!attributes) return;
  attributes->AddHeading("Information");
  attributes->AddValue("CurrentTriggerCount", QY_DATATYPE_U32, &m_uiTriggerCount);
  QyAddFloatAttribute(attributes, "CurrentTriggerDelay", &m_fTriggerDelay);
  QyAddFloatAttribute(attributes, "CurrentActiveRadius", &m_fCurrentActiveRadius);
  attributes->AddHeading("Trigger Characteristics");
  // The last argument is a bit number, not a mask, and must match the shifts of the QY_DIRFLAG
  // values: 0 here stands for 1u << 0, and 5 below for 1u << 5.
  QyAddFlagAttribute(attributes, "AutoRetrigger", &m_uiFlags, 0);
  QyAddFlagAttribute(attributes, "WaitForChildBeforeRetrigger", &m_uiFlags, 5);
  attributes->AddValue("TriggerLimit", QY_DATATYPE_U32, &m_uiTriggerLimit);
  QyAddFlagAttribute(attributes, "ResetTiggerLimitWhenInactive", &m_uiFlags, 6);
  attributes->AddHeading("Range Override Multipliers");
  QyAddFloatAttribute(attributes, "MaxDistMul", &m_fMaxDistMul);
  attributes->AddHeading("Calculate Overrides");
  QyAddFlagAttribute(attributes, "InitDelayFromDefFlag", &m_uiFlags, 3);
  QyAddFlagAttribute(attributes, "DelayFromDefDelayRange", &m_uiFlags, 4);
  attributes->AddHeading("Current Status");
  attributes->AddValue("CurrentState", QY_DATATYPE_U32, &m_uiState);
  attributes->AddValue("m_uiFlags", QY_DATATYPE_U32, &m_uiFlags);
}

// Null when there is no definition or it is of another class, so callers test the result.
QyDefDirectorNode* QySgDirectorNode::GetDirectorDefinition() const {
  return dynamic_cast<QyDefDirectorNode*>(GetDefinition());
}

// Worked out anew for each range check, so a change to the definition or the multiplier takes
// effect at once. The stored result is also what GetBounds uses.
float QySgDirectorNode::UpdateActiveRadius() {
  const QyDefDirectorNode* definition = GetDirectorDefinition();
  m_fCurrentActiveRadius = (definition ? definition->m_fActiveRadius : 0.0f) * m_fMaxDistMul;
  return m_fCurrentActiveRadius;
}

bool QySgDirectorNode::InRange() {
  const float r = UpdateActiveRadius();
  const QyMatrix44& world = GetWorldMatrix();
  const QyVector3 listener = Listener();
  const float dx = world.m[3][0] - listener.x;
  const float dy = world.m[3][1] - listener.y;
  const float dz = world.m[3][2] - listener.z;
  // Comparing squares avoids a square root. The test is strict: with radius 5 a listener at offset
  // (3, 4, 0) gives 25 > 25 and is outside, and a radius of 0 contains nothing.
  return r * r > dx * dx + dy * dy + dz * dz;
}

// The parent is used unchecked, so callers must make sure there is one.
bool QySgDirectorNode::ParentContainsListener() {
  QySgNode* parent = GetParent();
  return parent->ContainsPoint(Listener()) != 0;
}

void QySgDirectorNode::RandomiseDelay() {
  const QyDefDirectorNode* d = GetDirectorDefinition();
  if (!d) return;
  // A fraction in steps of a thousandth that stays below 1, so the upper end of the range is
  // approached but not reached.
  const float w = static_cast<float>(QyRand() % 1000) / 1000.0f;
  // The initial range needs three things: no child picked yet, the node's own flag and the
  // definition's flag. Otherwise the repeat range applies.
  const bool initial = (m_uiFlags & QY_DIRFLAG_FIRSTACTIVATION) &&
                       (m_uiFlags & QY_DIRFLAG_INITDELAYFROMDEF) && d->HasFlag(QY_DIRDEFFLAG_USEINITIALDELAY);
  const float low = initial ? d->m_fMinInitialDelay : d->m_fMinRepeatDelay;
  const float high = initial ? d->m_fMaxInitialDelay : d->m_fMaxRepeatDelay;
  // With neither case the delay keeps its present value. A range of 2 to 4 with w = 0.5 gives 3,
  // and a range whose upper end is below the lower one gives the lower end.
  if ((m_uiFlags & QY_DIRFLAG_DELAYFROMDEFRANGE) || initial)
    m_fTriggerDelay = low + w * std::max(high - low, 0.0f);
}

void QySgDirectorNode::Update() {
  const QyDefDirectorNode* d = GetDirectorDefinition();
  if (!d) return;
  switch (m_uiState) {
    case QY_SGDIR_WAITINGTOACTIVATE:
    case QY_SGDIR_TRIGGERCONDITIONSNOTMET: {
      bool ok = true;
      if (d->HasFlag(QY_DIRDEFFLAG_TRIGGERWHENINRANGE)) ok = InRange();
      // The parent's volume is tested only once the range test has passed, and a director without
      // a parent passes this condition.
      if (d->HasFlag(QY_DIRDEFFLAG_TRIGGERWHENINPARENTVOLUME) && ok && GetParent())
        ok = ParentContainsListener();
      if (!ok) {
        m_uiState = QY_SGDIR_TRIGGERCONDITIONSNOTMET;
        break;
      }
      RandomiseDelay();
      m_uiState = m_fTriggerDelay > 0.0f ? QY_SGDIR_WAITINGFORDELAY : QY_SGDIR_ACTIVE;
      break;
    }
    case QY_SGDIR_WAITINGFORDELAY:
      // The delay runs in scene time. When it is used up the child is triggered by the next
      // Update, not by this one.
      m_fTriggerDelay -= QyGetSceneDelta();
      if (m_fTriggerDelay <= 0.0f) {
        m_fTriggerDelay = 0.0f;
        m_uiState = QY_SGDIR_ACTIVE;
      }
      break;
    case QY_SGDIR_ACTIVE: {
      bool ok = true;
      // Staying active depends on the stop flags, not on the trigger flags above, so a director
      // can be set to start only in range yet carry on outside it.
      if (d->HasFlag(QY_DIRDEFFLAG_STOPWHENOUTOFRANGE)) ok = InRange();
      if (d->HasFlag(QY_DIRDEFFLAG_STOPIFNOTINPARENTVOLUME) && ok && GetParent())
        ok = ParentContainsListener();
      const bool resetLimit = (m_uiFlags & QY_DIRFLAG_RESETTRIGGERLIMIT) != 0;
      // Only the scheduling ends here; children that are already playing are left alone.
      if (!ok) {
        if (resetLimit) m_uiTriggerCount = 0;
        m_uiState = QY_SGDIR_TRIGGERCONDITIONSNOTMET;
        break;
      }
      // A limit of 0 means no limit. With a limit of 2 the first two activations pass, and the
      // next visit finds 2 >= 2.
      if (m_uiTriggerLimit != 0 && m_uiTriggerCount >= m_uiTriggerLimit) {
        if (!resetLimit) SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
        // With trigger conditions the director stays active but silent, until a failed stop
        // condition takes it out of this state. Without them it goes on below and activates again.
        if (d->HasFlag(QY_DIRDEFFLAG_TRIGGERWHENINRANGE | QY_DIRDEFFLAG_TRIGGERWHENINPARENTVOLUME)) break;
        if (resetLimit) m_uiTriggerCount = 0;
      }
      // A result of 0, for example while the current child is still busy, leaves the state active,
      // so the next Update tries again.
      if (ActivateNextChild() == 1) {
        ++m_uiTriggerCount;
        if (m_uiFlags & QY_DIRFLAG_AUTORETRIGGER) {
          // Going back to waiting puts the conditions and a new delay before the next child. The
          // suspended state below has no case in this switch and lasts until Trigger or Reset.
          m_uiState = QY_SGDIR_WAITINGTOACTIVATE;
        } else {
          m_uiState = QY_SGDIR_SUSPENDED;
          if (resetLimit) m_uiTriggerCount = 0;
        }
      }
      break;
    }
    default:
      break;
  }
}

int QySgDirectorNode::ActivateNextChild() {
  const QyDefDirectorNode* d = GetDirectorDefinition();
  if (!d) return 0;
  QySgNode* current = GetCurrentSound();
  // The wait flag holds the schedule while the current child is active, unless that child has
  // reported its trigger limit as reached and would block it for good.
  const bool mayContinue = !((m_uiFlags & QY_DIRFLAG_WAITFORCHILD) && current && IsActive(current) &&
                             (current->GetBaseFlags() & QY_AUDIO_BASEFLAG_LIMITREACHED) == 0);
  const std::uint32_t method = d->GetScheduleMethod();
  // This method ignores the wait and leaves the current sound unchanged. It returns 0 only when
  // there are no children.
  if (method == QY_DN_ACTIVATE_ALL) {
    int any = 0;
    for (QySgNode* child = GetFirstChild(); child; child = child->GetNextSibling()) {
      // Keeps the child alive for the length of its Trigger call.
      QyNodePtr hold(child);
      child->Trigger();
      any = 1;
    }
    return any;
  }
  if (!mayContinue) return 0;
  QySgNode* taken = nullptr;
  if (method == QY_DN_ACTIVATE_PINGPONG) {
    QySgNode* candidate = nullptr;
    if (!current) {
      candidate = GetFirstChild();
    } else {
      candidate = m_uiDirection == 0 ? current->GetNextSibling() : current->GetPrevSibling();
    }
    // At either end the direction flips and the search starts one step in from that end, so the
    // end child is not played twice: A, B, C is followed by B, then A.
    if (!candidate && current) {
      m_uiDirection = 1 - m_uiDirection;
      candidate = m_uiDirection == 1 ? LastChild(this) : GetFirstChild();
      if (candidate)
        candidate = m_uiDirection == 1 ? candidate->GetPrevSibling() : candidate->GetNextSibling();
    }
    for (QySgNode* c = candidate; c; c = m_uiDirection == 0 ? c->GetNextSibling() : c->GetPrevSibling()) {
      if (!IsActive(c)) {
        taken = c;
        break;
      }
    }
  } else if (method == QY_DN_ACTIVATE_CYCLIC) {
    QySgNode* candidate = current && current->GetNextSibling() ? current->GetNextSibling() : GetFirstChild();
    // The search skips busy children but does not wrap around; if none is idle up to the end of
    // the list, nothing is triggered and a later call tries again.
    for (QySgNode* c = candidate; c; c = c->GetNextSibling()) {
      if (!IsActive(c)) {
        taken = c;
        break;
      }
    }
  } else if (method == QY_DN_ACTIVATE_RANDOM) {
    std::int32_t count = 0;
    for (QySgNode* c = GetFirstChild(); c; c = c->GetNextSibling()) ++count;
    // The previous index is passed in so that the draw avoids it. As it starts at 0, the first
    // child is not the first pick.
    const std::int32_t index = QyRandomIndex(count, static_cast<std::int32_t>(m_uiRandomIndex));
    m_uiRandomIndex = static_cast<std::uint32_t>(index);
    QySgNode* c = GetFirstChild();
    // The index may lie past the end, as 1 does with a single child. The walk then ends at null
    // and nothing is triggered, but the index is stored, so the next draw differs.
    for (std::int32_t i = 0; c && i < index; ++i) c = c->GetNextSibling();
    taken = c;
  }
  if (!taken) return 0;
  const QyNodePtr hold(taken);
  taken->Trigger();
  SetCurrentSound(taken);
  // From here on RandomiseDelay uses the repeat range instead of the initial one.
  m_uiFlags &= ~QY_DIRFLAG_FIRSTACTIVATION;
  return 1;
}

int QySgDirectorNode::Trigger() {
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  m_uiState = QY_SGDIR_WAITINGTOACTIVATE;
  // The first call tests the conditions and draws the delay, the second triggers a child if there
  // is no delay to wait for. The result is 1 even when neither call triggers anything.
  Update();
  Update();
  return 1;
}

int QySgDirectorNode::Reset() {
  QySgTransformNode::Reset();
  SetCurrentSound(nullptr);
  for (QySgNode* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    // Disabled children no longer count as active, so each of them can be picked again after the
    // reset.
    child->SetBaseFlags(child->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  }
  m_uiFlags |= QY_DIRFLAG_FIRSTACTIVATION;
  // Index 0 counts as the last pick, so the first child is again not the first one drawn.
  m_uiRandomIndex = 0;
  m_uiDirection = 0;
  m_uiState = QY_SGDIR_WAITINGTOACTIVATE;
  m_uiTriggerCount = 0;
  return 1;
}

int QySgDirectorNode::GetBounds(QyBounds& bounds) {
  // The radius comes from the last range check, so the box does not follow a changed definition
  // until the next one. The box is a cube around the node that encloses the active sphere.
  const float r = m_fCurrentActiveRadius;
  bounds.Reset();
  bounds.AddPoint(QyVector3{r, r, r});
  bounds.AddPoint(QyVector3{-r, -r, -r});
  bounds.Transform(GetWorldMatrix());
  return 1;
}

void QySgDirectorNode::DebugRender() {
  QyDebugTextTarget* target = QyDebugTextTarget::Find();
  if (target && IsInCameraView()) {
    const QyMatrix44& world = GetWorldMatrix();
    const QyVector3 at{world.m[3][0], world.m[3][1], world.m[3][2]};
    const std::string text = QyAudioDebugLabel(GetClassDesc(), QyAudioLastNamePart(GetName()), at);
    target->DrawText3D(0xFFFFFFFFu, at, 0, text.c_str());
  }
  // The children draw themselves even when the director's own label is out of view.
  for (QySgNode* child = GetFirstChild(); child; child = child->GetNextSibling()) child->DebugRender();
}
