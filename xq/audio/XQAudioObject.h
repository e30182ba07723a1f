#pragma once
// A sound object the audio manager keeps count of.

#include <cstdint>

/// A sound held by the audio manager's table of registered objects, which
/// knows it by its type key and id and asks it how much sample memory it
/// uses. Main thread only.
class XQAudioObject {
 public:
  XQAudioObject() = default;
  virtual ~XQAudioObject() = default;
  XQAudioObject(const XQAudioObject&) = delete;
  XQAudioObject& operator=(const XQAudioObject&) = delete;

  virtual std::uint32_t GetTypeKey() const = 0;
  virtual std::int32_t GetId() const = 0;
  /// Bytes of sample memory the object uses.
  virtual std::uint32_t GetSampleMemorySize() const = 0;
};
