/*
 * Turns the game's command line into one settings record, and also judges raw tokens without an
 * XQCommandLine. ReadCommandLine fills the record through ReadOnOff, which leaves a field alone
 * when its switch is absent, and GetSwitchValue, which takes on or off and reports anything else
 * as fatal. IsReadToken knows the switches from tables of its own, so a new switch needs an entry
 * in kReadSwitches as well as the line that reads it. The channel table serves both IsReadToken
 * and CheckLogSwitches.
 */
#include "game/app/ZORAppSettings.h"

#include <cstring>

#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQMessageBuffer.h"

namespace {

// The framework's log channels.
constexpr const char* kLogChannels[] = {
    "system", "logic",    "mpp",    "markup", "timing",      "variables", "animation", "lights",
    "ai",     "channels", "events", "tmp",    "interpreter", "a_message", "actions",   "pnc",
    "plm",    "cam",      "gui",    "debug",  "bgmlob",      "streaming",
};

// Every switch the game reads (its settings below, "-commandfile" and
// "-compat") and those its framework reads (the platform's "-dataroot",
// "-logicroot", "-language" and "-speakers"); the log channels' follow.
constexpr const char* kReadSwitches[] = {
    "-debugpipe",
    "-objectlabels",
    "-gui",
    "-sfx",
    "-music",
    "-speech",
    "-audio",
    "-screengrab",
    "-videograb",
    "-usecommandpipe",
    "-pipenameprefix",
    "-usecommandfile",
    "-commandfile",
    "-startat",
    "-logToConsole",
    "-neverUseDataRootForLogicFiles",
    "-manualCameraFerroMode",
    "-flushAnimCacheOnTaskSwitch",
    "-alwaysForceHollisModel",
    "-mutexname",
    "-headsUpMessages",
    "-loadSaveGame",
    "-compat",
    "-dataroot",
    "-logicroot",
    "-language",
    "-speakers",
};

// "-log-<channel>" (blanks as dashes).
std::string LogSwitchName(const char* channel) {
  // Only blanks change: the channel a_message keeps its underscore and gives -log-a_message.
  std::string name = std::string("-log-") + channel;
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

// Reads an on/off switch into `field` when it is present.
void ReadOnOff(const XQCommandLine& commandLine, const char* name, int& field) {
  if (commandLine.HasSwitch(name)) field = ZORAppSettings::GetSwitchValue(commandLine, name);
}

}  // namespace

int ZORAppSettings::GetSwitchValue(const XQCommandLine& commandLine, const char* switchName) {
  const char* value = commandLine.GetSwitchValue(switchName);
  if (!value) {
    // The zero after a fatal error is what the caller gets if the error report returns.
    XQFatalError(__FILE__, __LINE__, "Did not find a switch value attached to switch '%s'", switchName);
    return 0;
  }
  if (std::strcmp(value, "on") == 0) return 1;
  if (std::strcmp(value, "off") == 0) return 0;
  XQFatalError(__FILE__, __LINE__, "Illegal switch value '%s' for commandline switch '%s'", value,
               switchName);
  return 0;
}

int ZORAppSettings::LogToConsoleToken(const char* token) {
  if (!token) return -1;
  const std::size_t length = std::strlen(kLogToConsole);
  // The compare covers the name's own length, so the next character decides: the end of the text
  // is the bare switch, an equals sign starts a value, and anything else is a longer name such as
  // -logToConsoles, which gives -1.
  if (std::strncmp(token, kLogToConsole, length) != 0) return -1;
  if (token[length] == '\0') return 1;
  if (token[length] != '=') return -1;
  return std::strcmp(token + length + 1, "on") == 0 ? 1 : 0;
}

void ZORAppSettings::ReadCommandLine(const XQCommandLine& commandLine) {
  *this = ZORAppSettings();

  ReadOnOff(commandLine, "-debugpipe", m_debugPipe);
  ReadOnOff(commandLine, "-objectlabels", m_objectLabels);
  ReadOnOff(commandLine, "-gui", m_gui);
  ReadOnOff(commandLine, "-sfx", m_sfx);
  ReadOnOff(commandLine, "-music", m_music);
  ReadOnOff(commandLine, "-speech", m_speech);
  // Read after the three sound switches because it only masks them: -music=on with -audio=off
  // gives 1 && 0 = 0, while -audio=on leaves a kind that is off at 0.
  if (commandLine.HasSwitch("-audio")) {
    const int audio = GetSwitchValue(commandLine, "-audio");
    m_sfx = m_sfx && audio;
    m_music = m_music && audio;
    m_speech = m_speech && audio;
  }
  ReadOnOff(commandLine, "-screengrab", m_screenGrab);
  ReadOnOff(commandLine, "-videograb", m_videoGrab);
  ReadOnOff(commandLine, "-usecommandpipe", m_useCommandPipe);

  if (commandLine.HasSwitch("-pipenameprefix")) {
    const char* prefix = commandLine.GetSwitchValue("-pipenameprefix");
    if (!prefix) prefix = "";
    // Fifteen characters pass and sixteen are refused; the field then stays empty from the reset
    // at the top.
    if (std::strlen(prefix) > kMaxPipeNamePrefix) {
      XQFatalError(__FILE__, __LINE__, "%s: prefix \"%s\" is too long (max %u characters)", "-pipenameprefix",
                   prefix, kMaxPipeNamePrefix);
    } else {
      m_pipeNamePrefix = prefix;
    }
  }

  ReadOnOff(commandLine, "-usecommandfile", m_useCommandFile);

  if (commandLine.HasSwitch("-startat")) {
    const char* value = commandLine.GetSwitchValue("-startat");
    if (!value) {
      XQFatalError(__FILE__, __LINE__, "%s: requires parameter", "-startat");
    } else {
      // Only the first two colons split: sec:chap:set:more gives sec, chap and set:more. With
      // fewer than two colons second is null and the value is refused, and no part is stored
      // before both are found.
      const char* first = std::strchr(value, ':');
      const char* second = first ? std::strchr(first + 1, ':') : nullptr;
      if (!second) {
        XQFatalError(__FILE__, __LINE__, "%s: parameter syntax is <section>:<chapter>:<set>", "-startat");
      } else {
        m_startSection.assign(value, first);
        m_startChapter.assign(first + 1, second);
        m_startSet.assign(second + 1);
        m_startAt = true;
      }
    }
  }

  // Typed bare it asks for the terminal.
  if (commandLine.HasSwitch(kLogToConsole))
    m_logToConsole =
        commandLine.GetSwitchValue(kLogToConsole) ? GetSwitchValue(commandLine, kLogToConsole) : 1;
  ReadOnOff(commandLine, "-neverUseDataRootForLogicFiles", m_neverUseDataRootForLogicFiles);
  ReadOnOff(commandLine, "-manualCameraFerroMode", m_manualCameraMode);
  ReadOnOff(commandLine, "-flushAnimCacheOnTaskSwitch", m_flushAnimCacheOnTaskSwitch);
  ReadOnOff(commandLine, "-alwaysForceHollisModel", m_alwaysForcePlayerModel);

  if (commandLine.HasSwitch("-mutexname")) {
    const char* name = commandLine.GetSwitchValue("-mutexname");
    // Assigning a null pointer to a std::string is undefined, so a missing value becomes the empty
    // text.
    m_mutexName = name ? name : "";
  }
  if (commandLine.HasSwitch("-headsUpMessages")) {
    // This goes to the message display and not into a field, so the reset at the top does not undo
    // it and an absent switch leaves the display as it was.
    XQSetHeadsUpDisplay(GetSwitchValue(commandLine, "-headsUpMessages") != 0);
  }
  if (commandLine.HasSwitch("-loadSaveGame")) {
    const char* name = commandLine.GetSwitchValue("-loadSaveGame");
    m_loadSaveGame = name ? name : "";
  }
}

bool ZORAppSettings::IsEverySoundOff(const std::vector<std::string>& tokens) {
  int sfx = 1;
  int music = 1;
  int speech = 1;
  int audio = 1;
  for (const std::string& token : tokens) {
    const std::size_t equals = token.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = token.substr(0, equals);
    const std::string value = token.substr(equals + 1);
    // A value other than on or off is passed over, so -sfx=OFF leaves sfx at 1.
    if (value != "on" && value != "off") continue;
    const int on = value == "on" ? 1 : 0;
    if (name == "-sfx") sfx = on;
    if (name == "-music") music = on;
    if (name == "-speech") speech = on;
    if (name == "-audio") audio = on;
  }
  // A kind is off when its own switch or the common one is off. With -sfx=off -music=off speech is
  // still 1 && 1, so the result is false.
  return !(sfx && audio) && !(music && audio) && !(speech && audio);
}

void ZORAppSettings::CheckLogSwitches(const XQCommandLine& commandLine) {
  for (const char* channel : kLogChannels) {
    const std::string name = LogSwitchName(channel);
    // The value is dropped; the call is made for the fatal error it raises on anything but on or
    // off.
    if (commandLine.HasSwitch(name.c_str())) GetSwitchValue(commandLine, name.c_str());
  }
}

bool ZORAppSettings::IsReadToken(const char* token) {
  if (!token) return false;
  if (token[0] == '@') return true;
  const char* equals = std::strchr(token, '=');
  // The whole name is compared, not a prefix: -gui=yes counts as read, since the value is not
  // looked at, while -guis=on does not.
  const std::string name = equals ? std::string(token, equals) : std::string(token);
  for (const char* known : kReadSwitches) {
    if (name == known) return true;
  }
  for (const char* channel : kLogChannels) {
    if (name == LogSwitchName(channel)) return true;
  }
  return false;
}

bool ZORAppSettings::IsSilentStart() const {
  return m_useCommandFile || m_useCommandPipe || m_startAt || !m_loadSaveGame.empty();
}
