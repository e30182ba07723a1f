#pragma once
// The runtime node an event sends its system messages to, named by manager,
// class and node name.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyNodePtr.h"

class QyAttributeList;
class QyNodeBase;

/// Who an event addresses: the runtime node named Recipient of the manager
/// whose own class tag is ManagerId and which lists a class tagged ClassId.
/// Events keep it among their fields (its words are their attributes).
/// Main thread only.
struct QyEventRecipient {
  /// Appends "Recipient" (a string), "ClassId" and "ManagerId" (raw words,
  /// type 0x20004), in this order.
  void AddAttributes(QyAttributeList* attributes);
  /// Takes `node` as the recipient (an editor's choice): its name ("NoName"
  /// without one), its class tag and the class tag of its manager (0
  /// without one). Nothing for null.
  void SetFromNode(const QyNodeBase* node);
  /// Refreshes `cached`. While it holds no node and Recipient is not empty:
  /// with ManagerId or ClassId 0, or no manager with that tag listing that
  /// class (`QyApp::FindClassDesc`), false ("stop": nothing more happens
  /// for the caller); otherwise the manager's `FindSgByName` (Recipient)
  /// replaces it, possibly with nothing, so a name not found is looked up
  /// again next time. Then, whenever Recipient is empty, `cached` is
  /// cleared. True unless stopped.
  bool Resolve(QyNodePtr& cached) const;

  std::uint32_t m_uiManagerId = 0;
  std::uint32_t m_uiClassId = 0;
  QyString m_strRecipient;
};
