#pragma once
// A gain over time.

#include <cstdint>
#include <memory>

class XQNamedDataStore;

/// An abstract gain-over-time curve: started, then advanced frame by frame.
/// Main thread only.
class XQAudioEnvelope {
 public:
  XQAudioEnvelope() = default;
  virtual ~XQAudioEnvelope() = default;
  XQAudioEnvelope(const XQAudioEnvelope&) = delete;
  XQAudioEnvelope& operator=(const XQAudioEnvelope&) = delete;

  /// A new envelope of the same class and values; the caller owns it.
  virtual std::unique_ptr<XQAudioEnvelope> Clone() const = 0;
  /// Restarts from time 0.
  virtual void Start(float dt) = 0;
  /// Moves `dt` seconds on; true once finished.
  virtual bool Advance(float dt) = 0;
  virtual bool IsFinished() const { return false; }
  /// The length in seconds, -1 when the envelope does not know it.
  virtual float GetDuration() const { return -1.0f; }
  virtual void SetDuration(float /*seconds*/) {}
  virtual std::int32_t GetUserValue() const { return 1; }
  /// The current gain.
  virtual float GetGain() const = 0;
  /// Seconds since the start, -1 when the envelope does not know it.
  virtual float GetTime() const { return -1.0f; }
  /// A short name of the envelope's kind.
  virtual const char* GetTypeName() const = 0;
  /// Writes the envelope's shape into `block` of `writer`; nothing here.
  virtual void WriteDefinition(const char* /*block*/, XQNamedDataStore* /*writer*/) const {}
};
