/*
 * Drives a ZORFrontEndText through its GUI slots on a headless engine and checks pending and
 * applied settings separately. The fixture's screen overrides the three hooks that reach outside
 * the front end, and they write to the same log as the other recording screens, so one vector
 * shows the order of a language change. A test prepares the stored settings, calls Start, sends
 * commands by owner and name, and then reads the GUI values, the logic, the platform and the
 * settings store.
 */
#include "game/frontend/ZORFrontEndText.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyDisplaySettings.h"
#include "game/app/ZORPlatformPC.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/logic/ZORLogic.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "gui/Gui.h"
#include "gui/LocalStringConversion.h"
#include "gui/ValueIn.h"
#include "gui/ValueLinker.h"
#include "gui/ValueManager.h"
#include "platform/Window.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingFrontEndScreens.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/common/XQBakedMsgs.h"

namespace {

// The other screens of the manager record into `log`; the text screen is
// the test's own.
class OtherScreens : public RecordingFrontEndScreens {
 public:
  std::unique_ptr<ZORFrontEndText> CreateText(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    // A second text screen would share the static chosen language with the fixture's own and reset
    // it to -1 when destroyed.
    return nullptr;
  }
};

// The screen with what a language change reaches outside the front end
// logged, with the platform's language at that moment.
class ScriptedText : public ZORFrontEndText {
 public:
  ScriptedText(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, FrontEndScreenLog* log)
      : ZORFrontEndText(gui, logic, manager), m_log(log) {}

 protected:
  void ReloadTranslatedTexts() override { Log("text.ReloadTranslatedTexts"); }
  void ReloadKeyNames() override { Log("text.ReloadKeyNames"); }
  void RebuildLoadingScreen() override { Log("text.RebuildLoadingScreen"); }

 private:
  void Log(const std::string& entry) {
    // The number is read when the hook runs, so an entry ending in 3 proves that the platform had
    // already switched to 3.
    m_log->push_back(entry + " " + std::to_string(XQPlatform::GetPlatform()->GetLanguage()));
  }
  FrontEndScreenLog* m_log;
};

// Texts of keys in the platform's language, each translation logged.
class LanguageLiterals : public Gui::LocalStringConversion {
 public:
  explicit LanguageLiterals(FrontEndScreenLog* log) : m_log(log) {}
  bool Translate(const char* key, Gui::GString<char16_t>& text) override {
    const std::string language = std::to_string(XQPlatform::GetPlatform()->GetLanguage());
    m_log->push_back(std::string("literal ") + key + " " + language);
    const std::string shown = std::string(key) + " " + language;
    // Widens the text character by character, which is enough for the ASCII keys used here:
    // "S_QUIT" in language 3 becomes "S_QUIT 3".
    text.Assign(std::u16string(shown.begin(), shown.end()).c_str());
    return true;
  }

 private:
  FrontEndScreenLog* m_log;
};

// Stops at the terminating zero and gives an empty string for null. Units from 0x80 up become '?',
// so an expected title made with it is exact for ASCII text.
std::string NarrowTerminated(const char16_t* text) {
  std::string narrow;
  for (; text && *text; ++text) narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return narrow;
}

class ZORFrontEndTextTest : public ::testing::Test {
 protected:
  ZORFrontEndTextTest() {
    // The signals already exist here, because the member `text` is constructed before this body
    // runs.
    EXPECT_TRUE(subtitleState.Listen("FE_Text", "SendSubtitleState"));
    EXPECT_TRUE(titleImage.Listen("FE_Text", "SendTitleImage"));
    EXPECT_TRUE(language.Listen("FE_Gfx", "SendLanaguage"));
    // The settings key exists, as after a first run.
    QyDisplaySettings display;
    WriteVideoSettings(&display, 0);
  }

  static bool OpenWindow(HeadlessEngine& engine) { return engine.OpenMainWindow(); }
  TestSettingsStore& Store() { return engine.Platform().scriptedSettings(); }
  std::int32_t StoredSubtitles() {
    ZORRegistryKey key;
    // -2 means that the key did not open, which keeps it apart from -1, a key without the value.
    return OpenVideoKeyForRead(key) ? ReadRegistryDword(key.get(), "subtitles") : -2;
  }
  void StoreSubtitles(std::int32_t value) {
    ZORRegistryKey key;
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(OpenVideoKeyForWrite(key));
    WriteRegistryDword(key.get(), "subtitles", value);
  }
  void ForgetSubtitles() {
    // Leaves a Video key without values, so the key still opens and StoredSubtitles gives -1
    // rather than -2.
    Store().SetText(platform::SettingsRoot::User, SettingsTextWriter().Key(ZOR_SETTINGS_VIDEO_KEY).str());
  }
  std::u16string LanguageName() {
    auto* value =
        Gui::AsValueOut<Gui::GString<char16_t>>(world.gui.GetValueManager().FindOutput("FE_Gfx", "Language"));
    // "?" marks a missing output and matches no language name, so a lookup that fails cannot pass
    // as a result.
    return value ? std::u16string(value->GetValue().c_str(), value->GetValue().Length()) : u"?";
  }
  std::int32_t NumLanguages() {
    auto* value =
        Gui::AsValueOut<std::int32_t>(world.gui.GetValueManager().FindOutput("FE_Gfx", "NumLanguages"));
    // -99 is neither the 0 from before Start nor the 5 after it, so a missing output fails the
    // check.
    return value ? value->GetValue() : -99;
  }
  void Command(const char* owner, const char* name) {
    Gui::MessageEmpty message;
    Gui::SlotBase* slot = world.gui.GetEventManager().FindSlot(owner, name);
    // Stops before the null slot would be used below; the calling test itself goes on.
    ASSERT_NE(slot, nullptr);
    Gui::AsSlot<Gui::MessageEmpty>(slot)->Invoke(message);
  }
  void ChangeLanguage(std::int32_t value) {
    Gui::MessageInt message(value);
    Gui::SlotBase* slot = world.gui.GetEventManager().FindSlot("FE_Gfx", "ChangeLanguage");
    ASSERT_NE(slot, nullptr);
    Gui::AsSlot<Gui::MessageInt>(slot)->Invoke(message);
  }
  std::string WindowTitle() { return engine.App().GetWindow()->Title(); }

  // Members are built from top to bottom: the manager needs the GUI, the logic and `screens`, and
  // `text` needs the manager and the log. Destruction runs in reverse, so the recording slots go
  // before `text`, and the GUI outlives them all. Keep this order when adding members.
  ScopedThrowingFatalReporter reporter;
  HeadlessEngine engine;
  // Opened in an initialiser so that the window exists before the platform and the text screen are
  // built. The result is kept for a test to assert, since ASSERT cannot be used here.
  bool windowOpen = OpenWindow(engine);
  ZORPlatformPC xqPlatform{&engine.Platform(), "", 0};
  struct {
    Gui::Gui gui;
  } world;
  ZORObjectManagerForSets objects;
  ZORLogic logic{&objects};
  OtherScreens screens;
  ZORFrontEndManager manager{&world.gui, &logic, &screens};
  ScriptedText text{&world.gui, &logic, &manager, &screens.log};
  RecordingSlot<Gui::MessageBool> subtitleState{&world.gui.GetEventManager(), "subtitleState"};
  RecordingSlot<Gui::MessageString> titleImage{&world.gui.GetEventManager(), "titleImage"};
  RecordingSlot<Gui::MessageInt> language{&world.gui.GetEventManager(), "language"};
};

TEST_F(ZORFrontEndTextTest, StartTakesTheStoredSubtitlesOrTheLanguagesDefault) {
  ASSERT_TRUE(windowOpen);
  EXPECT_EQ(NumLanguages(), 0);
  EXPECT_EQ(ZORFrontEndText::GetChosenLanguage(), 0);
  // The first five cases have nothing stored and take the language's default. The other three
  // store a value that wins over it: 0 turns Spanish off, 1 turns English on, and 7 shows that a
  // nonzero number counts as on.
  struct Case {
    std::int32_t language;
    std::int32_t stored;  // -1: none
    bool subtitles;
    const char* image;
  } cases[] = {{0, -1, false, "fe_title_text_e"}, {1, -1, false, "fe_title_text_f"},
               {2, -1, false, "fe_title_text_g"}, {3, -1, true, "fe_title_text_s"},
               {4, -1, true, "fe_title_text_i"},  {3, 0, false, "fe_title_text_s"},
               {0, 1, true, "fe_title_text_e"},   {1, 7, true, "fe_title_text_f"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SCOPED_TRACE(c.stored);
    ForgetSubtitles();
    if (c.stored >= 0) StoreSubtitles(c.stored);
    xqPlatform.SetLanguage(c.language);
    // Set to the opposite of the expected flag, so the check below passes only if Start writes the
    // logic's flag itself.
    logic.SetSubtitlesEnabled(!c.subtitles);
    text.Start();
    EXPECT_EQ(text.GetSubtitlesSwitch(), c.subtitles);
    EXPECT_EQ(logic.AreSubtitlesEnabled(), c.subtitles);
    EXPECT_EQ(NumLanguages(), 5);
    EXPECT_EQ(LanguageName(), XQBakedMsgs(4, c.language));
    EXPECT_EQ(ReadLanguageSetting(), c.language);
    EXPECT_EQ(std::string(titleImage.last.value.c_str()), c.image);
    EXPECT_EQ(language.last.value, c.language);
    EXPECT_EQ(subtitleState.last.value, c.subtitles);
    EXPECT_EQ(StoredSubtitles(), c.stored < 0 ? -1 : c.stored) << "start-up writes nothing";
  }
}

TEST_F(ZORFrontEndTextTest, ThePageChangesNothingUntilApplied) {
  text.Start();
  ASSERT_FALSE(logic.AreSubtitlesEnabled());
  Command("FE_Text", "ToggleSubtitles");
  EXPECT_TRUE(text.GetSubtitlesSwitch());
  EXPECT_FALSE(logic.AreSubtitlesEnabled());
  ChangeLanguage(2);
  EXPECT_EQ(LanguageName(), u"Deutsch");
  EXPECT_EQ(language.last.value, 2);
  // The page already shows language 2, but the platform stays at 0 because Apply has not run.
  EXPECT_EQ(xqPlatform.GetLanguage(), 0);

  // Showing the settings in force again throws the page's changes away.
  text.ShowCurrentSettings();
  EXPECT_FALSE(text.GetSubtitlesSwitch());
  EXPECT_FALSE(subtitleState.last.value);
  EXPECT_EQ(LanguageName(), u"English");
  EXPECT_EQ(language.last.value, 0);
  // Proves that the pending values are really gone and not just hidden: a chosen language still at
  // 2 would now reach the platform, and a switch still on would be stored as 1.
  text.Apply();
  EXPECT_EQ(xqPlatform.GetLanguage(), 0);
  EXPECT_EQ(StoredSubtitles(), 0);
}

TEST_F(ZORFrontEndTextTest, ApplyingTheSameLanguageStoresOnlyTheSubtitles) {
  text.Start();
  const std::string title = WindowTitle();
  Command("FE_Text", "ToggleSubtitles");
  // Start has logged its own refresh; clearing leaves the entries that Apply adds.
  screens.log.clear();
  const int images = titleImage.count;
  text.Apply();
  EXPECT_TRUE(logic.AreSubtitlesEnabled());
  EXPECT_EQ(StoredSubtitles(), 1);
  // The message is evaluated on failure alone, when the log has an entry, so front() is not called
  // on an empty vector.
  EXPECT_TRUE(screens.log.empty()) << screens.log.front();
  EXPECT_EQ(titleImage.count, images);
  EXPECT_EQ(WindowTitle(), title);
}

TEST_F(ZORFrontEndTextTest, ANewLanguageReachesThePlatformTheTitleTheTextsAndTheScreens) {
  LanguageLiterals literals(&screens.log);
  world.gui.GetValueManager().SetLocalStringConversion(&literals);
  Gui::ValueIn<Gui::GString<char16_t>> caption(&world.gui.GetValueManager(), "Test", "caption",
                                               Gui::GString<char16_t>());
  // Links the caption to a key, so that ApplyLiterals has a text to translate again; this produces
  // the "literal S_QUIT 3" entry below.
  Gui::ValueLinker::LinkLocalString(world.gui.GetValueManager(), &caption, "S_QUIT");
  text.Start();
  screens.log.clear();

  ChangeLanguage(3);
  text.Apply();
  EXPECT_EQ(xqPlatform.GetLanguage(), 3);
  EXPECT_EQ(WindowTitle(), NarrowTerminated(XQBakedMsgs(0, 3)));
  EXPECT_EQ(WindowTitle(), "Calvorn - El Thessary");
  EXPECT_EQ(ReadLanguageSetting(), 3);
  EXPECT_EQ(std::string(titleImage.last.value.c_str()), "fe_title_text_s");
  EXPECT_EQ(LanguageName(), XQBakedMsgs(4, 3));
  EXPECT_EQ(std::u16string(caption.Get().c_str()), u"S_QUIT 3");
  // Subtitles were off under language 0, and choosing 3 does not move the switch, although
  // DefaultSubtitles(3) is true.
  EXPECT_EQ(StoredSubtitles(), 0) << "the switch, not the new language's default";
  // The exact order matters: texts and key names are reloaded first, then the linked literals,
  // then the screens that show them. Each "text." entry ends in 3, so the platform had switched
  // before the first hook ran.
  const std::vector<std::string> expected = {
      "text.ReloadTranslatedTexts 3", "text.ReloadKeyNames 3",       "literal S_QUIT 3",
      "controls.RefreshTexts",        "text.RebuildLoadingScreen 3", "loadSave.RefreshLists",
      "gfx.RefreshTranslatedTexts",   "extras.BuildLevelList"};
  EXPECT_EQ(screens.log, expected);
  // `literals` is a local object while the GUI lives on in the fixture, so the pointer is taken
  // back before it dangles.
  world.gui.GetValueManager().SetLocalStringConversion(nullptr);
}

TEST_F(ZORFrontEndTextTest, LanguagesOutsideTheListAreIgnored) {
  text.Start();
  const int sent = language.count;
  // 5 is the first number past the list, and -1 is also the mark for no chosen language, so
  // storing it would look like a missing screen.
  for (std::int32_t value : {7, -1, 5, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(value);
    ChangeLanguage(value);
    EXPECT_EQ(ZORFrontEndText::GetChosenLanguage(), 0);
    // An unchanged count shows that the slot returned before it sent anything.
    EXPECT_EQ(language.count, sent);
    EXPECT_EQ(LanguageName(), u"English");
  }
  text.Apply();
  EXPECT_EQ(xqPlatform.GetLanguage(), 0);
}

TEST_F(ZORFrontEndTextTest, DefaultsTakeTheDefaultLanguageAndItsSubtitles) {
  text.Start();
  struct Case {
    std::int32_t stored;  // "DefaultLanguage" of the machine
    std::int32_t language;
    bool subtitles;
  } cases[] = {{4, 4, true}, {1, 1, false}, {9, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store().SetText(platform::SettingsRoot::Machine,
                    SettingsTextWriter().Key(ZOR_SETTINGS_KEY).U32("DefaultLanguage", c.stored).str());
    text.SetDefaults();
    EXPECT_EQ(ZORFrontEndText::GetChosenLanguage(), c.language);
    EXPECT_EQ(language.last.value, c.language);
    EXPECT_EQ(text.GetSubtitlesSwitch(), c.subtitles);
    EXPECT_EQ(subtitleState.last.value, c.subtitles);
  }
  EXPECT_EQ(xqPlatform.GetLanguage(), 0) << "not applied";
}

}  // namespace
