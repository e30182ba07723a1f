#pragma once
// The runtime refraction particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime refraction particle node; class tag "QPPr", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgRefractionParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRefractionParticleNode();

  /// A new, constructed `QySgRefractionParticleNode`.
  QySgRefractionParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPr", instance size 1888, parent
  /// `QySgBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
