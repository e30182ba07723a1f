#pragma once
// The definition of an audio director.

#include <cstdint>

#include "engine/core/QyDefTransformNode.h"

/// Schedule methods (bits 0-2 of the flags).
enum : std::uint32_t {
  QY_DN_ACTIVATE_ALL = 0,
  QY_DN_ACTIVATE_PINGPONG = 1,
  QY_DN_ACTIVATE_CYCLIC = 2,
  QY_DN_ACTIVATE_RANDOM = 3,
};

/// Director definition flags.
enum : std::uint32_t {
  QY_DIRDEFFLAG_SCHEDULE_MASK = 0x7,
  QY_DIRDEFFLAG_TRIGGERWHENINRANGE = 1u << 3,
  QY_DIRDEFFLAG_TRIGGERWHENINPARENTVOLUME = 1u << 4,
  QY_DIRDEFFLAG_STOPIFNOTINPARENTVOLUME = 1u << 5,
  QY_DIRDEFFLAG_STOPWHENOUTOFRANGE = 1u << 6,
  QY_DIRDEFFLAG_USEINITIALDELAY = 1u << 7,
};

/// The definition of an audio director ("QDID"): how it schedules the audio
/// nodes under it, when it is in range, and its delays. Main thread only.
class QyDefDirectorNode : public QyDefTransformNode {
 public:
  QyDefDirectorNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefDirectorNode);

  /// A `QySgDirectorNode` with its defaults.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  std::uint32_t GetScheduleMethod() const { return m_uiFlags & QY_DIRDEFFLAG_SCHEDULE_MASK; }
  void SetScheduleMethod(std::uint32_t method) {
    m_uiFlags = (m_uiFlags & ~QY_DIRDEFFLAG_SCHEDULE_MASK) | (method & QY_DIRDEFFLAG_SCHEDULE_MASK);
  }
  bool HasFlag(std::uint32_t flag) const { return (m_uiFlags & flag) != 0; }

  std::uint32_t m_uiFlags = 3;
  float m_fMinInitialDelay = 0.0f;
  float m_fMaxInitialDelay = 0.0f;
  float m_fMinRepeatDelay = 0.0f;
  float m_fMaxRepeatDelay = 0.0f;
  float m_fActiveRadius = 5.0f;
};
