#pragma once
// A particle system instanced in RenderQuadWorld's scene: a system
// definition with one emitter definition and static particle type
// definitions below it, their instances, and stepping by a frame delta.

#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "tests/support/RenderQuadWorld.h"

class QyDefParticleEmitterNode;
class QyDefParticleSystemNode;
class QyDefStaticParticleNode;
class QyParticleContainerStatic;
class QySgParticleEmitterNode;
class QySgParticleSystemNode;
class QySgStaticParticleNode;

/// The emitter class a scene is built with.
enum class EmitterKind { Generic, Ring, Extended };

/// One built scene: the definitions and the instances made from them.
struct ParticleScene {
  QyNodePtr systemDef;
  QyNodePtr emitterDef;
  std::vector<QyNodePtr> typeDefs;
  QyNodePtr system;

  QyDefParticleSystemNode* SystemDef() const;
  QyDefParticleEmitterNode* EmitterDef() const;
  QyDefStaticParticleNode* TypeDef(std::size_t i = 0) const;
  QySgParticleSystemNode* System() const;
  QySgParticleEmitterNode* Emitter() const;
  QySgStaticParticleNode* Type(std::size_t i = 0) const;
  /// The system's pool of static particles.
  QyParticleContainerStatic* StaticPool() const;
};

/// The headless engine with a window, camera and scene (RenderQuadWorld),
/// the shared random sequence restarted, and particle scenes on demand;
/// every scene is detached and its definitions destroyed at the end.
class ParticleWorld : public RenderQuadWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Definitions of a system, an emitter of `kind` and `types` static
  /// particle types; `configure` may change the definitions before the
  /// system is instanced under the scene root.
  template <class Configure>
  ParticleScene& Build(EmitterKind kind, std::size_t types, Configure&& configure) {
    ParticleScene& made = MakeDefinitions(kind, types);
    configure(made);
    Instance(made);
    return made;
  }
  ParticleScene& Build(EmitterKind kind = EmitterKind::Generic, std::size_t types = 1) {
    return Build(kind, types, [](ParticleScene&) {});
  }

  /// Sets the frame delta and runs the update pass over the scene's system.
  static void Step(const ParticleScene& made, float delta);

 private:
  ParticleScene& MakeDefinitions(EmitterKind kind, std::size_t types);
  static void Instance(ParticleScene& made);

  std::vector<ParticleScene> m_scenes;
};
