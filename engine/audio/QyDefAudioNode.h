#pragma once
// The definition of a positional sound.

#include <atomic>
#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefTransformNode.h"

struct QyMatrix44;
class QyMessage;

/// Colours of the sounds' debug figures (ARGB): the spheres of the minimum
/// and maximum distance, and a runtime node's marker while the manager
/// services it playing, while it waits to start, and while it is silent.
inline constexpr std::uint32_t QY_AUDIO_DEBUG_MIN_SPHERE_COLOUR = 0xFF00FF00u;
inline constexpr std::uint32_t QY_AUDIO_DEBUG_MAX_SPHERE_COLOUR = 0xFFFF0000u;
inline constexpr std::uint32_t QY_AUDIO_DEBUG_ACTIVE_COLOUR = 0xFF00FF00u;
inline constexpr std::uint32_t QY_AUDIO_DEBUG_STARTING_COLOUR = 0xFFFFFF00u;
inline constexpr std::uint32_t QY_AUDIO_DEBUG_SILENT_COLOUR = 0xFFFF0000u;

/// Draws a sound's axes (size 0.2) and its two distance spheres through the
/// debug manager (nothing without one).
void QyAudioDebugFigures(const QyMatrix44& matrix, float minRadius, float maxRadius);

/// Definition flags ("m_uiFlags").
enum : std::uint32_t {
  QY_AUDIODEFFLAG_CHANNELS_MASK = 0x7,
  QY_AUDIODEFFLAG_LOADED = 1u << 3,
  QY_AUDIODEFFLAG_PLAY3D = 1u << 4,
  QY_AUDIODEFFLAG_ATTENUATE3D = 1u << 5,
  QY_AUDIODEFFLAG_PLAYLOOPED = 1u << 6,
  QY_AUDIODEFFLAG_STREAMING = 1u << 7,
  QY_AUDIODEFFLAG_TRIGGERWHENINRANGE = 1u << 8,
  QY_AUDIODEFFLAG_TRIGGERWHENINPARENTVOLUME = 1u << 9,
  QY_AUDIODEFFLAG_STOPIFNOTINPARENTVOLUME = 1u << 10,
  QY_AUDIODEFFLAG_STOPWHENOUTOFRANGE = 1u << 11,
  QY_AUDIODEFFLAG_USEINITIALDELAY = 1u << 12,
  QY_AUDIODEFFLAG_FLUSHQUEUE = 1u << 13,
};

/// The definition of a positional sound ("QAUD"): its file, how it plays,
/// when it may start and must stop, its base pitch, volume and pan with
/// random ranges, fades, delays and category. "Streaming", "Priority",
/// "PlayList" and "FlushQueue" are kept and have no effect. The flags and
/// "Size" are atomic (the worker reads the one and raises the other).
class QyDefAudioNode : public QyDefTransformNode {
 public:
  QyDefAudioNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAudioNode);

  /// A `QySgAudioNode` with the "Calculate Overrides" flags derived from
  /// the ranges and a fresh play state.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// Applies the attributes, then prepares the definition.
  void ApplyAttributes(QyAttributeList* list) override;
  /// Type 4, code 0x10 (bit 0 ignored), no handler: prepares the definition.
  void HandleMessage(const QyMessage& message) override;
  void DebugRender() override;

  /// Drops "Play3D" unless mono; prepares an unprepared named file.
  void CheckFormat();
  /// Sets the file name when it differs, prepares the definition and drops
  /// "Play3D" unless the file is mono.
  void SetAudioFilename(const char* name);
  const char* GetAudioFilename() const { return m_strFilename.GetText(); }

  std::uint32_t GetFlags() const { return m_uiFlags.load(); }
  void SetFlags(std::uint32_t flags) { m_uiFlags.store(flags); }
  bool HasFlag(std::uint32_t flag) const { return (m_uiFlags.load() & flag) != 0; }
  void SetFlag(std::uint32_t flag, bool on) {
    if (on) {
      m_uiFlags.fetch_or(flag);
    } else {
      m_uiFlags.fetch_and(~flag);
    }
  }
  std::uint32_t GetChannels() const { return GetFlags() & QY_AUDIODEFFLAG_CHANNELS_MASK; }
  void SetChannels(std::uint32_t channels) {
    SetFlags((GetFlags() & ~QY_AUDIODEFFLAG_CHANNELS_MASK) | (channels & QY_AUDIODEFFLAG_CHANNELS_MASK));
  }

  std::uint32_t GetSize() const { return m_uiSize.load(); }
  void SetSize(std::uint32_t size) { m_uiSize.store(size); }

  // The designer's values (main thread; the worker reads them under the
  // node's lock).
  float m_fDuration = 0.0f;
  float m_fPitch = 44100.0f;
  float m_fVolume = 1.0f;
  float m_fPan = 0.0f;
  float m_fMinRadius = 1.0f;
  float m_fMaxRadius = 10.0f;
  std::uint32_t m_uiCategory = 0;
  std::uint32_t m_uiPriority = 0;
  std::uint32_t m_uiPlayList = 0;
  float m_fMinPitch = 0.0f;
  float m_fMaxPitch = 0.0f;
  float m_fMinVolume = 0.0f;
  float m_fMaxVolume = 0.0f;
  float m_fLeftPan = 0.0f;
  float m_fRightPan = 0.0f;
  float m_fLeadInTime = 0.0f;
  float m_fLeadOutTime = 0.0f;
  float m_fMinInitialDelay = 0.0f;
  float m_fMaxInitialDelay = 0.0f;
  float m_fMinRepeatDelay = 0.0f;
  float m_fMaxRepeatDelay = 0.0f;
  float m_fRangeTolerance = 0.1f;

 private:
  // Prepares through the manager and drops "Play3D" unless mono; 1 when prepared.
  int PrepareSound();

  std::atomic<std::uint32_t> m_uiFlags{0};
  std::atomic<std::uint32_t> m_uiSize{0};
  QyString m_strFilename;
};
