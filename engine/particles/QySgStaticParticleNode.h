#pragma once
// The runtime node of static particles.

#include "engine/particles/QySgParticleNodeBase.h"

class QyDefStaticParticleNode;
class QySgParticleSystemNode;
struct QySgParticleBase;
struct QySgStaticParticle;

/// The runtime node of static particles: it starts particles in its
/// system's pool of static particles when its emitter asks, giving each its
/// random colour, size, life, death duration, texture tile and flips.
/// Main thread only.
class QySgStaticParticleNode : public QySgParticleNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgStaticParticleNode();

  /// "ScaleMultiplier" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgStaticParticleNode);

  /// While enabled: the marker glyph 0xC1 at the node's position.
  void DebugRender() override;
  /// Starts one particle: nothing when the node may not spawn or without an
  /// emitter; the live count rises only once a record is obtained from the
  /// system's pool; the emitter places it, `SetupParticle` fills the rest.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// Fills a placed record (owner, colour, life, size, draw flag, texture
  /// rectangle and flips), drawing its random numbers in that order.
  virtual void SetupParticle(QySgStaticParticle* record);

  /// The definition as a static particle definition, or null (kept after
  /// the first look).
  QyDefStaticParticleNode* GetStaticDef();

  float m_fScaleMultiplier = 1.0f;

 protected:
  /// A record of this node's system's pool at `containerIndex`, counted in
  /// the live count; null (nothing counted) when the node may not spawn,
  /// without an emitter, system or pool, or when the pool refuses.
  QySgParticleBase* TakeRecord(QySgParticleEmitterNode* emitter, std::uint32_t containerIndex);

 private:
  QyDefStaticParticleNode* m_pStaticDef = nullptr;
  const QyNodeBase* m_pStaticDefOf = nullptr;
};

/// The alive step of a static particle record in system `system`: age,
/// end of life, colour fade, alpha and scale strategies, texture animation.
void QyUpdateStaticParticleAlive(QySgStaticParticle& record, const QySgParticleSystemNode& system);
/// The dying step: age, end of the dying phase, death strategies.
void QyUpdateStaticParticleDying(QySgStaticParticle& record, const QySgParticleSystemNode& system);
/// The texture rectangle of tile (column, row) of a D x D atlas.
void QyParticleTileRect(std::uint32_t dim, std::uint32_t column, std::uint32_t row, float* rect);
/// Applies a flip code to a texture rectangle: bit 0 swaps U0 and U1, bit 1
/// V0 and V1.
void QyApplyParticleFlips(std::uint32_t code, float* rect);
