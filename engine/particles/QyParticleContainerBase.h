#pragma once
// The pool of particle records of one particle type, and the registry of
// those pools.

#include <cstdint>

#include "engine/common/QyArray.h"

/// The pool interface of one particle type. Every concrete container class
/// has one prototype instance, made by the engine's bootstrap right after
/// the registrations of its type's definition and runtime classes; the
/// constructor enters it in the container registry and keeps the index it
/// got as the container index of its type. A particle system holds one pool
/// per registered container, in registry order.
///
/// So far a container is its place in the registry; the pools come with the
/// particles. Main thread only.
class QyParticleContainerBase {
 public:
  /// Enters the container at the end of the registry (created on first use,
  /// growth step 16) and keeps its index.
  QyParticleContainerBase();
  /// Takes the container out of the registry when it is the registry's last
  /// entry (prototypes go in the reverse of their construction).
  virtual ~QyParticleContainerBase();
  QyParticleContainerBase(const QyParticleContainerBase&) = delete;
  QyParticleContainerBase& operator=(const QyParticleContainerBase&) = delete;

  /// The container's index in the registry.
  std::uint32_t GetContainerIndex() const { return m_uiContainerIndex; }

  /// The registry, or null before the first container was made.
  static QyArray<QyParticleContainerBase*>* GetRegistry() { return ms_pRegistry; }
  /// Frees the registry; the next container made starts a new one at index 0.
  static void DestroyRegistry();

 private:
  static QyArray<QyParticleContainerBase*>* ms_pRegistry;
  std::uint32_t m_uiContainerIndex = 0;
};
