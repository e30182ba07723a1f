#pragma once
// Recording audio nodes for tests: they count triggers and updates and keep
// the world matrix they were placed at, then act as the real nodes do.

#include <cstdint>

#include "engine/audio/QySgAudioNode.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyDefNode.h"

/// An audio node that records its triggers and updates. A test marks it busy
/// with `SetStateFlags(QY_AUDIOSTATEFLAG_BUSY)`.
class RecordingAudioNode : public QySgAudioNode {
 public:
  int Trigger() override;
  void Update() override;

  int triggers = 0;
  int updates = 0;
  /// The world matrix of the update buffer when it was last triggered.
  QyMatrix44 placedAt;
};

/// A director that records its triggers; each trigger makes its first
/// sound (a `RecordingAudioNode`, enabled) its current sound node unless it
/// has one, as a director picks a sound to play.
class RecordingDirectorNode : public QySgDirectorNode {
 public:
  RecordingDirectorNode();
  ~RecordingDirectorNode() override;

  int Trigger() override;

  int triggers = 0;
  /// The sound a trigger chooses.
  RecordingAudioNode* sound = nullptr;
};

/// A definition whose instances are recording audio nodes or directors.
class RecordingAudioDef : public QyDefNode {
 public:
  enum class Kind { Audio, Director, Plain };
  explicit RecordingAudioDef(Kind kind) : m_kind(kind) {}

  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  int instancesMade = 0;

 private:
  Kind m_kind;
};
