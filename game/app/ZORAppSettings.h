#pragma once
// The game's command-line settings.

#include <cstdint>
#include <string>
#include <vector>

class XQCommandLine;

/// The settings the game application reads from its command line once, in
/// its constructor. On/off switches take only the values "on" and "off";
/// "-logToConsole" may also be given bare, which means on. Every bad value
/// is a fatal error. The record owns its texts.
class ZORAppSettings {
 public:
  /// Longest pipe-name prefix.
  static constexpr std::uint32_t kMaxPipeNamePrefix = 15;

  /// Sets the defaults, then reads each switch that is present, in the
  /// fixed order (so "-audio" off wins over "-music" on).
  void ReadCommandLine(const XQCommandLine& commandLine);

  /// 1 for the switch's value "on", 0 for "off"; any other value, or none,
  /// is a fatal error.
  static int GetSwitchValue(const XQCommandLine& commandLine, const char* switchName);

  /// The switch that sends the debug output to the terminal as well.
  static constexpr const char* kLogToConsole = "-logToConsole";
  /// What one command-line token says of "-logToConsole": 1 for the bare
  /// switch and for "=on", 0 for "=off" and for a value the settings refuse
  /// (the start then ends with their fatal error), -1 for any other token.
  static int LogToConsoleToken(const char* token);

  /// True when the command line's tokens turn every kind of sound off
  /// ("-audio=off", or "-sfx", "-music" and "-speech" all off), read by the
  /// rules of `ReadCommandLine` before the framework's command line exists:
  /// the audio device is then never opened. Switches in a command file do
  /// not count here; a bad value counts as none (the settings refuse it
  /// later).
  static bool IsEverySoundOff(const std::vector<std::string>& tokens);

  /// True when the command-line token is read by the game or its framework:
  /// one of their switches (the name up to any "=", as the framework's
  /// command line compares it, with its capitals) or a command file ("@").
  static bool IsReadToken(const char* token);

  /// Validates "-log-<channel>" for each of the framework's log channels
  /// (blanks become dashes): a present switch must be on or off.
  static void CheckLogSwitches(const XQCommandLine& commandLine);

  /// True when the start skips the logo movies: a command file or pipe is
  /// used, "-startat" was given, or "-loadSaveGame" names a saved game.
  bool IsSilentStart() const;

  int m_debugPipe = 0;
  int m_objectLabels = 0;
  int m_gui = 1;
  int m_sfx = 1;
  int m_music = 1;
  int m_speech = 1;
  int m_screenGrab = 0;
  int m_videoGrab = 0;
  int m_useCommandFile = 0;
  int m_useCommandPipe = 0;
  std::string m_pipeNamePrefix;
  bool m_startAt = false;
  std::string m_startSection;
  std::string m_startChapter;
  std::string m_startSet;
  int m_logToConsole = 0;
  int m_neverUseDataRootForLogicFiles = 0;
  int m_manualCameraMode = 0;
  int m_flushAnimCacheOnTaskSwitch = 0;
  int m_alwaysForcePlayerModel = 0;
  std::string m_mutexName;
  std::string m_loadSaveGame;
  int m_mouseControllerMode = 1;
  int m_finalExtrasMenu = 1;
};
