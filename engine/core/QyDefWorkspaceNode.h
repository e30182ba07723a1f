#pragma once
// The definition that collects the projects of a workspace.

#include "engine/core/QyDefNode.h"
#include "engine/core/QyRefArray.h"

/// A workspace: the definition a workspace file builds, collecting the
/// projects loaded while it is read (one reference each). Class tag "QMWD",
/// owned by the workspace manager. Main thread only.
class QyDefWorkspaceNode : public QyDefNode {
 public:
  QyDefWorkspaceNode();

  /// A new, constructed `QyDefWorkspaceNode`.
  QyDefWorkspaceNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// Detaches its projects one by one (each takes itself out of the list),
  /// then detaches as a definition.
  int Detach() override;
  /// Detaches and releases whatever is left in the project list, then
  /// releases as a definition.
  void OnRelease() override;

  /// The project definitions.
  QyRefArray& GetProjects() { return m_aProjects; }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMWD", instance size 196, parent `QyDefNode`,
  /// manager the static workspace manager) with a new prototype.
  static void RegisterClass();

 private:
  QyRefArray m_aProjects;
};
