#pragma once
// The record of a 2D tracer particle.

#include "engine/particles/QySgTracerParticle.h"

/// A tracer particle of a system drawn in the 2D layer: the tracer record
/// as it is.
struct QySg2DTracerParticle : QySgTracerParticle {};
