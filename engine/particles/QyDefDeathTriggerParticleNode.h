#pragma once
// The definition of a death trigger particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a death trigger particle; class tag "QPPG", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefDeathTriggerParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefDeathTriggerParticleNode();

  /// A new, constructed `QyDefDeathTriggerParticleNode`.
  QyDefDeathTriggerParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPG", instance size 612, parent
  /// `QyDefBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
