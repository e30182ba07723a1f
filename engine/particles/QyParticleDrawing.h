#pragma once
// What the particle classes share for drawing and placing: matrix rows, debug
// glyphs, the window and camera tests, the fallback material.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/common/QyVector3.h"

class QyNodeBase;

/// The name a debug label shows for a node: its own, or "NoName".
const char* QyParticleLabelName(const QyNodeBase* node);

/// Marker glyphs of the debug font: particle system, emitter, particle.
inline constexpr char QY_PARTICLE_SYSTEM_GLYPH = static_cast<char>(0xBF);
inline constexpr char QY_PARTICLE_EMITTER_GLYPH = static_cast<char>(0xC0);
inline constexpr char QY_PARTICLE_GLYPH = static_cast<char>(0xC1);
/// Marker glyphs of the forces and of the collisions and anti-collision
/// volumes.
inline constexpr char QY_PARTICLE_FORCE_GLYPH = static_cast<char>(0xC2);
inline constexpr char QY_PARTICLE_COLLISION_GLYPH = static_cast<char>(0xBE);
/// Colours of the node glyphs and of the particles' glyphs.
inline constexpr std::uint32_t QY_PARTICLE_GLYPH_COLOUR = 0x80808080u;
inline constexpr std::uint32_t QY_PARTICLE_RECORD_GLYPH_COLOUR = 0x40808080u;

/// The translation row of a matrix.
inline QyVector3 QyTranslationOf(const QyMatrix44& m) {
  return QyMatrixRow(m, 3);
}

/// Draws a one-character glyph at a world point (alignment 4) through the
/// debug text target; nothing without one.
void QyDrawParticleGlyph(char glyph, std::uint32_t colour, const QyVector3& point);

/// Whether the window being rendered is a render-to-texture pass window.
bool QyIsRenderToTextureWindow();

/// The camera particles face: the camera manager's active camera (its debug
/// camera when none is active); identity without one.
QyMatrix44 QyParticleCameraMatrix();

/// The view-projection matrix of the camera `QyParticleCameraMatrix`
/// takes; identity without one.
QyMatrix44 QyParticleCameraViewProjection();

/// The material manager's built-in "Qy_Material_Debug_3D", or null.
QyNodeBase* QyParticleFallbackMaterial();
