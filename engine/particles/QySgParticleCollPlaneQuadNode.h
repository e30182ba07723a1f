#pragma once
// The runtime particle collision plane quad node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision plane quad node; class tag "QPCq", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleCollPlaneQuadNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollPlaneQuadNode();

  /// A new, constructed `QySgParticleCollPlaneQuadNode`.
  QySgParticleCollPlaneQuadNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCq", instance size 544, parent
  /// `QySgParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
