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

  QY_DECLARE_CLASS(QyDefWorkspaceNode);

  /// Detaches its projects one by one (each takes itself out of the list),
  /// then detaches as a definition.
  int Detach() override;
  /// Detaches and releases whatever is left in the project list, then
  /// releases as a definition.
  void OnRelease() override;

  /// The project definitions.
  QyRefArray& GetProjects() { return m_aProjects; }
  const QyRefArray& GetProjects() const { return m_aProjects; }

 private:
  QyRefArray m_aProjects;
};
