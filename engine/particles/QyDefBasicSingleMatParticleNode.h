#pragma once
// The definition of a basic single-material particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a basic single-material particle; class tag "QPPM", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefBasicSingleMatParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBasicSingleMatParticleNode();

  /// A new, constructed `QyDefBasicSingleMatParticleNode`.
  QyDefBasicSingleMatParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPM", instance size 612, parent
  /// `QyDefBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
