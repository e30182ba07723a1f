#pragma once
// The runtime 2D particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime 2D particle node; class tag "QPPw", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySg2DParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySg2DParticleNode();

  /// A new, constructed `QySg2DParticleNode`.
  QySg2DParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPw", instance size 1888, parent
  /// `QySgBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
