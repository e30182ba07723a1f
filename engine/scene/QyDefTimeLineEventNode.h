#pragma once
// The definition of a timed event: messages sent when the timeline enters
// and leaves its window.

#include "engine/scene/QyDefTimeLineEventNodeBase.h"
#include "engine/scene/QyMessageEventDef.h"

/// A timed event definition. Four messages (`QyEventMessageTable` slots:
/// start to the recipient, start to the children, end to the recipient, end
/// to the children), stored by handler and message names and resolved to
/// numbers when its attributes are applied; and the recipient, a runtime
/// node named by manager tag, class tag and name. Its instances
/// (`QySgTimeLineEventNode`) read the window and the message numbers from
/// it each time they run. Main thread only.
class QyDefTimeLineEventNode : public QyMessageEventDef<QyDefTimeLineEventNodeBase, QY_EVENT_SLOT_COUNT> {
 public:
  QyDefTimeLineEventNode();

  /// The icon; the headings "Activation Message", "Deactivation Message",
  /// "System Message Target Node" with the eight message numbers, the
  /// recipient and the eight names; the editor menu: "Add Event" with "Add
  /// Event ( No Duration )", then "Add Director Node" and "Add Audio Node".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefTimeLineEventNode);

  int PostCreate() override { return 1; }
  /// A `QySgTimeLineEventNode`: the common instancing, the ActiveRender flag
  /// cleared, the recipient copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
