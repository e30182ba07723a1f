#pragma once
// The runtime particle system node.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySgTransformNode.h"

class QyParticleContainerBase;
class QyParticleManager;
struct QySgBasicParticle;

/// What the affector pass needs of a particle's type: which affectors act
/// on it and its group id (forces of the global list act only when their
/// group id is the same).
struct QyParticleAffectorUse {
  bool m_bGlobalAffectors = false;
  bool m_bLocalAffectors = false;
  bool m_bGlobalColls = false;
  bool m_bLocalColls = false;
  std::int32_t m_iGroupId = 0;
};

/// The root of one particle effect: it owns one pool per particle type class
/// (the container registry's order), lists its emitters and its local
/// forces, collisions and anti-collision volumes, advances every particle of
/// its pools once per frame after its subtree has run, and draws them. Its
/// step is the pre-roll step while it pre-rolls, else its local delta; its
/// emitters and particles all take that step. Particles live in world space.
///
/// Main thread only.
class QySgParticleSystemNode : public QySgTransformNode {
 public:
  /// The step `PreRoll` starts with.
  static constexpr float DEFAULT_PRE_ROLL_STEP = 0.1f;
  /// The most steps one `PreRoll` runs (a larger quotient would hang the
  /// caller).
  static constexpr std::uint32_t MAX_PRE_ROLL_STEPS = 100000;

  /// An object with the identity of its class's descriptor, no pools yet.
  QySgParticleSystemNode();
  ~QySgParticleSystemNode() override;

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleSystemNode);

  /// One pool per container prototype of the registry, in its order
  /// (growth step 16); nothing when the system has pools already.
  void CreatePools();

  /// The pools free their storage and are deleted; the emitters and local
  /// affectors are detached and released; then the transform node's release.
  void OnRelease() override;
  /// The transform node's reset; age and pre-rolling 0; every pool emptied;
  /// every emitter reset; 1.
  int Reset() override;
  /// While enabled: each pool's debug drawing, then the marker glyph 0xBF at
  /// the system's position.
  void DebugRender() override;
  /// Nothing while particles are off or into a render-to-texture window;
  /// else each pool draws.
  void Render() override;
  /// Nothing while particles are off, or when called again from inside
  /// itself (by a node one of its particles sets off); else each pool
  /// advances by the system step, and the age grows by it.
  void Update() override;
  /// Sets enabled, render and update (0x181), then triggers every emitter;
  /// live particles are kept. 1.
  int Trigger() override;
  /// The box from (-1, -1, -1) to (1, 1, 1) through the world matrix; 1.
  int GetBounds(QyBounds& bounds) override;

  /// The greatest definition MaxLife + MaxDeath over the particle types of
  /// every emitter; 0 without any.
  virtual float GetMaxLifetime() const;
  /// Runs the system ahead by `time` in steps of `step` (nothing while the
  /// system is disabled): time / step whole steps (0 for a quotient that is
  /// not finite and positive; at most `MAX_PRE_ROLL_STEPS`), each updating
  /// the enabled emitters and then the system. The pre-roll step keeps
  /// `step` afterwards.
  virtual void PreRoll(float time, float step);

  /// The step of the system's emitters and particles in this frame.
  float GetStep() const { return m_uiPreRolling ? m_fPreRollStep : GetLocalDelta(); }
  /// The step of this system's local affectors: `GetStep`, taken once per
  /// particle while an affector pass runs.
  float GetAffectorStep() const { return m_bInAffectorPass ? m_fAffectorPassStep : GetStep(); }
  /// The step of the global affectors: the scene's frame delta, taken once
  /// per particle while an affector pass runs.
  static float GetGlobalAffectorStep() {
    return ms_bInAffectorPass ? ms_fAffectorPassDelta : QyGetSceneDelta();
  }

  /// The affector pass on one particle of this system: the global forces of
  /// the type's group, the local forces, then per scope (global, then local)
  /// the anti-collision volumes until one handles the particle, and only
  /// when none did, the collisions until one handles it. Each list is walked
  /// from its last element to its first, its count read once.
  void ApplyAffectors(QySgBasicParticle& particle, const QyParticleAffectorUse& use);
  /// The affector pass on `count` particles of one type, with the results
  /// of the pass on each in turn: each force acts on the whole batch in one
  /// call; the collisions' tests (which change nothing) run over the batch,
  /// and their responses then in particle order, a particle's global
  /// response before its local scope is tested, so the responses' random
  /// draws come in the same order.
  void ApplyAffectors(QySgBasicParticle* const* particles, std::uint32_t count,
                      const QyParticleAffectorUse& use);

  /// The pool at a container index, or null.
  QyParticleContainerBase* GetPool(std::uint32_t containerIndex) const {
    return containerIndex < m_aEntries.GetCount() ? m_aEntries[containerIndex] : nullptr;
  }
  const QyArray<QyParticleContainerBase*>& GetPools() const { return m_aEntries; }

  QyRefArray& GetLocalCollisions() { return m_LocalCollisions; }
  QyRefArray& GetLocalForces() { return m_LocalForces; }
  QyRefArray& GetLocalAntiCollisions() { return m_LocalAntiCollisions; }
  QyRefArray& GetEmitters() { return m_Emitters; }

  /// The seconds the system has been advanced since it was made or reset
  /// (kept by saved games).
  float GetAccumulatedTime() const { return m_fAge; }
  void SetAccumulatedTime(float seconds) { m_fAge = seconds; }
  bool IsPreRolling() const { return m_uiPreRolling != 0; }
  float GetPreRollStep() const { return m_fPreRollStep; }

  /// The colour multiplier of the system's particles (red, green, blue,
  /// alpha; all 1 when made). Callers fade a whole effect through its alpha;
  /// a reset keeps it.
  const QyfRGBA& GetColourMul() const { return m_ColourMul; }
  void SetColourMul(const QyfRGBA& colour) { m_ColourMul = colour; }
  void SetColourMulAlpha(float alpha) { m_ColourMul.a = alpha; }

 private:
  /// The particles of one call of the batch pass that go through each
  /// affector together.
  static constexpr std::uint32_t AFFECTOR_BATCH = 64;
  /// Marks a pass: the steps stay the same throughout it, each taken once.
  class PassSteps {
   public:
    explicit PassSteps(QySgParticleSystemNode& node);
    ~PassSteps();
    PassSteps(const PassSteps&) = delete;
    PassSteps& operator=(const PassSteps&) = delete;

   private:
    QySgParticleSystemNode& m_System;
  };
  /// The collisions of both scopes on a batch of at most `AFFECTOR_BATCH`
  /// particles.
  void CollideBatch(QySgBasicParticle* const* batch, std::uint32_t n, const QyParticleAffectorUse& use,
                    QyParticleManager* manager);
  void DeletePools();

  QyArray<QyParticleContainerBase*> m_aEntries{16};
  QyRefArray m_LocalCollisions;
  QyRefArray m_LocalForces;
  QyRefArray m_LocalAntiCollisions;
  QyRefArray m_Emitters;
  float m_fAge = 0.0f;
  std::uint32_t m_uiPreRolling = 0;
  float m_fPreRollStep = DEFAULT_PRE_ROLL_STEP;
  bool m_bInAffectorPass = false;
  float m_fAffectorPassStep = 0.0f;
  bool m_bInUpdate = false;
  QyfRGBA m_ColourMul{1.0f, 1.0f, 1.0f, 1.0f};
  static bool ms_bInAffectorPass;
  static float ms_fAffectorPassDelta;
};

/// The step an affector takes a particle by: its owning system's affector
/// step, or for a global affector (no owner) the global one.
inline float QyParticleAffectorStep(const QySgParticleSystemNode* owner) {
  return owner ? owner->GetAffectorStep() : QySgParticleSystemNode::GetGlobalAffectorStep();
}
