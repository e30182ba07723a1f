#pragma once
// The runtime static particle node.

#include "engine/particles/QySgParticleNodeBase.h"

/// The runtime static particle node; class tag "QPPs", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgStaticParticleNode : public QySgParticleNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgStaticParticleNode();

  /// A new, constructed `QySgStaticParticleNode`.
  QySgStaticParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPs", instance size 1884, parent
  /// `QySgParticleNodeBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
