#pragma once
// The definition of a timeline.

#include "engine/core/QyDefTransformNode.h"

/// A timeline definition: a transform definition with nothing of its own.
/// Its instances are `QySgTimelineNode`; its editor menu offers the events
/// that go under a timeline. Main thread only.
class QyDefTimelineNode : public QyDefTransformNode {
 public:
  QyDefTimelineNode();

  /// The icon and the "Add Event" submenu (timed event, flow-control event,
  /// instant event).
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefTimelineNode);

  int PostCreate() override { return 1; }
  void DebugRender() override {}
  void Render() override {}
  /// A `QySgTimelineNode`: the common instancing, the definition's
  /// transform, and, under an animation stream node (class tag "QASN" or a
  /// class derived from it), the parent's time frame (2), so that the
  /// timeline follows the stream's time.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
