#pragma once
// The runtime particle collision base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle collision base node; class tag "QPCI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleCollBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollBase();

  /// A new, constructed `QySgParticleCollBase`.
  QySgParticleCollBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCI", instance size 536, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
