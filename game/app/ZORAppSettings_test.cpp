/*
 * Checks the settings by passing whole command lines through XQCommandLine on a fake platform.
 * Read turns a line into a filled record or the text of the fatal error, and the tests compare
 * that with the results they expect. The last test also splits its lines into tokens and holds
 * IsEverySoundOff to the same answer as the fields, so a change in one way of reading must be
 * matched in the other.
 */
#include "game/app/ZORAppSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/common/QyStringArray.h"
#include "engine/core/QyApp.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQCommandLine.h"

namespace {

// The settings read from `text`, or the fatal message in `fatal`.
ZORAppSettings Read(const char* text, std::string& fatal) {
  // Declared before the command line that takes its address, so it is destroyed after it.
  FakeXQPlatform platform;
  // While this stands a fatal error arrives as a QyFatalException, so the reading stops at the
  // first bad switch and the test goes on.
  ScopedThrowingFatalReporter reporter;
  ZORAppSettings settings;
  fatal.clear();
  try {
    XQCommandLine commandLine(&platform, text);
    settings.ReadCommandLine(commandLine);
    // Comes after the settings, so a line with both a bad setting and a bad log switch reports the
    // setting.
    ZORAppSettings::CheckLogSwitches(commandLine);
  } catch (const QyFatalException& e) {
    fatal = e.what();
  }
  // After a refusal the record holds what was read up to the bad switch, so callers look at the
  // message first.
  return settings;
}

TEST(ZORAppSettingsTest, DefaultsWithoutSwitches) {
  std::string fatal;
  const ZORAppSettings s = Read("", fatal);
  EXPECT_EQ(fatal, "");
  EXPECT_EQ(s.m_gui, 1);
  EXPECT_EQ(s.m_sfx + s.m_music + s.m_speech, 3);
  EXPECT_EQ(s.m_debugPipe + s.m_objectLabels + s.m_screenGrab + s.m_videoGrab, 0);
  EXPECT_EQ(s.m_mouseControllerMode, 1);
  EXPECT_EQ(s.m_finalExtrasMenu, 1);
  EXPECT_FALSE(s.m_startAt);
  EXPECT_FALSE(s.IsSilentStart());
}

// Each row is one command line with either a part of the message it must be refused with or a
// check on the fields it must give. A row with neither only has to be accepted, as for the log
// switches, whose values are not stored.
TEST(ZORAppSettingsTest, SwitchesAndTheirRefusals) {
  struct Case {
    const char* line;
    const char* fatal;  // a part of the fatal message, or null
    std::function<void(const ZORAppSettings&)> check;
  };
  const Case cases[] = {
      {"-audio=off -music=on", nullptr,
       [](const ZORAppSettings& s) { EXPECT_EQ(s.m_sfx + s.m_music + s.m_speech, 0); }},
      {"-audio=on -music=off", nullptr,
       [](const ZORAppSettings& s) {
         // The common switch cannot bring back a kind that is off by itself: 0 && 1 stays 0.
         EXPECT_EQ(s.m_music, 0);
         EXPECT_EQ(s.m_sfx, 1);
       }},
      {"-gui=yes", "Illegal switch value 'yes' for commandline switch '-gui'", nullptr},
      {"-gui=ON", "Illegal switch value 'ON' for commandline switch '-gui'", nullptr},
      {"-sfx", "Did not find a switch value attached to switch '-sfx'", nullptr},
      {"-pipenameprefix=abcdefghijklmno", nullptr,
       [](const ZORAppSettings& s) { EXPECT_EQ(s.m_pipeNamePrefix, "abcdefghijklmno"); }},
      {"-pipenameprefix=abcdefghijklmnop",
       "-pipenameprefix: prefix \"abcdefghijklmnop\" is too long (max 15 characters)", nullptr},
      {"-startat", "-startat: requires parameter", nullptr},
      {"-startat=intro", "-startat: parameter syntax is <section>:<chapter>:<set>", nullptr},
      {"-startat=one:two", "-startat: parameter syntax is <section>:<chapter>:<set>", nullptr},
      {"-startat=sec:chap:set:more", nullptr,
       [](const ZORAppSettings& s) {
         EXPECT_TRUE(s.m_startAt);
         EXPECT_EQ(s.m_startSection, "sec");
         EXPECT_EQ(s.m_startChapter, "chap");
         // The third part takes everything after the second colon.
         EXPECT_EQ(s.m_startSet, "set:more");
         EXPECT_TRUE(s.IsSilentStart());
       }},
      {"-loadSaveGame=", nullptr, [](const ZORAppSettings& s) { EXPECT_FALSE(s.IsSilentStart()); }},
      {"-loadSaveGame=slot1", nullptr,
       [](const ZORAppSettings& s) {
         EXPECT_EQ(s.m_loadSaveGame, "slot1");
         EXPECT_TRUE(s.IsSilentStart());
       }},
      {"-usecommandfile=on", nullptr, [](const ZORAppSettings& s) { EXPECT_TRUE(s.IsSilentStart()); }},
      {"-usecommandpipe=on -debugpipe=on -objectlabels=on -screengrab=on -videograb=on", nullptr,
       [](const ZORAppSettings& s) {
         EXPECT_TRUE(s.IsSilentStart());
         // Four switches are worth 1 each; one left unread would make the sum 3.
         EXPECT_EQ(s.m_debugPipe + s.m_objectLabels + s.m_screenGrab + s.m_videoGrab, 4);
       }},
      {"-logToConsole=on -neverUseDataRootForLogicFiles=on -manualCameraFerroMode=on "
       "-flushAnimCacheOnTaskSwitch=on -alwaysForceHollisModel=on -mutexname=OneOnly",
       nullptr,
       [](const ZORAppSettings& s) {
         EXPECT_EQ(s.m_logToConsole + s.m_neverUseDataRootForLogicFiles + s.m_manualCameraMode +
                       s.m_flushAnimCacheOnTaskSwitch + s.m_alwaysForcePlayerModel,
                   5);
         EXPECT_EQ(s.m_mutexName, "OneOnly");
       }},
      {"-alwaysForceHollisModel=1", "commandline switch '-alwaysForceHollisModel'", nullptr},
      // The terminal switch as a user types it: bare means on; a value is
      // read as every on/off switch's.
      {"-logToConsole", nullptr, [](const ZORAppSettings& s) { EXPECT_EQ(s.m_logToConsole, 1); }},
      {"-window -logToConsole -audio=off", nullptr,
       [](const ZORAppSettings& s) {
         // The unknown -window is passed over, and the bare switch does not take the token after
         // it as its value.
         EXPECT_EQ(s.m_logToConsole, 1);
         EXPECT_EQ(s.m_sfx, 0);
       }},
      {"-logToConsole=off", nullptr, [](const ZORAppSettings& s) { EXPECT_EQ(s.m_logToConsole, 0); }},
      {"-logToConsole=1", "Illegal switch value '1' for commandline switch '-logToConsole'", nullptr},
      {"-logToConsole=", "Illegal switch value '' for commandline switch '-logToConsole'", nullptr},
      {"-logToConsoles", nullptr, [](const ZORAppSettings& s) { EXPECT_EQ(s.m_logToConsole, 0); }},
      {"-headsUpMessages=off", nullptr, nullptr},
      {"-headsUpMessages=maybe", "commandline switch '-headsUpMessages'", nullptr},
      {"-log-streaming=on -log-a_message=off", nullptr, nullptr},
      {"-log-gui=loud", "Illegal switch value 'loud' for commandline switch '-log-gui'", nullptr},
      {"-log-unknown=loud", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string fatal;
    const ZORAppSettings s = Read(c.line, fatal);
    if (c.fatal) {
      // A part of the message is enough, so a row can leave out the words it does not pin down.
      EXPECT_NE(fatal.find(c.fatal), std::string::npos) << fatal;
    } else {
      EXPECT_EQ(fatal, "");
      if (c.check) c.check(s);
    }
  }
}

// Before the framework's command line exists the game tells from the tokens
// whether every kind of sound is off (no audio device is then opened): the
// answer is the settings' own for every line they accept.
TEST(ZORAppSettingsTest, EverySoundIsOffFromTheTokensExactlyWhenTheSettingsSaySo) {
  // Each row holds the answer that both ways of reading must reach. -Audio=off counts as another
  // name because the compare keeps capitals, and -audiooff has no equals sign to end the name.
  const struct {
    const char* line;
    bool off;
  } cases[] = {
      {"", false},
      {"-audio=off", true},
      {"-window -audio=off -startat=a:b:c", true},
      {"-audio=on", false},
      {"-audio=off -music=on", true},
      {"-sfx=off -music=off", false},
      {"-sfx=off -music=off -speech=off", true},
      {"-sfx=off -music=off -speech=off -audio=on", true},
      {"-speech=on -sfx=off -music=off", false},
      {"-Audio=off", false},
      {"-audiooff", false},
      {"-logToConsole -audio=off", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    QyStringArray split;
    // The tokens come from the engine's own splitter and are then copied into std::string, the
    // form IsEverySoundOff takes.
    QyApp::SplitCommandLine(c.line, split);
    std::vector<std::string> tokens;
    tokens.reserve(static_cast<std::size_t>(split.GetCount()));
    for (int i = 0; i < split.GetCount(); ++i) tokens.emplace_back(split[i].GetText());
    EXPECT_EQ(ZORAppSettings::IsEverySoundOff(tokens), c.off);
    std::string fatal;
    const ZORAppSettings s = Read(c.line, fatal);
    // A refused line would leave the fields half read, so the comparison below is made only once
    // the line is known to be accepted.
    ASSERT_EQ(fatal, "");
    EXPECT_EQ(!s.m_sfx && !s.m_music && !s.m_speech, c.off);
  }
}

}  // namespace
