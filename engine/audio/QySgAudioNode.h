#pragma once
// The runtime audio node.

#include <cstdint>

#include "engine/core/QySgTransformNode.h"

/// State flag of an audio node whose sound is playing: such a node is busy
/// and is not restarted by a sound pool.
inline constexpr std::uint32_t QY_AUDIOSTATEFLAG_BUSY = 0x8;
/// State value of an audio node that keeps playing when it is disabled.
inline constexpr std::uint32_t QY_AUDIOSTATE_KEEP_ENABLED = 8;

/// The runtime audio node: a sound placed in the scene through its
/// transform matrices and started by `Trigger`. It carries a word of state
/// flags (`QY_AUDIOSTATEFLAG_BUSY` while its sound plays) and a state value.
/// The audio subsystem drives both; the scene side reads them to decide
/// whether a node can be reused. Main thread only.
class QySgAudioNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor, state flags and
  /// state value 0.
  QySgAudioNode();

  QY_DECLARE_CLASS(QySgAudioNode);

  std::uint32_t GetStateFlags() const { return m_uiStateFlags; }
  void SetStateFlags(std::uint32_t flags) { m_uiStateFlags = flags; }
  std::uint32_t GetState() const { return m_uiState; }
  void SetState(std::uint32_t state) { m_uiState = state; }

 private:
  std::uint32_t m_uiStateFlags = 0;
  std::uint32_t m_uiState = 0;
};
