#pragma once
// The definition of a particle collision plane quad.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision plane quad; class tag "QPCQ", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleCollPlaneQuadNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollPlaneQuadNode();

  /// A new, constructed `QyDefParticleCollPlaneQuadNode`.
  QyDefParticleCollPlaneQuadNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPCQ", instance size 292, parent
  /// `QyDefParticleCollBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
