#pragma once
// The pool of tracer particles.

#include "engine/particles/QyParticleContainerBase.h"

/// The container of tracer particles: one prototype instance, made by the engine's
/// bootstrap right after the registrations of that type's classes.
///
/// So far it is its place in the container registry; its pool comes with the
/// particles. Main thread only.
class QyParticleContainerTracer : public QyParticleContainerBase {
 public:
  QyParticleContainerTracer() = default;
};
