#pragma once
// The definition of a particle type (the base of the particle types).

#include <cstdint>

#include "engine/draw/QyDefRenderNode.h"

/// What every particle type's definition has: life and dying times, the
/// texture rectangle new particles take, the spawn limit, the strategies of
/// alpha and scale over life and death, the lock axis of the quads and the
/// draw flag new particles start with.
///
/// Stored form after the render definition (little-endian, 428 bytes in all),
/// in the attributes' order: 368 `MinLife`, 372 `MaxLife`, 376 `MinDeath`,
/// 380 `MaxDeath`, 384 the texture rectangle (four f32), 400
/// `MaxInstancesDefault`, 404 `AlphaStrategy`, 408 `ScaleStrategy`, 412
/// `DeathAlphaStrategy`, 416 `DeathScaleStrategy`, 420 `RenderLockAxis`, 424
/// `SpawnDrawState`. Main thread only.
class QyDefParticleNodeBase : public QyDefRenderNode {
 public:
  enum StoredParticleOffset : std::uint32_t {
    STORED_MIN_LIFE = 368,
    STORED_MAX_LIFE = 372,
    STORED_MIN_DEATH = 376,
    STORED_MAX_DEATH = 380,
    STORED_TEX_RECT = 384,
    STORED_MAX_INSTANCES = 400,
    STORED_ALPHA_STRATEGY = 404,
    STORED_SCALE_STRATEGY = 408,
    STORED_DEATH_ALPHA_STRATEGY = 412,
    STORED_DEATH_SCALE_STRATEGY = 416,
    STORED_LOCK_AXIS = 420,
    STORED_SPAWN_DRAW_STATE = 424,
    STORED_PARTICLE_DEF_SIZE = 428,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleNodeBase();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleNodeBase);

  /// The transform part, then the fields above. Refused (false) when the
  /// block is shorter than 428 bytes or the parent part is refused.
  bool LoadStoredFields() override;

  float m_fMinLife = 1.0f;
  float m_fMaxLife = 1.0f;
  float m_fMinDeath = 0.0f;
  float m_fMaxDeath = 0.0f;
  /// U0, V0, U1, V1 that new particles take (no attribute).
  float m_afTexRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  /// Most live particles of one runtime node; -1 no limit.
  std::int32_t m_iMaxInstancesDefault = -1;
  std::uint32_t m_uiAlphaStrategy = 0;
  std::uint32_t m_uiScaleStrategy = 0;
  std::uint32_t m_uiDeathAlphaStrategy = 0;
  std::uint32_t m_uiDeathScaleStrategy = 0;
  /// 0 face the camera ... 6 motion-blur approximation.
  std::uint32_t m_uiRenderLockAxis = 0;
  std::uint32_t m_uiSpawnDrawState = 1;

 protected:
  /// The instancing every particle type shares: `instance` set up under
  /// `parent`, then entered (once, counted) in the particle-type list of its
  /// nearest enclosing emitter, if any.
  void InitParticleTypeInstance(QySgNode* instance, std::uint32_t uid, const char* name, QySgNode* parent);
};
