#pragma once
// The definition of a particle collision sphere.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision sphere; class tag "QPCS", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleCollSphereNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollSphereNode();

  /// A new, constructed `QyDefParticleCollSphereNode`.
  QyDefParticleCollSphereNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCS", instance size 296, parent
  /// `QyDefParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
