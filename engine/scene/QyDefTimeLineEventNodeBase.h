#pragma once
// The time window that the events under a timeline share.

#include "engine/core/QyDefNode.h"

/// The base of the timed and flow-control event definitions: a window of
/// timeline time, from Start (seconds) for Duration seconds. The window is
/// open at both ends: an event is inside while Start < t < Start + Duration.
/// It makes no instances itself. Main thread only.
class QyDefTimeLineEventNodeBase : public QyDefNode {
 public:
  QyDefTimeLineEventNodeBase();

  /// The heading "Event Time", "Start" and "Duration".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefTimeLineEventNodeBase);

  float GetStart() const { return m_fStart; }
  void SetStart(float start) { m_fStart = start; }
  float GetDuration() const { return m_fDuration; }
  void SetDuration(float duration) { m_fDuration = duration; }

 private:
  float m_fStart = 0.0f;
  float m_fDuration = 1.0f;
};
