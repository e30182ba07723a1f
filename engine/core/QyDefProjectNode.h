#pragma once
// The definition that collects the nodes of a project.

#include "engine/core/QyDefNode.h"

/// A project: the definition a project file builds, collecting the data
/// packages, definitions and other nodes made while it is read. Class tag
/// "QMPD", owned by the project manager.
///
/// So far it carries its class registration; its node lists come with the
/// project loader. Main thread only.
class QyDefProjectNode : public QyDefNode {
 public:
  QyDefProjectNode();

  /// A new, constructed `QyDefProjectNode`.
  QyDefProjectNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMPD", instance size 232, parent `QyDefNode`,
  /// manager the static project manager) with a new prototype.
  static void RegisterClass();
};
