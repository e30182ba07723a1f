#pragma once
// The framework's audio manager over the engine.

#include <cstddef>
#include <memory>

#include "xq/audio/XQAudioManager.h"
#include "xq/maths/XQVector3.h"

/// The audio manager the platform creates; deleted by the platform. It makes
/// engine-backed streams and no effects or sounds; the engine's own listener
/// follows the camera, so the listener object here is kept only when one is
/// attached.
class XQAudioManagerQy : public XQAudioManager {
 public:
  /// The longest stream path, in bytes with its terminator.
  static constexpr std::size_t kMaxStreamPath = 1024;

  XQAudioManagerQy();
  ~XQAudioManagerQy() override;

  void EndUpdate() override {}
  /// With a listener object these copy into it; without one they do nothing
  /// and the position reads as zero.
  void SetListenerPosition(const XQVector3& position) override;
  void GetListenerPosition(XQVector3& position) override;
  void SetListenerUp(const XQVector3& up) override;
  void SetListenerForward(const XQVector3& forward) override;
  /// Nothing.
  void SetListenerMatrix(const XQMatrix4& /*matrix*/) override {}
  /// Position from the translation, up from the second row, forward from
  /// the third.
  void SetListenerTransform(const XQMatrix4& transform) override;
  /// The identity without a listener object; else up, forward, their cross
  /// product as the first row and the position.
  void GetListenerTransform(XQMatrix4& transform) override;
  bool IsOperational() override { return true; }

  /// An `XQAudioStreamQy` of the stream directory followed by `fileName`
  /// (cut at 1 KiB), opened and set to `gain` on every layer; never none.
  std::unique_ptr<XQAudioStream> CreateStream(const char* fileName, std::int32_t a, std::int32_t b,
                                              std::int32_t c, float gain, float unused, std::int32_t layers,
                                              std::int32_t category) override;
  /// None: sounds and effects are not made over the engine.
  std::unique_ptr<XQAudioObject> CreateSound(const char* name, std::int32_t mode) override;
  std::unique_ptr<XQAudioEffect> CreateEffect(const char* name, std::int32_t mode) override;
  void ApplyEnvironment(const XQAudioEnvironment& /*environment*/) override {}
  /// Does nothing: the speaker layout is the engine's business.
  void SetSpeakerConfiguration(std::int32_t configuration) override;

  /// Gives the manager a listener object at the origin (nothing in the game
  /// does; the engine's listener follows the camera).
  void AttachListener();
  bool HasListener() const { return m_listener != nullptr; }

 private:
  struct Listener {
    XQVector3 position{0.0f, 0.0f, 0.0f};
    XQVector3 forward{0.0f, 0.0f, 1.0f};
    XQVector3 up{0.0f, 1.0f, 0.0f};
  };
  std::unique_ptr<Listener> m_listener;
};
