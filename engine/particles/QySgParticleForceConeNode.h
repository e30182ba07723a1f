#pragma once
// The runtime particle force cone node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force cone node; class tag "QPFc", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleForceConeNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceConeNode();

  /// A new, constructed `QySgParticleForceConeNode`.
  QySgParticleForceConeNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFc", instance size 540, parent
  /// `QySgParticleForceBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
