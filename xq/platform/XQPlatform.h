#pragma once
// The framework's platform: the one object through which the framework
// reaches the machine.

#include <cstdint>
#include <memory>

#include "xq/platform/XQLanguages.h"

class XQAnimationManager;
class XQSaveAnimationLinks;
class XQAudioManagerQy;
class XQAudioSystem;
class XQCommandLine;
class XQCommandPipe;
class XQControllerManager;
class XQFile;
class XQLoaderQy;
class XQRandomMersenneTwister;
class XQRendererQy;
class XQTimer;

/// Owns the framework's services (renderer, input controller manager, audio
/// system and audio manager, timer, animation manager, command line, loader),
/// computes the logic time of each frame and keeps the language index.
///
/// One platform exists at a time; it is reached through `GetPlatform`. The
/// constructor makes the animation manager and the audio system and fills
/// `XQSineTable`; a derived platform's start-up makes the other services.
/// Main thread only.
class XQPlatform {
 public:
  /// Asserts "!ms_alreadyConstructed" (no other platform exists) and becomes
  /// the platform.
  XQPlatform();
  /// Destroys the animation manager and the audio system; the platform is gone.
  virtual ~XQPlatform();
  XQPlatform(const XQPlatform&) = delete;
  XQPlatform& operator=(const XQPlatform&) = delete;

  /// The timer's time in seconds.
  virtual float GetTime();
  virtual void PauseTimer();
  virtual void ResumeTimer();

  /// Steps the frame: frame time = (timer time - last time) x the engine
  /// clock's time scale; after `SetClampNextFrame` a frame time above 1/60 s
  /// becomes exactly 0.016666668 (once). Then the controller manager and the
  /// animation manager are updated with it. Returns 1 (a frame was stepped).
  virtual int FrameStep();

  /// A new, closed file object of this platform; the caller owns it.
  virtual XQFile* CreateFile() = 0;
  /// A new debug command pipe, or null where the platform has none; the
  /// caller owns it.
  virtual XQCommandPipe* CreateCommandPipe() = 0;
  /// A hook with no effect on any platform of this program.
  virtual void PlatformHook() {}
  /// Sleeps the calling thread.
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  /// The data root, whole.
  virtual const char* GetDataRoot() = 0;
  /// The logic root, whole.
  virtual const char* GetLogicRoot() = 0;
  /// Writes `length` characters of `text` to the debug console in the given
  /// colours (4 bits each: bit 0 red, bit 1 green, bit 2 blue, bit 3 bright);
  /// true when they were written.
  virtual bool WriteConsole(std::uint8_t foreground, std::uint8_t background, const char* text,
                            std::uint32_t length) = 0;

  /// The platform. Asserts "m_platform" (one exists).
  static XQPlatform* GetPlatform();
  /// The platform, or null while none exists.
  static XQPlatform* FindPlatform() { return m_platform; }

  /// Asserting accessors of the services: each fails with "Assert failure:
  /// (m_<member>)" while the service does not exist.
  XQRendererQy* GetRenderer();
  XQControllerManager* GetControllerManager();
  XQAudioSystem* GetAudioSystem();
  XQTimer* GetTimer();
  XQAnimationManager* GetAnimationManager();
  XQCommandLine* GetCommandLine();
  XQLoaderQy* GetLoader();

  /// The logic time of the current frame, in seconds.
  float GetFrameTime() const { return m_frameTime; }
  /// Overwrites the frame time (the game's fixed-step mode).
  void SetFrameTime(float frameTime) { m_frameTime = frameTime; }
  /// Limits the next frame step to 1/60 s (after loading, set and chapter changes).
  void SetClampNextFrame() { m_clampNextFrame = 1; }

  /// The quit request: the game ends its run once it is non-zero.
  std::int32_t GetUserInt() const { return m_userInt; }
  void SetUserInt(std::int32_t value) { m_userInt = value; }

  /// Asserts "language >= 0" and "language < XQ_NUM_LANGUAGES".
  void SetLanguage(std::int32_t language);
  /// 0 English, 1 French, 2 German, 3 Spanish, 4 Italian.
  std::int32_t GetLanguage() const { return m_language; }

  /// The folder of the language-dependent logic files of each language (null
  /// until the game fills them; the texts are not owned).
  const char** GetLanguageFolders() { return m_languageFolders.get(); }

  /// The "-speakers" value compared ignoring case: "headphones" 3, "stereo" 1,
  /// "surround" 4, "mono" 2, "fivepointone" 5; anything else, or no switch, 1.
  /// Asserts "m_commandLine".
  int GetSpeakerConfig();

  /// A new generator seeded with `seed`; the caller owns it.
  XQRandomMersenneTwister* CreateRandomGenerator(std::uint32_t seed);

 protected:
  std::unique_ptr<XQRendererQy> m_renderer;
  std::unique_ptr<XQControllerManager> m_controllerManager;
  std::unique_ptr<XQAudioSystem> m_audioSystem;
  std::unique_ptr<XQAudioManagerQy> m_audioManager;
  std::unique_ptr<XQTimer> m_timer;
  std::unique_ptr<XQAnimationManager> m_animationManager;
  std::unique_ptr<XQCommandLine> m_commandLine;
  std::unique_ptr<XQLoaderQy> m_loader;

 private:
  std::int32_t m_clampNextFrame = 0;
  std::unique_ptr<const char*[]> m_languageFolders;
  // Finds saved animations through the animation manager; installed for the
  // platform's lifetime.
  std::unique_ptr<XQSaveAnimationLinks> m_saveAnimationLinks;
  std::int32_t m_userInt = 0;
  float m_lastTime = 0.0f;
  float m_frameTime = 0.0f;
  std::int32_t m_language = 0;

  static bool ms_alreadyConstructed;
  static XQPlatform* m_platform;
};
