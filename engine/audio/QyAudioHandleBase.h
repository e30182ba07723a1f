#pragma once
// The voices of audio nodes.

#include <cstdint>
#include <memory>

#include "engine/audio/QyAudioStream.h"
#include "engine/core/QyNodePtr.h"

class QySgAudioNode;

/// The playing sound of one runtime audio node. Every operation but the
/// destructor answers 0 here.
class QyAudioHandleBase {
 public:
  QyAudioHandleBase() = default;
  virtual ~QyAudioHandleBase() = default;
  QyAudioHandleBase(const QyAudioHandleBase&) = delete;
  QyAudioHandleBase& operator=(const QyAudioHandleBase&) = delete;

  virtual int Open() { return 0; }
  virtual int Update() { return 0; }
  virtual int Pause(int /*paused*/) { return 0; }
  virtual int Stop() { return 0; }
  virtual int Start() { return 0; }
  virtual float GetLevel() { return 0.0f; }
  virtual int StartPlayback() { return 0; }

  /// The owning node with a reference added.
  QyNodePtr GetNode() const;
  QySgAudioNode* GetNodePointer() const { return m_pNode; }
  void SetNode(QySgAudioNode* node) { m_pNode = node; }
  std::uint32_t GetBytesPlayed() const { return m_uiBytesPlayed; }
  void SetBytesPlayed(std::uint32_t bytes) { m_uiBytesPlayed = bytes; }
  std::uint32_t GetPlayCursor() const { return m_uiPlayCursor; }
  void SetPlayCursor(std::uint32_t cursor) { m_uiPlayCursor = cursor; }
  /// The stream, or null.
  virtual QyAudioStream* GetStream() const { return nullptr; }

 private:
  std::uint32_t m_uiBytesPlayed = 0;
  std::uint32_t m_uiPlayCursor = 0;
  QySgAudioNode* m_pNode = nullptr;
};

/// A voice of any channel count with volume, pan and pitch.
class QyAudioHandleStereo : public QyAudioHandleBase {
 public:
  int Open() override;
  int Update() override;
  int Pause(int paused) override;
  int Stop() override;
  int Start() override;
  int StartPlayback() override;
  QyAudioStream* GetStream() const override { return m_pStream.get(); }

 protected:
  // Creates and opens the stream for the node's file; false when none opens.
  bool OpenStream();
  void ApplyVolumePitch(bool withPan);

  std::unique_ptr<QyAudioStream> m_pStream;
};

/// A mono voice placed in 3D, with volume, pitch, position, velocity and
/// distance limits (no pan).
class QyAudioHandle3d : public QyAudioHandleStereo {
 public:
  int Open() override;
  int Update() override;
  int Start() override;
  const platform::Sound3dParameters& GetParameters() const { return m_Parameters; }

 private:
  void ApplyPlacement(bool deferred);

  platform::Sound3dParameters m_Parameters;
};

/// Sets a buffer's frequency to `pitch` Hz, truncated; a negative pitch
/// changes nothing.
void QyAudioSetFrequency(platform::SoundBuffer* buffer, float pitch);
