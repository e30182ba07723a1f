#pragma once
// The definition of an instant event: messages sent once each time it is
// triggered.

#include "engine/core/QyDefNode.h"
#include "engine/scene/QyEventMessageTable.h"
#include "engine/scene/QyEventRecipient.h"

/// An instant event definition: two messages (`QyEventMessageTable` slots:
/// the start message to the recipient and the start message to the
/// children), stored by names and resolved when its attributes are applied,
/// and the recipient its instances (`QySgEventNode`) copy. Main thread only.
class QyDefEventNode : public QyDefNode {
 public:
  QyDefEventNode();

  /// The icon; the heading "Activation Message" with the four message
  /// numbers, the heading "System Message Target Node", the recipient and
  /// the four names; the editor menu "Add Event" with "Event ( No Duration )".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefEventNode);

  int PostCreate() override { return 1; }
  /// Writes the names of the current numbers, then collects as the base does.
  void CollectChangedAttributes(QyAttributeList* list) override;
  /// Applies as the base does, then resolves the names to numbers.
  void ApplyAttributes(QyAttributeList* list) override;
  /// The editor's choice lists of the message attributes.
  void RefreshAttributeChoices() override;
  /// Takes `node` as the recipient.
  void SetTargetNode(QyNodeBase* node) override;
  /// A `QySgEventNode`: the common instancing, the ActiveRender flag
  /// cleared, the recipient copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  QyEventMessageTable& GetMessages() { return m_Messages; }
  const QyEventMessageTable& GetMessages() const { return m_Messages; }
  QyEventRecipient& GetRecipient() { return m_Recipient; }
  const QyEventRecipient& GetRecipient() const { return m_Recipient; }

 private:
  QyEventMessageTable m_Messages{2};
  QyEventRecipient m_Recipient;
};
