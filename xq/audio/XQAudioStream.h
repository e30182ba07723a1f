#pragma once
// One streamed piece of audio of one to four layers.

#include <cstdint>
#include <string>

class XQRendererQy;

/// What a stream is doing (`PrintStatus` prints the names).
enum XQAudioStreamStatus : std::int32_t {
  NASTREAMSTATUS = 0,
  STREAMSTATUS_OPENING = 1,
  STREAMSTATUS_STOPPED = 2,
  STREAMSTATUS_PAUSING = 3,
  STREAMSTATUS_PAUSED = 4,
  STREAMSTATUS_PLAYING = 5,
  STREAMSTATUS_STARVED = 6,
  STREAMSTATUS_STOPPING = 7,
  STREAMSTATUS_NOMEDIA = 8,
};

/// Whether a stream plays once or loops.
enum XQAudioPlayMode : std::int32_t { PLAY_MODE_LOOPING = 0, PLAY_MODE_ONE_SHOT = 1 };

/// The framework's interface to one streamed piece of audio of one to four
/// layers (sub-streams) that play in step. Main thread only.
class XQAudioStream {
 public:
  static constexpr std::int32_t MAX_SUBSTREAMS = 4;

  XQAudioStream() = default;
  virtual ~XQAudioStream() = default;
  XQAudioStream(const XQAudioStream&) = delete;
  XQAudioStream& operator=(const XQAudioStream&) = delete;

  virtual void Close() = 0;
  virtual bool Play() = 0;
  virtual void Update(float dt) = 0;
  virtual bool Stop() = 0;
  virtual bool Pause() = 0;
  virtual void SetPosition(std::int32_t position) = 0;
  virtual std::int32_t GetPosition() = 0;
  virtual void SetPlayMode(std::int32_t mode) = 0;
  /// Asserts "nSubstreams <= MAX_SUBSTREAMS" and "nSubstreams > 0"; a refused
  /// count is not stored.
  virtual void SetSubstreamCount(std::int32_t nSubstreams);
  /// The gain of layer `layer`, or of every layer for a layer below 0.
  virtual void SetGain(float gain, std::int32_t layer) = 0;
  virtual float GetParameterA() = 0;
  virtual void SetParameterA(float value) = 0;
  virtual void SetParameterB(float value) = 0;
  virtual float GetParameterB() = 0;
  virtual std::int32_t GetStatus() = 0;
  /// Prints the name of `GetStatus` at (x, y); another value asserts "0".
  virtual void PrintStatus(std::int32_t x, std::int32_t y);
  virtual bool IsActive() = 0;
  virtual bool IsPlaying() = 0;
  /// Both names absent, or equal with case.
  virtual bool IsNamed(const char* name);
  virtual std::int32_t DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) = 0;

  /// The name of a status value, or null for another value.
  static const char* GetStatusName(std::int32_t status);
  std::int32_t GetSubstreamCount() const { return m_nSubstreams; }
  float GetOpeningGain() const { return m_openingGain; }

 protected:
  void SetOpeningGain(float gain) { m_openingGain = gain; }

 private:
  std::string m_name;
  bool m_hasName = false;
  float m_openingGain = 0.0f;
  std::int32_t m_nSubstreams = 0;
};
