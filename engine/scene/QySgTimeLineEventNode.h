#pragma once
// The runtime timed event: sends its messages as the timeline's time enters
// and leaves its window.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyEventRecipient.h"

/// A timed event under a timeline (or another node whose time it follows).
/// Each update it takes the recipient from its definition
/// (`QyDefTimeLineEventNode`), resolves it (a resolution that stops ends the
/// update), reads its parent's time t and the definition's window, and:
/// - t < Start while inside: leaves the window silently (re-armed);
/// - Start < t < Start + Duration while outside: sends the start message to
///   the recipient, then the start message to each child, and is inside;
/// - t > Start + Duration while inside: sends the end message to the
///   recipient, then to each child, and is outside.
/// Without a definition or a parent it does nothing. Main thread only.
class QySgTimeLineEventNode : public QySgNode {
 public:
  QySgTimeLineEventNode();

  /// The icon, the heading "System Message Target Node Override" and the
  /// recipient's attributes.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgTimeLineEventNode);

  int PostCreate() override { return 1; }
  /// The runtime-node reset (time 0, flags restored) and outside the window.
  int Reset() override;
  /// The window test above.
  void Update() override;
  void FirstUpdate() override {}
  /// Takes `node` as the recipient.
  void SetTargetNode(QyNodeBase* node) override;

  QyEventRecipient& GetRecipient() { return m_Recipient; }
  /// 1 while the time is inside the window and the start messages have gone.
  std::uint32_t GetInside() const { return m_uiInside; }
  /// The resolved recipient, or null.
  QyNodeBase* GetResolvedRecipient() const { return m_ptrResolved.Get(); }

 private:
  QyEventRecipient m_Recipient;
  std::uint32_t m_uiInside = 0;
  QyNodePtr m_ptrResolved;
};
