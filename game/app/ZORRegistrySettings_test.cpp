/*
 * Tests the settings functions against a scripted store. A test seeds the store with text, calls
 * the function, and compares the result, the record and the ambient manager's state; what was
 * written is read back through the same key functions. Rules with many inputs are tables of cases
 * run in a loop. The engine in the fixture supplies both the store and the manager, so every test
 * starts with its own.
 */
#include "game/app/ZORRegistrySettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/core/QyDisplaySettings.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TestPlatform.h"

namespace {

using platform::SettingsRoot;

class ZORRegistrySettingsTest : public ::testing::Test {
 protected:
  TestSettingsStore& store() { return engine.Platform().scriptedSettings(); }
  QyAmBXLiteManager& ambient() { return *QyAmBXLiteManager::Find(); }
  // Puts the "Video" key in front of the values, so the callers pass a writer without a key.
  void SeedVideo(const SettingsTextWriter& values) {
    store().SetText(SettingsRoot::User,
                    SettingsTextWriter().Key(ZOR_SETTINGS_VIDEO_KEY).str() + values.str());
  }
  std::int32_t Stored(const char* name) {
    ZORRegistryKey key;
    // -100 marks a key that does not open, apart from the -1 of a missing value.
    if (!OpenVideoKeyForRead(key)) return -100;
    return ReadRegistryDword(key.get(), name);
  }

  HeadlessEngine engine;
};

TEST_F(ZORRegistrySettingsTest, ReadsAStoredVideoRecord) {
  SeedVideo(SettingsTextWriter()
                .U32("width", 1280)
                .U32("height", 720)
                .U32("depth", 16)
                .U32("windowed", 5)
                .U32("vsync", 1)
                .U32("aa", 2)
                .U32("refresh", 75)
                .U32("gfx_detail", 3));
  QyDisplaySettings settings;
  std::int32_t detail = 0;
  ASSERT_TRUE(ReadVideoSettings(&settings, &detail));
  EXPECT_EQ(settings.m_uiWidth, 1280u);
  EXPECT_EQ(settings.m_uiHeight, 720u);
  EXPECT_EQ(settings.m_uiColourBits, 16u);
  // 5 was stored; every value but 0 becomes 1.
  EXPECT_EQ(settings.m_uiWindowed, 1u);
  EXPECT_EQ(settings.m_uiVSync, 1u);
  EXPECT_EQ(settings.m_uiAntiAlias, 2u);
  EXPECT_EQ(settings.m_uiRefreshRate, 75u);
  EXPECT_EQ(detail, 3);
  EXPECT_EQ(ambient().IsEnabled(), 1u);  // "ambx" missing: on
}

// Each case leaves the record as it was; "ambx" reaches the manager anyway.
TEST_F(ZORRegistrySettingsTest, RefusesRecordsWithNegativeOrMissingValues) {
  // Leaves out vsync and refresh, which the cases add or omit to test them.
  const auto full = [](SettingsTextWriter w) {
    return w.U32("width", 800).U32("height", 600).U32("depth", 32).U32("windowed", 0).U32("aa", 0);
  };
  struct Case {
    const char* what;
    SettingsTextWriter values;
    bool read;
  };
  // 0xFFFFFFFE is -2 as a signed number. For refresh only the low 16 bits count: 0x8000 is -32768
  // and fails, 0x7FFF0000 leaves 0 and passes, and a missing value is -1, whose low half is
  // negative as well.
  const Case cases[] = {
      {"complete", full(SettingsTextWriter()).U32("vsync", 0).U32("refresh", 60), true},
      {"vsync 0xFFFFFFFE", full(SettingsTextWriter()).U32("vsync", 0xFFFFFFFEu).U32("refresh", 60), false},
      {"vsync missing", full(SettingsTextWriter()).U32("refresh", 60), false},
      {"refresh low half negative", full(SettingsTextWriter()).U32("vsync", 0).U32("refresh", 0x8000), false},
      {"refresh high half ignored", full(SettingsTextWriter()).U32("vsync", 0).U32("refresh", 0x7FFF0000),
       true},
      {"refresh missing", full(SettingsTextWriter()).U32("vsync", 0), false},
      {"width over 32 bits", SettingsTextWriter().Line("width=u32:4294967296"), false},
      {"width a long text",
       full(SettingsTextWriter()).U32("vsync", 0).U32("refresh", 60).Text("width", "wide"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case is constant, so "ambx" is added to a copy of its writer.
    SeedVideo(SettingsTextWriter(c.values).U32("ambx", 0));
    // Switched on first, so that the 0 seen afterwards must come from the read.
    ambient().SetEnabled(1);
    QyDisplaySettings settings;
    // No case stores a width of 1 or a detail level of 9, so a refused read that wrote to either
    // would show.
    settings.m_uiWidth = 1;
    std::int32_t detail = 9;
    EXPECT_EQ(ReadVideoSettings(&settings, &detail), c.read);
    EXPECT_EQ(ambient().IsEnabled(), 0u);
    if (!c.read) {
      EXPECT_EQ(settings.m_uiWidth, 1u);
      EXPECT_EQ(detail, 9);
    }
  }
}

TEST_F(ZORRegistrySettingsTest, AmbientZeroSwitchesOffEvenWithoutOtherValues) {
  SeedVideo(SettingsTextWriter().U32("ambx", 0));
  QyDisplaySettings settings;
  // The video values are all missing, so the record is refused, yet "ambx" has already switched
  // the output. Null is allowed for the detail level.
  EXPECT_FALSE(ReadVideoSettings(&settings, nullptr));
  EXPECT_EQ(ambient().IsEnabled(), 0u);
  SeedVideo(SettingsTextWriter().U32("ambx", 7));
  EXPECT_FALSE(ReadVideoSettings(&settings, nullptr));
  EXPECT_EQ(ambient().IsEnabled(), 1u);
}

TEST_F(ZORRegistrySettingsTest, WithoutTheVideoKeyNothingIsReadOrSwitched) {
  // Off beforehand, because an open key without "ambx" would switch the output on; that it stays
  // off shows the read stopped at the missing key.
  ambient().SetEnabled(0);
  QyDisplaySettings settings;
  EXPECT_FALSE(ReadVideoSettings(&settings, nullptr));
  EXPECT_EQ(ambient().IsEnabled(), 0u);
}

TEST_F(ZORRegistrySettingsTest, WritesTheNineValuesInOneStep) {
  // Height, depth, refresh and aa are not set below, so the 768, 32, 60 and 0 expected for them
  // are the record's defaults.
  QyDisplaySettings settings;
  settings.m_uiWidth = 640;
  settings.m_uiWindowed = 7;
  settings.m_uiVSync = 0;
  ambient().SetEnabled(0);
  ASSERT_TRUE(WriteVideoSettings(&settings, -1));
  // Nine values, one save: they reach the store when the key closes, not one by one.
  EXPECT_EQ(store().SaveCount(), 1);
  EXPECT_EQ(Stored("width"), 640);
  EXPECT_EQ(Stored("height"), 768);
  EXPECT_EQ(Stored("depth"), 32);
  // The record held 7; flags are written as 0 or 1.
  EXPECT_EQ(Stored("windowed"), 1);
  EXPECT_EQ(Stored("vsync"), 0);
  EXPECT_EQ(Stored("refresh"), 60);
  EXPECT_EQ(Stored("aa"), 0);
  EXPECT_EQ(Stored("gfx_detail"), -1);
  EXPECT_EQ(Stored("ambx"), 0);
  // With the store unreadable the key cannot be created, which is the one failure the function
  // reports.
  store().SetUnreadable(true);
  EXPECT_FALSE(WriteVideoSettings(&settings, 0));
}

TEST_F(ZORRegistrySettingsTest, LanguageComesFromTheUserThenTheMachineAndOnlyZeroToFour) {
  struct Case {
    const char* user;
    const char* machine;
    std::int32_t expected;
  };
  // A user value that is present but out of range gives 0 without asking the machine: 5 does so,
  // and so does 4294967294, which is -2. 4294967295 is -1, the mark of a missing value, so there
  // the machine's 2 counts.
  const Case cases[] = {
      {nullptr, nullptr, 0},      {"3", nullptr, 3},
      {nullptr, "2", 2},          {"4", "2", 4},
      {nullptr, "7", 0},          {"5", "2", 0},
      {"4294967294", "2", 0},     {"4294967295", "2", 2},  // -1 reads as missing
      {"0x80000000", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user ? c.user : "-") + " / " + (c.machine ? c.machine : "-"));
    store().SetText(
        SettingsRoot::User,
        c.user ? SettingsTextWriter().Key(ZOR_SETTINGS_KEY).Line(std::string("Language=u32:") + c.user).str()
               : "");
    store().SetText(
        SettingsRoot::Machine,
        c.machine
            ? SettingsTextWriter().Key(ZOR_SETTINGS_KEY).Line(std::string("Language=u32:") + c.machine).str()
            : "");
    EXPECT_EQ(ReadLanguageSetting(), c.expected);
  }
  // The user's key still holds "Language" from the last case but no "DefaultLanguage", so the
  // answer has to come from the machine.
  store().SetText(SettingsRoot::Machine,
                  SettingsTextWriter().Key(ZOR_SETTINGS_KEY).U32("DefaultLanguage", 1).str());
  EXPECT_EQ(ReadDefaultLanguageSetting(), 1);
}

TEST_F(ZORRegistrySettingsTest, WritingTheLanguageNeedsTheKeyToExist) {
  WriteLanguageSetting(2);
  EXPECT_EQ(store().Text(SettingsRoot::User), "");
  EXPECT_EQ(store().SaveCount(), 0);
  QyDisplaySettings settings;
  // Creating the "Video" subkey also creates the settings key above it, which lets the next
  // language write through.
  WriteVideoSettings(&settings, 0);
  WriteLanguageSetting(2);
  EXPECT_EQ(ReadLanguageSetting(), 2);
}

TEST_F(ZORRegistrySettingsTest, VirtualMemoryCheckComparesTheCommitLimit) {
  EXPECT_TRUE(CheckVirtualMemory());
  // Equal figures pass; one byte less, 4095 against 4096, fails.
  EXPECT_TRUE(CheckVirtualMemoryFigures(4096, 4096));
  EXPECT_FALSE(CheckVirtualMemoryFigures(4095, 4096));
}

}  // namespace
