#pragma once
// The definition of a particle emitter.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyDefTransformNode.h"

/// The definition of the generic emitter: when particles are born (a rate,
/// or bursts), how many, to which particle types, from which box and in which
/// directions with which speeds.
///
/// Stored form after the transform definition (little-endian), in the
/// attributes' order: 268 `ConstantSpawn`, 272 `SpawnRatePps`, 276
/// `SpawnStrategy`, 280 `NumSpawnings`, 284 `InitialSpawnDelay`, 288
/// `InitialSpawnDelayRandom`, 292 `SpawnDelay`, 296 `SpawnDelayRandom`, 300
/// `EmitterSpace`, 304 `InterFrameEmissionOffset`, 308
/// `DirectionalEmissionOffset`, 312 `PosMin` (3 f32), 324 `PosMax`, 336
/// `VelMin`, 340 `VelMax`, 344 `DirMin` (3 f32), 356 `DirMax`; 368 to 492
/// held the editor menu's storage and is not read. 492 bytes in all. Main
/// thread only.
class QyDefParticleEmitterNode : public QyDefTransformNode {
 public:
  enum StoredEmitterOffset : std::uint32_t {
    STORED_CONSTANT_SPAWN = 268,
    STORED_SPAWN_RATE = 272,
    STORED_SPAWN_STRATEGY = 276,
    STORED_NUM_SPAWNINGS = 280,
    STORED_INITIAL_DELAY = 284,
    STORED_INITIAL_DELAY_RANDOM = 288,
    STORED_SPAWN_DELAY = 292,
    STORED_SPAWN_DELAY_RANDOM = 296,
    STORED_EMITTER_SPACE = 300,
    STORED_INTER_FRAME_OFFSET = 304,
    STORED_DIRECTIONAL_OFFSET = 308,
    STORED_POS_MIN = 312,
    STORED_POS_MAX = 324,
    STORED_VEL_MIN = 336,
    STORED_VEL_MAX = 340,
    STORED_DIR_MIN = 344,
    STORED_DIR_MAX = 356,
    STORED_EMITTER_SIZE = 492,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterNode();

  /// The attributes, the icon texts and the menu of particle type definitions.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleEmitterNode);

  /// A generic emitter joined to its nearest enclosing particle system.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then the fields above; refused (false) for a block
  /// shorter than 492 bytes.
  bool LoadStoredFields() override;

  std::uint32_t m_uiConstantSpawn = 1;
  float m_fSpawnRatePps = 1.0f;
  /// 0 "Sequential", 1 "Ping-Pong", 2 "Random", 3 "All".
  std::uint32_t m_uiSpawnStrategy = 0;
  /// Most bursts (cycles) before the emitter stops, compared unsigned.
  std::uint32_t m_uiNumSpawnings = 0xFFFFFFFFu;
  float m_fInitialSpawnDelay = 0.0f;
  float m_fInitialSpawnDelayRandom = 0.0f;
  float m_fSpawnDelay = 1.0f;
  float m_fSpawnDelayRandom = 0.0f;
  std::uint32_t m_uiEmitterSpace = 1;
  float m_fInterFrameEmissionOffset = 0.0f;
  float m_fDirectionalEmissionOffset = 0.0f;
  QyVector3 m_vPosMin;
  QyVector3 m_vPosMax;
  float m_fVelMin = 0.0f;
  float m_fVelMax = 0.0f;
  QyVector3 m_vDirMin;
  QyVector3 m_vDirMax;

 protected:
  /// Instancing shared by the three emitter classes: `instance` set up
  /// under `parent` and joined to its nearest particle system; false when
  /// there is none.
  bool InitEmitterInstance(QySgNode* instance, std::uint32_t uid, const char* name, QySgNode* parent);
  /// Reads the emitter part of the stored block (the caller checked its size).
  bool LoadEmitterFields();
};
