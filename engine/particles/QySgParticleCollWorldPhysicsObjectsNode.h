#pragma once
// The runtime particle collision world physics objects node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision world physics objects node; class tag "QPCw", owned by the particle
/// manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleCollWorldPhysicsObjectsNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollWorldPhysicsObjectsNode();

  /// A new, constructed `QySgParticleCollWorldPhysicsObjectsNode`.
  QySgParticleCollWorldPhysicsObjectsNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCw", instance size 536, parent
  /// `QySgParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
