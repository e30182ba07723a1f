#pragma once
// The definition of a particle collision base.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle collision base; class tag "QPCD", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleCollBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollBase();

  /// A new, constructed `QyDefParticleCollBase`.
  QyDefParticleCollBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCD", instance size 292, parent
  /// `QyDefTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
