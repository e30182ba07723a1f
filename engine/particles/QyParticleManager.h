#pragma once
// The particle manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyRefArray.h"

/// The priority the particle manager stores in its Init, after the managers
/// were sorted: it changes nothing in their order.
inline constexpr std::int32_t QY_PARTICLE_MANAGER_INIT_PRIORITY = -920;

/// The icon texts of the manager and of the particle system classes.
inline constexpr const char* QY_PARTICLE_SYSTEM_ICON = "Icons/QyParticleSystemNode.bmp";

/// Owns the particle systems, emitters, particle types and affectors: every
/// class of the subsystem names it as its manager. Beyond what every manager
/// does it holds the two settings that systems and emitters read every frame
/// (`m_uiDisableParticles`, `GlobalSpawnRateMultiplier`) and the four lists
/// of global affectors: the forces, collisions, anti-collision volumes and
/// attribute volumes that stand outside every particle system. Nothing
/// applies the global attribute volumes to particles; the list is kept for
/// the volumes' own users.
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. Main thread only.
class QyParticleManager : public QyManagerBase {
 public:
  QyParticleManager();
  ~QyParticleManager() override;

  /// The particle manager, or null.
  static QyParticleManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyParticleManager);

  /// "GlobalSpawnRateMultiplier", "m_uiDisableParticles", the icon texts and
  /// the editor menu "ParticleEngine Menu".
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// A new manager object.
  QyNodeBase* CreateNew() override { return new QyParticleManager; }
  /// Names the manager and lists the subsystem's 72 class descriptors; 1.
  int Init() override;
  /// Empties the four global lists, then refills them from the runtime
  /// list: each force, collision, anti-collision volume or attribute volume
  /// (tested in that order, the first matching kind counting) without an
  /// owning particle system is appended to its global list. Then every node
  /// of the manager is reset; returns that result.
  int ResetAll() override;
  /// The manager's pre-shutdown, then the four lists emptied.
  void PreShutdown() override;
  /// Releases every node still listed, empties and frees the four lists,
  /// then the manager's shutdown.
  void Shutdown() override;
  /// Particle systems advance through the scene graph: nothing here.
  void Update() override {}
  /// While debug drawing is on: each runtime node whose name another
  /// runtime node shares is listed at (32, y), y rising by 16 per line, once
  /// for each other node of that name; then the nodes' own debug drawing.
  void DebugRenderNodes() override;

  QyRefArray& GetGlobalCollisions() { return m_GlobalCollisions; }
  QyRefArray& GetGlobalForces() { return m_GlobalForces; }
  QyRefArray& GetGlobalAttributeVolumes() { return m_GlobalAttributeVolumes; }
  QyRefArray& GetGlobalAntiCollisions() { return m_GlobalAntiCollisions; }

  /// Factor on the number of particles every emitter spawns.
  float GlobalSpawnRateMultiplier = 1.0f;
  /// Non-zero: particle systems neither advance nor draw their particles,
  /// and the generic and ring emitters spawn nothing.
  std::uint32_t m_uiDisableParticles = 0;

 private:
  void EmptyGlobalLists();

  static QyParticleManager* ms_pInstance;

  QyRefArray m_GlobalCollisions;
  QyRefArray m_GlobalForces;
  QyRefArray m_GlobalAttributeVolumes;
  QyRefArray m_GlobalAntiCollisions;
};
