#pragma once
// The definition of a 2D tracer particle.

#include "engine/particles/QyDefTracerParticleNode.h"

/// The definition of a 2D tracer particle; class tag "QPPA", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDef2DTracerParticleNode : public QyDefTracerParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDef2DTracerParticleNode();

  /// A new, constructed `QyDef2DTracerParticleNode`.
  QyDef2DTracerParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPA", instance size 628, parent
  /// `QyDefTracerParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
