#pragma once
// The runtime basic particle node.

#include "engine/particles/QySgStaticParticleNode.h"

/// The runtime basic particle node; class tag "QPPb", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgBasicParticleNode : public QySgStaticParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBasicParticleNode();

  /// A new, constructed `QySgBasicParticleNode`.
  QySgBasicParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPb", instance size 1888, parent
  /// `QySgStaticParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
