#pragma once
// The runtime particle system node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle system node; class tag "QPSI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleSystemNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleSystemNode();

  /// A new, constructed `QySgParticleSystemNode`.
  QySgParticleSystemNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPSI", instance size 600, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
