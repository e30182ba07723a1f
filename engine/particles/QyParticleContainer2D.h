#pragma once
// The pool of 2D particles.

#include "engine/particles/QyParticleContainerBase.h"

/// The container of 2D particles: one prototype instance, made by the engine's
/// bootstrap right after the registrations of that type's classes.
///
/// So far it is its place in the container registry; its pool comes with the
/// particles. Main thread only.
class QyParticleContainer2D : public QyParticleContainerBase {
 public:
  QyParticleContainer2D() = default;
};
