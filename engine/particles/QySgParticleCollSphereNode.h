#pragma once
// The runtime particle collision sphere node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision sphere node; class tag "QPCs", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleCollSphereNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollSphereNode();

  /// A new, constructed `QySgParticleCollSphereNode`.
  QySgParticleCollSphereNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCs", instance size 540, parent
  /// `QySgParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
