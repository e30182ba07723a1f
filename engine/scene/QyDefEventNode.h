#pragma once
// The definition of an instant event: messages sent once each time it is
// triggered.

#include "engine/core/QyDefNode.h"
#include "engine/scene/QyMessageEventDef.h"

/// An instant event definition: two messages (`QyEventMessageTable` slots:
/// the start message to the recipient and the start message to the
/// children), stored by names and resolved when its attributes are applied,
/// and the recipient its instances (`QySgEventNode`) copy. Main thread only.
class QyDefEventNode : public QyMessageEventDef<QyDefNode, 2> {
 public:
  QyDefEventNode();

  /// The icon; the heading "Activation Message" with the four message
  /// numbers, the heading "System Message Target Node", the recipient and
  /// the four names; the editor menu "Add Event" with "Event ( No Duration )".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefEventNode);

  int PostCreate() override { return 1; }
  /// A `QySgEventNode`: the common instancing, the ActiveRender flag
  /// cleared, the recipient copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
