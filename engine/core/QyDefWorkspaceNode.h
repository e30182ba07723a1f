#pragma once
// The definition that collects the projects of a workspace.

#include "engine/core/QyDefNode.h"

/// A workspace: the definition a workspace file builds, collecting the
/// projects loaded while it is read. Class tag "QMWD", owned by the workspace
/// manager.
///
/// So far it carries its class registration; its project list comes with the
/// workspace loader. Main thread only.
class QyDefWorkspaceNode : public QyDefNode {
 public:
  QyDefWorkspaceNode();

  /// A new, constructed `QyDefWorkspaceNode`.
  QyDefWorkspaceNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMWD", instance size 196, parent `QyDefNode`,
  /// manager the static workspace manager) with a new prototype.
  static void RegisterClass();
};
