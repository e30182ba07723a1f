#pragma once
// The definition of a particle collision disk.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision disk; class tag "QPCK", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleCollDiskNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollDiskNode();

  /// A new, constructed `QyDefParticleCollDiskNode`.
  QyDefParticleCollDiskNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCK", instance size 296, parent
  /// `QyDefParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
