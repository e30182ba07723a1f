#pragma once
// The definition of a particle collision cylinder.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision cylinder; class tag "QPCC", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleCollCylinderNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollCylinderNode();

  /// A new, constructed `QyDefParticleCollCylinderNode`.
  QyDefParticleCollCylinderNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCC", instance size 300, parent
  /// `QyDefParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
