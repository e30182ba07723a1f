#pragma once
// The runtime particle force base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle force base node; class tag "QPFI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleForceBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBase();

  /// A new, constructed `QySgParticleForceBase`.
  QySgParticleForceBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFI", instance size 540, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
