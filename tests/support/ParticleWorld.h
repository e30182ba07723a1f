#pragma once
// A particle system instanced in RenderQuadWorld's scene: a system
// definition with one emitter definition and static particle type
// definitions below it, their instances, and stepping by a frame delta.

#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "tests/support/RenderQuadWorld.h"

class QyDefBasicParticleNode;
class QyDefNode;
class QyDefParticleEmitterNode;
class QyParticleContainerBasic;
class QySgBasicParticleNode;
class QySgNode;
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
  /// The type definitions and instances of a scene of basic particles.
  QyDefBasicParticleNode* BasicDef(std::size_t i = 0) const;
  QySgBasicParticleNode* BasicType(std::size_t i = 0) const;
  /// The system's pool of basic particles.
  QyParticleContainerBasic* BasicPool() const;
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
  /// As `Build` with `types` basic particle types below a generic emitter.
  template <class Configure>
  ParticleScene& BuildBasic(std::size_t types, Configure&& configure) {
    ParticleScene& made = MakeDefinitions(EmitterKind::Generic, types, true);
    configure(made);
    Instance(made);
    return made;
  }
  ParticleScene& BuildBasic(std::size_t types = 1) {
    return BuildBasic(types, [](ParticleScene&) {});
  }

  /// An instance of `definition` (held until the end) under `parent`, or
  /// under the scene root for null; its world matrix updated.
  QySgNode* Place(QyDefNode* definition, QySgNode* parent = nullptr, const char* name = nullptr);

  /// Sets the frame delta and runs the update pass over the scene's system.
  static void Step(const ParticleScene& made, float delta);

 private:
  ParticleScene& MakeDefinitions(EmitterKind kind, std::size_t types, bool basic = false);
  static void Instance(ParticleScene& made);

  std::vector<ParticleScene> m_scenes;
  std::vector<QyNodePtr> m_placed;
};
