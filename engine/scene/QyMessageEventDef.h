#pragma once
// What the two message-sending event definitions share: their messages and
// their recipient, with the editor and attribute operations over them.

#include <cstdint>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyEventMessageTable.h"
#include "engine/scene/QyEventRecipient.h"

class QyAttributeList;

/// An event definition derived from `Base` (a definition class) that sends
/// `SlotCount` messages (`QyEventMessageTable`) to a recipient
/// (`QyEventRecipient`). The messages are stored by names: applying
/// attributes resolves the names to numbers after the base has applied
/// them; collecting changed attributes first writes the names of the
/// current numbers. Main thread only.
template <typename Base, std::uint32_t SlotCount>
class QyMessageEventDef : public Base {
 public:
  /// Writes the names of the current numbers, then collects as the base does.
  void CollectChangedAttributes(QyAttributeList* list) override {
    m_Messages.WriteNames();
    Base::CollectChangedAttributes(list);
  }
  /// Applies as the base does, then resolves the names to numbers.
  void ApplyAttributes(QyAttributeList* list) override {
    Base::ApplyAttributes(list);
    m_Messages.ResolveNames();
  }
  /// The editor's choice lists of the message attributes.
  void RefreshAttributeChoices() override { m_Messages.RefreshChoices(this->GetClassDesc()); }
  /// Takes `node` as the recipient.
  void SetTargetNode(QyNodeBase* node) override { m_Recipient.SetFromNode(node); }

  QyEventMessageTable& GetMessages() { return m_Messages; }
  const QyEventMessageTable& GetMessages() const { return m_Messages; }
  QyEventRecipient& GetRecipient() { return m_Recipient; }
  const QyEventRecipient& GetRecipient() const { return m_Recipient; }

 protected:
  /// Makes an instance of `Instance` (an event with a recipient): the
  /// common instancing, the ActiveRender flag cleared, the recipient copied.
  template <typename Instance>
  void MakeEventInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
    QyNodePtr made(new Instance);
    auto* event = static_cast<Instance*>(made.Get());
    this->InitInstance(event, uid, name, parent);
    event->SetBaseFlags(event->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
    event->GetRecipient() = m_Recipient;
    out = made;
  }

  QyEventMessageTable m_Messages{SlotCount};
  QyEventRecipient m_Recipient;
};
