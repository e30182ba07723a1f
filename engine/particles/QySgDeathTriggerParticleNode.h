#pragma once
// The runtime death trigger particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime death trigger particle node; class tag "QPPg", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgDeathTriggerParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgDeathTriggerParticleNode();

  /// A new, constructed `QySgDeathTriggerParticleNode`.
  QySgDeathTriggerParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPg", instance size 1936, parent
  /// `QySgBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
