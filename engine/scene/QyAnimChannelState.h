#pragma once
// The per-channel records of skeletal animation: state, override and info.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyQuaternion.h"

/// Flag word bit of a channel state written during the current frame.
inline constexpr std::uint32_t QY_ANIMSTATE_WRITTEN = 0x100000;

/// One channel's animation state: 20 32-bit words, the unit in which samples
/// are evaluated, blended and stored per channel.
///
/// | word | content |
/// |---|---|
/// | 0-3 | rotation quaternion x, y, z, w |
/// | 4-6 | scale x, y, z |
/// | 7 | flags: bit c when component c was evaluated; bit 20 written this frame |
/// | 8-10 | translation x, y, z |
/// | 11 | morph weight (deformer channels) |
/// | 12-19 | further components (a camera's or a light's animated values) |
///
/// A pointer-free record of 80 bytes: saved games copy it as it is.
struct QyAnimChannelState {
  /// The number of 32-bit words.
  static constexpr std::uint32_t kWordCount = 20;

  QyQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 0.0f};
  float m_afScale[3] = {};
  std::uint32_t m_uiFlags = 0;
  float m_afTranslation[3] = {};
  float m_fMorphWeight = 0.0f;
  float m_afComponents[8] = {};

  /// Word `index` (0-19) as its raw 32 bits; 0 outside. Inline: the
  /// animation streams read and write components per track and frame.
  std::uint32_t GetWord(std::uint32_t index) const {
    std::uint32_t bits = 0;
    if (index < kWordCount) std::memcpy(&bits, reinterpret_cast<const unsigned char*>(this) + 4 * index, 4);
    return bits;
  }
  /// Writes word `index` (0-19) as raw bits; nothing outside.
  void SetWord(std::uint32_t index, std::uint32_t bits) {
    if (index < kWordCount) std::memcpy(reinterpret_cast<unsigned char*>(this) + 4 * index, &bits, 4);
  }
  /// Component `index` (0-19) as a float; 0 outside.
  float GetComponent(std::uint32_t index) const {
    float value = 0.0f;
    if (index < kWordCount) std::memcpy(&value, reinterpret_cast<const unsigned char*>(this) + 4 * index, 4);
    return value;
  }
  void SetComponent(std::uint32_t index, float value) {
    if (index < kWordCount) std::memcpy(reinterpret_cast<unsigned char*>(this) + 4 * index, &value, 4);
  }

  /// Scale(words 4-6) x Rotation(quaternion, `QyMatrix44::FromQuaternion`) x
  /// Translation(words 8-10), row vectors.
  QyMatrix44 ToMatrix() const;
  /// The state of a matrix: translation = row 3; scale = the lengths of rows
  /// 0-2 before orthonormalising; rotation = the quaternion whose
  /// `QyMatrix44::FromQuaternion` is the orthonormalised 3x3 part. Flags and
  /// further components are 0.
  static QyAnimChannelState FromMatrix(const QyMatrix44& matrix);
};

/// A pose override of one transform channel: the state to move towards and
/// three weights (rotation, translation, scale). All three 0: no override.
/// A pointer-free record of 92 bytes.
struct QyAnimChannelOverride {
  QyAnimChannelState m_State;
  float m_fRotationWeight = 0.0f;
  float m_fTranslationWeight = 0.0f;
  float m_fScaleWeight = 0.0f;

  bool IsActive() const {
    return m_fRotationWeight != 0.0f || m_fTranslationWeight != 0.0f || m_fScaleWeight != 0.0f;
  }
};

/// Channel info flags.
enum : std::uint32_t {
  /// Drawn in a second colour by the animator's debug drawing.
  QY_ANIMCHANNEL_MARKER = 0x10000,
  /// The channel is a deformer (morph weight) channel.
  QY_ANIMCHANNEL_DEFORMER = 0x40000,
  /// The node following the channel is turned half a turn about its y axis.
  QY_ANIMCHANNEL_HALF_TURN = 0x2000000,
};

/// One channel of a skeleton (8 bytes, as stored): flags and the parent
/// channel (-1 for none).
struct QyAnimChannelInfo {
  std::uint32_t m_uiFlags = 0;
  std::int32_t m_iParent = -1;
};

static_assert(sizeof(QyAnimChannelState) == 80 && std::is_trivially_copyable_v<QyAnimChannelState>);
static_assert(sizeof(QyAnimChannelOverride) == 92 && std::is_trivially_copyable_v<QyAnimChannelOverride>);
static_assert(sizeof(QyAnimChannelInfo) == 8);
static_assert(sizeof(QyMatrix44) == 64 && std::is_trivially_copyable_v<QyMatrix44>);
