#pragma once
// A framework stream over the engine's audio nodes.

#include <array>
#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "xq/audio/XQAudioStream.h"

class QyDefAudioNode;
class QySgAudioNode;

/// A stream of one to four layers, each an engine audio definition (its
/// file "path.wav", or "path_1.wav" to "path_4.wav" for two layers or more)
/// with one runtime instance. Layer operations run on every layer in order
/// and stop at the first that fails. Main thread only.
class XQAudioStreamQy : public XQAudioStream {
 public:
  /// Internal states.
  enum State : std::int32_t {
    STATE_NOT_OPENED = 0,
    STATE_STOPPED = 1,
    STATE_STARTING = 2,
    STATE_PLAYING = 3,
    STATE_PAUSED = 4
  };

  XQAudioStreamQy() = default;
  /// Detaches every layer's instance (which stops it) and definition.
  ~XQAudioStreamQy() override;

  /// Makes the layers of `path` in engine audio category `category` (none
  /// below 0). More than 4 layers is the fatal "MLC \"%s\" is said to have %d
  /// layers, but the maximum allowed is %d." (and makes none); 0 counts as 1.
  /// The three integers are not used.
  void Open(const char* path, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t layers,
            std::int32_t category);

  void Close() override {}
  /// Resumes a paused stream, else gives every layer a voice and plays it;
  /// false (and stopped) when a layer fails.
  bool Play() override;
  /// Starting becomes playing once every layer plays; playing or paused
  /// becomes stopped once none does.
  void Update(float dt) override;
  bool Stop() override;
  bool Pause() override;
  void SetPosition(std::int32_t /*position*/) override {}
  /// A counter that moves on at each call while playing.
  std::int32_t GetPosition() override;
  /// Asserts "mode==PLAY_MODE_LOOPING||mode==PLAY_MODE_ONE_SHOT"; sets or
  /// clears every layer's "PlayLooped".
  void SetPlayMode(std::int32_t mode) override;
  void SetGain(float gain, std::int32_t layer) override;
  float GetParameterA() override { return 1.0f; }
  void SetParameterA(float /*value*/) override {}
  void SetParameterB(float /*value*/) override {}
  float GetParameterB() override { return 0.0f; }
  std::int32_t GetStatus() override;
  bool IsActive() override { return m_state == STATE_PLAYING; }
  bool IsPlaying() override { return m_state == STATE_PLAYING; }
  std::int32_t DrawDebug(XQRendererQy* /*renderer*/, std::int32_t /*x*/, std::int32_t y) override {
    return y;
  }

  std::int32_t GetState() const { return m_state; }
  std::int32_t GetLayerCount() const { return m_layers; }
  /// The definition and the instance of a layer (null outside the layers).
  QyDefAudioNode* GetLayerDefinition(std::int32_t layer) const;
  QySgAudioNode* GetLayerInstance(std::int32_t layer) const;

 private:
  struct Layer {
    QyNodePtr definition;
    QyNodePtr instance;
  };

  std::int32_t m_state = STATE_NOT_OPENED;
  std::int32_t m_layers = 0;
  std::array<Layer, MAX_SUBSTREAMS> m_layerSlots;
  std::int32_t m_position = 0;
};
