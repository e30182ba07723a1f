#pragma once
// The definition that collects the nodes of a project.

#include "engine/core/QyDefNode.h"
#include "engine/core/QyRefArray.h"

/// A project: the definition a project file builds, collecting the data
/// packages, definitions and other nodes made while it is read. Class tag
/// "QMPD", owned by the project manager. Each list holds one reference to
/// each member; a definition or other node is recorded once, marked by base
/// flag `QY_BASEFLAG_PROJECTHELD`. Main thread only.
class QyDefProjectNode : public QyDefNode {
 public:
  QyDefProjectNode();

  QY_DECLARE_CLASS(QyDefProjectNode);

  /// Takes the project out of the first workspace of the workspace manager
  /// that lists it, then detaches as a definition.
  int Detach() override;
  /// Detaches and releases the other nodes, the definitions, the packages
  /// and the fourth list, in that order, then releases as a definition.
  void OnRelease() override;

  /// Records a node: a data package (`QyDefFileNode`) is appended to the
  /// packages (true). Otherwise nothing when the node is already held by a
  /// project (false); else it is marked held (unlisted bit cleared) and
  /// appended to the definitions when it is a kind of `QyDefNode`, else to
  /// the other nodes (true). False for null, for the project itself and for
  /// a node that holds the project (`QyLoadListsReach`): the two references
  /// would keep each other alive.
  bool AddNode(QyNodeBase* node);
  /// Records a runtime instance among the other nodes, unless it is already
  /// held by a project (false). False for null, for the project itself and
  /// for a node that holds the project.
  bool AddInstance(QyNodeBase* node);

  /// The data packages.
  QyRefArray& GetPackages() { return m_aPackages; }
  /// The definitions.
  QyRefArray& GetDefinitions() { return m_aDefinitions; }
  /// Runtime instances and anything that is neither a package nor a definition.
  QyRefArray& GetOtherNodes() { return m_aOtherNodes; }
  /// A fourth list; nothing fills it.
  QyRefArray& GetFourthList() { return m_aFourth; }

 private:
  friend bool QyLoadListsReach(const QyNodeBase* from, const QyNodeBase* to);

  QyRefArray m_aPackages;
  QyRefArray m_aDefinitions;
  QyRefArray m_aOtherNodes;
  QyRefArray m_aFourth;
};

/// True when `from` is `to` or holds it through the lists loads fill, at any
/// depth: a project's packages, definitions, other nodes and fourth list, and
/// a workspace's projects. A project or workspace that would take such a node
/// into a list refuses it, so that no ring of references forms.
bool QyLoadListsReach(const QyNodeBase* from, const QyNodeBase* to);
