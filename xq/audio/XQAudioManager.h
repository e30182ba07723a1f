#pragma once
// The framework's interface to the sound hardware layer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class XQAudioEffect;
class XQAudioObject;
class XQAudioStream;
class XQMatrix4;
class XQVector3;

/// The twelve environment (reverb) parameters; those of indexes 0, 1, 5 and
/// 7 are integers (kept truncated), the others floats.
struct XQAudioEnvironment {
  static constexpr std::int32_t kCount = 12;
  static bool IsInteger(std::int32_t index) { return index == 0 || index == 1 || index == 5 || index == 7; }
  std::array<float, kCount> values{};
};

/// The audio manager interface: streams, effects, the listener, a table of
/// registered sound objects for the memory figures and the environment
/// parameters. The platform creates its one implementation
/// (`XQAudioManagerQy`) during start-up. Main thread only.
class XQAudioManager {
 public:
  /// The audio latency after construction, in seconds.
  static constexpr float kDefaultLatency = 0.03f;
  /// The longest folder text, in bytes with its terminator.
  static constexpr std::size_t kMaxDirectory = 64;

  XQAudioManager() = default;
  virtual ~XQAudioManager() = default;
  XQAudioManager(const XQAudioManager&) = delete;
  XQAudioManager& operator=(const XQAudioManager&) = delete;

  /// Applies the environment once after it changed.
  virtual void Update(float dt);
  virtual void EndUpdate() = 0;
  /// Nothing.
  virtual void Poll() {}
  virtual void SetListenerPosition(const XQVector3& position) = 0;
  virtual void GetListenerPosition(XQVector3& position) = 0;
  virtual void SetListenerUp(const XQVector3& up) = 0;
  virtual void SetListenerForward(const XQVector3& forward) = 0;
  virtual void SetListenerMatrix(const XQMatrix4& matrix) = 0;
  virtual void SetListenerTransform(const XQMatrix4& transform) = 0;
  virtual void GetListenerTransform(XQMatrix4& transform) = 0;
  /// False here.
  virtual bool IsOperational() { return false; }

  /// A new stream of `fileName` with `layers` layers in engine audio
  /// category `category`, every layer at `gain`; none when it cannot be
  /// made. The integers a, b, c and the float after the gain are the
  /// callers' open arguments, which no stream uses.
  virtual std::unique_ptr<XQAudioStream> CreateStream(const char* fileName, std::int32_t a, std::int32_t b,
                                                      std::int32_t c, float gain, float unused,
                                                      std::int32_t layers, std::int32_t category) = 0;
  /// A new sound object, or none.
  virtual std::unique_ptr<XQAudioObject> CreateSound(const char* name, std::int32_t mode) = 0;
  /// A new instance of the effect `name` from the effect folder, or none.
  virtual std::unique_ptr<XQAudioEffect> CreateEffect(const char* name, std::int32_t mode) = 0;

  /// Keeps the object (not owned) in the first empty slot, else at the end;
  /// nothing when one of its key and id is registered already.
  virtual void RegisterObject(XQAudioObject* object);
  /// Empties the first slot of an object of the key and id.
  virtual void UnregisterObject(XQAudioObject* object);
  virtual bool IsObjectRegistered(std::uint32_t typeKey, std::int32_t id);
  virtual XQAudioObject* FindObject(std::uint32_t typeKey, std::int32_t id);
  /// The sample memory the registered objects use, in bytes.
  virtual std::uint32_t GetWaveMemoryUsed();
  /// 0 here.
  virtual std::uint32_t GetWaveMemoryFree() { return 0; }

  virtual void ApplyEnvironment(const XQAudioEnvironment& environment) = 0;
  /// Stores parameter `index` (0..11; any other index is the assertion
  /// "false" and stores nothing) and marks the environment changed.
  virtual void SetEnvironmentParameter(std::int32_t index, float value);
  /// The speaker layout: 1 stereo, 2 mono, 3 headphones, 4 surround, 5 five
  /// point one.
  virtual void SetSpeakerConfiguration(std::int32_t configuration) = 0;

  /// The audio latency in seconds: the scene processes' audio-synced waits
  /// end 0.19 s minus this after their plain target.
  float GetLatency() const { return m_latency; }
  const XQAudioEnvironment& GetEnvironment() const { return m_environment; }
  bool IsEnvironmentChanged() const { return m_environmentChanged; }
  std::size_t GetObjectSlotCount() const { return m_objects.size(); }

  /// The folder put before every stream's file name (empty: nothing sets it).
  static const char* GetStreamDirectory() { return ""; }
  /// The folders effects are made from (shared by all audio managers; cut at
  /// 63 characters).
  static void SetEffectDirectory(const char* directory);
  static void SetSecondaryEffectDirectory(const char* directory);
  static const char* GetEffectDirectory() { return ms_effectDirectory; }
  static const char* GetSecondaryEffectDirectory() { return ms_secondaryEffectDirectory; }

 private:
  std::vector<XQAudioObject*> m_objects;
  XQAudioEnvironment m_environment;
  bool m_environmentChanged = false;
  float m_latency = kDefaultLatency;
  static char ms_effectDirectory[kMaxDirectory];
  static char ms_secondaryEffectDirectory[kMaxDirectory];
};
