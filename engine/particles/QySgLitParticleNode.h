#pragma once
// The runtime lit particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime lit particle node; class tag "QPPl", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgLitParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLitParticleNode();

  /// A new, constructed `QySgLitParticleNode`.
  QySgLitParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPl", instance size 1888, parent
  /// `QySgBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
