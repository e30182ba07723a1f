#pragma once
// The pool of 2D tracer particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySg2DTracerParticle.h"

/// The container of 2D tracer particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update records a history point
/// every 0.001 s (`HistStepLength` is not read) before the basic steps; its
/// drawing writes the tracer ribbon in the particles' x-y plane, with a
/// fixed texture mapping, on the GUI and 2D layer 9. Main thread only.
class QyParticleContainer2DTracer final
    : public QyParticleContainerOf<QyParticleContainer2DTracer, QySg2DTracerParticle> {
 public:
  /// Seconds between two history points.
  static constexpr float HISTORY_STEP = 0.001f;

  /// The prototype: registered, and its index kept as the 2D tracer pool
  /// index.
  QyParticleContainer2DTracer();
  QyParticleContainer2DTracer(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainer2DTracer() override;

  /// The registry index of the 2D tracer pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t Get2DTracerIndex() { return ms_ui2DTracerIndex; }

  void UpdateAll(QySgParticleSystemNode* system) override;
  /// One ribbon per live, drawn particle not about to be removed, in pool
  /// order, on layer 9; no camera is consulted.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_ui2DTracerIndex;
};
