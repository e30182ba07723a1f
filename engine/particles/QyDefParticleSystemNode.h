#pragma once
// The definition of a particle system.

#include <cstdint>

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle system: a transform definition with the
/// editor menu "Particle System Menu". Its instances are particle systems
/// with one pool per particle type class.
///
/// Stored form: the transform definition, then one word nothing reads (272
/// bytes in all). Main thread only.
class QyDefParticleSystemNode : public QyDefTransformNode {
 public:
  static constexpr std::uint32_t STORED_SYSTEM_SIZE = 272;

  /// An object with the identity of its class's descriptor.
  QyDefParticleSystemNode();

  /// The icon texts and the editor menu.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleSystemNode);

  /// A particle system: instanced with its subtree (emitters, affectors and
  /// particle types join it), its transform set up, then its pools made.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part; refused (false) for a block shorter than 272 bytes.
  bool LoadStoredFields() override;
};
