#pragma once
// The definition node: the shared data from which runtime nodes are made.

#include "engine/core/QyNodeBase.h"

/// A definition node. Its manager keeps it in a doubly linked definition list
/// through the definition's next and previous links, holding one reference.
/// Class tag "QBDN", registered without a manager.
///
/// So far the definition carries its class registration and its list links;
/// instancing and the definition tree come with the definition nodes. Main
/// thread only.
class QyDefNode : public QyNodeBase {
 public:
  /// A definition with the identity of its class's descriptor and no links.
  QyDefNode();
  ~QyDefNode() override;

  /// A new, constructed `QyDefNode`.
  QyDefNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet (each class registers only its own fields).
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QBDN", instance size 184, parent `QyNodeBase`,
  /// no manager) with a new prototype.
  static void RegisterClass();

  /// The next and previous definition of the manager's list, or null.
  QyDefNode* GetNextNode() const { return m_pNextNode; }
  QyDefNode* GetPreviousNode() const { return m_pPrevNode; }

 private:
  friend class QyManagerBase;  // keeps the list links

  QyDefNode* m_pNextNode = nullptr;
  QyDefNode* m_pPrevNode = nullptr;
};
