#pragma once
// The runtime timeline: a local time that runs while the timeline is active.

#include "engine/core/QySgTransformNode.h"

/// A timeline: its local time (`QySgNode` local time) advances by the scene
/// delta each update, not scaled by the local time scale; the events under
/// it read that time (`GetTime`, which follows the parent's time when the
/// timeline runs in time frame 2). The update walk updates the children
/// first, so events see the time of the end of the previous frame.
///
/// Trigger and StopTrigger are the node base's (flags 0x181), so a stopped
/// timeline neither advances nor updates its events; Reset is the transform
/// node's (time 0, flags and matrix restored) and leaves the children alone.
/// Main thread only.
class QySgTimelineNode : public QySgTransformNode {
 public:
  QySgTimelineNode();

  /// The icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgTimelineNode);

  int PostCreate() override { return 1; }
  void DebugRender() override {}
  void Render() override {}
  /// Local time += `QyGetSceneDelta`.
  void Update() override;
};
