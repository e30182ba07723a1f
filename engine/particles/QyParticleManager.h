#pragma once
// The particle manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// The priority the particle manager stores in its Init, after the managers
/// were sorted: it changes nothing in their order.
inline constexpr std::int32_t QY_PARTICLE_MANAGER_INIT_PRIORITY = -920;

/// Owns the particle systems, emitters, forces, collisions and particle nodes. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. The prototype its class registration
/// makes is no manager (it is taken off the manager list). Its Init names it "QyParticleManager", gives it
/// the class identity of `QyParticleManager` and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the particles. Main thread only.
class QyParticleManager : public QyManagerBase {
 public:
  QyParticleManager();
  ~QyParticleManager() override;

  /// The particle manager, or null.
  static QyParticleManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyParticleManager);

  /// Names the manager and lists its classes; 1.
  int Init() override;
  /// Called after a set's workspace is loaded: brings the manager's lists of
  /// global affectors in line with the loaded set, then `Reset` on every
  /// runtime node and definition; 1. No affector enters a global list yet,
  /// so for now only the nodes are reset.
  int ResetAll() override;

 private:
  static QyParticleManager* ms_pInstance;
};
