#pragma once
// The runtime tracer particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime tracer particle node; class tag "QPPt", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgTracerParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgTracerParticleNode();

  /// A new, constructed `QySgTracerParticleNode`.
  QySgTracerParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPt", instance size 1888, parent
  /// `QySgBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
