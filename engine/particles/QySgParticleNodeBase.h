#pragma once
// The runtime particle type base node.

#include "engine/render/QySgRenderNode.h"

/// The runtime particle type base node; class tag "QPPI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleNodeBase : public QySgRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleNodeBase();

  /// A new, constructed `QySgParticleNodeBase`.
  QySgParticleNodeBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPI", instance size 1880, parent
  /// `QySgRenderNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
