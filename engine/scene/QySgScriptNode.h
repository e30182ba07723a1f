#pragma once
// The runtime script node: a running time for a scene script.

#include "engine/core/QySgTransformNode.h"

/// A script node: its local time (`QySgNode` local time) counts the scene
/// delta while it is active (Trigger and StopTrigger are the node base's,
/// flags 0x181), unscaled by the local time scale. It has no extent: its
/// bounds add nothing to its subtree's. Main thread only.
class QySgScriptNode : public QySgTransformNode {
 public:
  QySgScriptNode();

  /// The icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgScriptNode);
  int PostCreate() override { return 1; }
  /// Local time 0; the flags and the first-update mark stay as they are. 1.
  int Reset() override;
  void DebugRender() override {}
  void Render() override {}
  /// Local time += `QyGetSceneDelta`.
  void Update() override;
  /// Adds nothing to `bounds`; 1.
  int GetBounds(QyBounds& bounds) override;
};
