#pragma once
// The definition of a particle type (the base of the particle types).

#include "engine/render/QyDefRenderNode.h"

/// The definition of a particle type (the base of the particle types); class tag "QPPD", owned by the
/// particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleNodeBase : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleNodeBase();

  /// A new, constructed `QyDefParticleNodeBase`.
  QyDefParticleNodeBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPD", instance size 428, parent
  /// `QyDefRenderNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
