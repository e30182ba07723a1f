#pragma once
// The leading fields of every particle record.

#include <cstdint>

#include "engine/common/QyVector3.h"

class QySgParticleNodeBase;

/// Particle states (bits 0-7 of the state word).
enum QyParticleState : std::uint32_t {
  QY_PARTICLE_UNUSED = 0,
  QY_PARTICLE_ALIVE = 1,
  QY_PARTICLE_DYING = 2,
  QY_PARTICLE_REMOVE = 3,
};

/// The fields every particle record starts with. The state word holds the
/// state (bits 0-7), the record's position in its pool's index table (bits
/// 8-23), the draw flag (bit 24) and the flips of the texture rectangle in U
/// (bit 25) and V (bit 26).
struct QySgParticleBase {
  static constexpr std::uint32_t STATE_MASK = 0xFFu;
  static constexpr std::uint32_t INDEX_SHIFT = 8;
  static constexpr std::uint32_t INDEX_MASK = 0xFFFFu << INDEX_SHIFT;
  static constexpr std::uint32_t DRAW_FLAG = 1u << 24;
  static constexpr std::uint32_t FLIP_SHIFT = 25;
  static constexpr std::uint32_t FLIP_MASK = 3u << FLIP_SHIFT;

  std::uint32_t GetState() const { return m_uiStateWord & STATE_MASK; }
  void SetState(std::uint32_t state) { m_uiStateWord = (m_uiStateWord & ~STATE_MASK) | (state & STATE_MASK); }
  std::uint32_t GetIndex() const { return (m_uiStateWord & INDEX_MASK) >> INDEX_SHIFT; }
  void SetIndex(std::uint32_t index) {
    m_uiStateWord = (m_uiStateWord & ~INDEX_MASK) | ((index << INDEX_SHIFT) & INDEX_MASK);
  }
  bool GetDrawFlag() const { return (m_uiStateWord & DRAW_FLAG) != 0; }
  void SetDrawFlag(bool on) {
    m_uiStateWord = on ? (m_uiStateWord | DRAW_FLAG) : (m_uiStateWord & ~DRAW_FLAG);
  }
  /// The flip code: bit 0 flip U, bit 1 flip V.
  std::uint32_t GetFlips() const { return (m_uiStateWord & FLIP_MASK) >> FLIP_SHIFT; }
  void SetFlips(std::uint32_t code) {
    m_uiStateWord = (m_uiStateWord & ~FLIP_MASK) | ((code << FLIP_SHIFT) & FLIP_MASK);
  }

  std::uint32_t m_uiStateWord = DRAW_FLAG;
  /// The runtime type node that started the particle (not counted).
  QySgParticleNodeBase* m_pOwner = nullptr;
  float m_fAge = 0.0f;
  /// Seconds of life; -1 never dies of age.
  float m_fLife = -1.0f;
  float m_fDeathDuration = 0.0f;
  /// World-space position.
  QyVector3 m_vPosition;
};
