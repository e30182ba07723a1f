#pragma once
// The runtime 2D tracer particle node.

#include "engine/particles/QySgTracerParticleNode.h"

/// The runtime 2D tracer particle node; class tag "QPPa", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySg2DTracerParticleNode : public QySgTracerParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySg2DTracerParticleNode();

  /// A new, constructed `QySg2DTracerParticleNode`.
  QySg2DTracerParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPa", instance size 1888, parent
  /// `QySgTracerParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
