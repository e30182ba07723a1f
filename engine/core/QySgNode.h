#pragma once
// The runtime node of the scene graph.

#include "engine/core/QyNodeBase.h"

/// A runtime scene-graph node. Its manager keeps it in a doubly linked
/// runtime list through the node's next and previous links, holding one
/// reference. Class tag "QCSN", registered without a manager.
///
/// So far the node carries its class registration and its list links; the
/// tree, the update and render walks and the node time come with the scene
/// graph. Main thread only.
class QySgNode : public QyNodeBase {
 public:
  /// A node with the identity of its class's descriptor and no links.
  QySgNode();
  ~QySgNode() override;

  /// A new, constructed `QySgNode`.
  QySgNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet (each class registers only its own fields).
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCSN", instance size 204, parent `QyNodeBase`,
  /// no manager) with a new prototype.
  static void RegisterClass();

  /// The next and previous node of the manager's runtime list, or null.
  QySgNode* GetNextNode() const { return m_pNextNode; }
  QySgNode* GetPreviousNode() const { return m_pPrevNode; }

 private:
  friend class QyManagerBase;  // keeps the list links

  QySgNode* m_pNextNode = nullptr;
  QySgNode* m_pPrevNode = nullptr;
};
