#pragma once
// The runtime instant event: sends its messages when triggered.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyEventRecipient.h"

/// An instant event. Trigger sets the flags 0x181, resolves the recipient
/// (a resolution that stops makes Trigger return 0 without sending) and
/// sends its definition's (`QyDefEventNode`) start message to the recipient
/// and then to each child. It is not updated per frame and has no end
/// messages. Main thread only.
class QySgEventNode : public QySgNode {
 public:
  QySgEventNode();

  /// The icon; the headings "Activation Message", "Deactivation Message",
  /// "Target Node" and the recipient's attributes.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgEventNode);

  int PostCreate() override { return 1; }
  /// Changes nothing observable; 1.
  int Reset() override;
  /// See the class comment; 1 when the messages went (or had nothing to
  /// send), 0 when stopped or without a definition.
  int Trigger() override;
  /// Takes `node` as the recipient.
  void SetTargetNode(QyNodeBase* node) override;

  QyEventRecipient& GetRecipient() { return m_Recipient; }
  /// The resolved recipient, or null.
  QyNodeBase* GetResolvedRecipient() const { return m_ptrResolved.Get(); }

 private:
  QyEventRecipient m_Recipient;
  // The word that only Reset touches.
  std::uint32_t m_uiResetWord = 0;
  QyNodePtr m_ptrResolved;
};
