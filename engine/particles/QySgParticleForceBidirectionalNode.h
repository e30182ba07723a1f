#pragma once
// The runtime particle force bidirectional node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force bidirectional node; class tag "QPFb", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleForceBidirectionalNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBidirectionalNode();

  /// A new, constructed `QySgParticleForceBidirectionalNode`.
  QySgParticleForceBidirectionalNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFb", instance size 540, parent
  /// `QySgParticleForceBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
