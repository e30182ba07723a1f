/*
 * Runs the extras screen against a scripted world and checks what comes out as signals, list box
 * rows, sounds, manager calls and opened addresses. Framework files come from the `files` table,
 * while the level file is a real one written below a temporary working directory. Texts, files and
 * settings must be in place before `Init`, which reads them, and a recorder for one of its signals
 * must be connected before it too. After that the tests call the slot methods directly, as a
 * connected control would cause them to be called.
 */
#include "game/frontend/ZORFrontEndExtras.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/app/ZORRegistrySettings.h"
#include "game/logic/ZORLogic.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "gui/Button.h"
#include "gui/ListBox.h"
#include "gui/Slot.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingScreenManager.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A logic that records the chapters it is asked to start.
class ChapterLogic : public ZORLogic {
 public:
  explicit ChapterLogic(XQObjectManagerForSets* objects) : ZORLogic(objects) {}
  void StartChapter(const char* section, const char* chapter, const char* set) override {
    // The three names become one string, so a single comparison such as "quay/c2/q1" checks their
    // values and their order.
    started.push_back(std::string(section) + "/" + chapter + "/" + set);
  }
  std::vector<std::string> started;
};

// The screen with the translated texts given by the test.
class ScriptedExtras : public ZORFrontEndExtras {
 public:
  using ZORFrontEndExtras::ZORFrontEndExtras;
  std::map<std::string, std::u16string> texts;

 protected:
  bool Localize(const char* key, Gui::GString<char16_t>& text) const override {
    // A key without a scripted text falls through to the base class. This lets a test translate
    // "LEVEL_PARIS" and leave "Quay" to show as its own key.
    const auto found = texts.find(key);
    if (found != texts.end()) {
      text.Assign(found->second.c_str());
      return true;
    }
    return ZORFrontEndExtras::Localize(key, text);
  }
};

// A concept-art grid of `pages` pages: it turns a page beyond the last back.
class CorrectingGrid : public Gui::Slot<Gui::MessageConceptArt> {
 public:
  CorrectingGrid(Gui::EventManager* events, std::int32_t pages) : m_pages(pages) {
    // "Test" and "grid" are the names under which a test connects the "SendArt" signal to this
    // slot.
    Register(events, "Test", "grid");
  }
  void Invoke(Gui::MessageConceptArt& message) override {
    names = message.names ? message.names->GetCount() : 0;
    // The message is passed by reference, so writing the page here is the grid's answer to the
    // sender. With 2 pages, a request for page 2 goes back as page 1, and the corrected number is
    // the one recorded.
    if (message.page >= m_pages) message.page = m_pages - 1;
    pagesAsked.push_back(message.page);
  }
  std::uint32_t names = 0;
  std::vector<std::int32_t> pagesAsked;

 private:
  std::int32_t m_pages;
};

std::vector<unsigned char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

class ZORFrontEndExtrasTest : public ::testing::Test {
 protected:
  ZORFrontEndExtrasTest() : current(platform) {
    // Each file the platform creates from here on looks its name up in `files`. A test changes
    // what the screen reads by changing the table, even after the screen exists.
    xqPlatform.SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
    char previous[4096];
    // The working directory belongs to the whole process, so the old one is kept for the
    // destructor. The buffer is copied only when `getcwd` succeeds; an empty `m_previous` means
    // there is nothing to go back to.
    if (::getcwd(previous, sizeof previous)) m_previous = previous;
    EXPECT_EQ(::chdir(folder.Path().c_str()), 0);
    // This path is relative and must follow the `chdir`, or the directory would be made in the
    // place the tests were started from.
    EXPECT_EQ(::mkdir("System", 0700), 0);
    levels = world.Make<Gui::ListBox>("levels", 0, 0, 200, 400);
    EXPECT_TRUE(
        world.gui.GetEventManager().ConnectSignal("FE_Extras", "SendScene", "levels", "HandleMessage"));
  }
  ~ZORFrontEndExtrasTest() override {
    if (!m_previous.empty()) {
      // The destructor body runs before the members are destroyed, so the process has left the
      // temporary folder by the time `folder` goes.
      EXPECT_EQ(::chdir(m_previous.c_str()), 0);
    }
  }
  static void WriteLevels(const std::string& text) {
    std::ofstream("System/FinalExtrasMenu.ini", std::ios::binary) << text;
  }
  std::vector<std::u16string> LevelRows() const {
    std::vector<std::u16string> rows;
    // Copies the rows into strings of their own, so a result can be compared after the list box
    // has been refilled.
    for (std::uint32_t i = 0; i < levels->GetRowCount(); ++i)
      rows.emplace_back(levels->GetRow(i).value.c_str(), levels->GetRow(i).value.Length());
    return rows;
  }
  void Start(const char16_t* name) {
    Gui::MessageText message(name);
    // The slot gets the displayed text and not an index, so tests choose a level by its translated
    // name: "Paris", not "LEVEL_PARIS".
    screen.OnStartScene(message);
  }

  // The members are built in this order and destroyed in reverse. `screen` holds pointers to the
  // gui, `logic` and `manager`, so it has to stay below them; `current` likewise needs `platform`
  // built first.
  ScopedThrowingFatalReporter reporter;
  FakeXQPlatform xqPlatform;
  NamedMemoryXQFile::Table files;
  GuiControlWorld world;
  TestPlatform platform;
  platform::CurrentPlatformScope current;
  TempDirectory folder;
  ZORObjectManagerForSets objects;
  ChapterLogic logic{&objects};
  RecordingScreenManager manager{&world.gui, &logic};
  ScriptedExtras screen{&world.gui, &logic, &manager};
  Gui::ListBox* levels = nullptr;

 private:
  std::string m_previous;
};

TEST_F(ZORFrontEndExtrasTest, TheLevelListTakesSectionsWithThreePlainNames) {
  // Only the first two sections are accepted. [NoSet] lacks a name, [Escape] climbs out with
  // "../", [Absolute] starts at the root, and [Upper] shows that "SECTION" does not count as
  // "section". [Quay] shows that the order of the keys and an extra key do not matter.
  WriteLevels(
      "[LEVEL_PARIS]\nsection=paris\nchapter=c1\nset=s1\n"
      "[Quay]\nset=q1\nsection=quay\nchapter=c2\nother=1\n"
      "[NoSet]\nsection=a\nchapter=b\n"
      "[Escape]\nsection=../x\nchapter=c\nset=d\n"
      "[Absolute]\nsection=a\nchapter=/etc\nset=d\n"
      "[Upper]\nSECTION=a\nchapter=b\nset=c\n");
  screen.texts["LEVEL_PARIS"] = u"Paris";
  RecordingSlot<Gui::MessageBool> shown(&world.gui.GetEventManager(), "shown");
  // The recorder has to listen before `Init`, since the signal that hides the level select is sent
  // from there.
  ASSERT_TRUE(shown.Listen("FE_Extras", "ShowLevelSelect"));
  screen.Init();
  EXPECT_EQ(shown.count, 1);
  EXPECT_FALSE(shown.last.value);
  ASSERT_EQ(screen.GetLevels().size(), 2u);
  EXPECT_EQ(LevelRows(), (std::vector<std::u16string>{u"Paris", u"Quay"}));
  EXPECT_EQ(screen.GetLevels()[1].set, "q1");

  // A rebuild (a language change) clears the list box first.
  screen.texts["LEVEL_PARIS"] = u"Parigi";
  screen.BuildLevelList();
  // Two rows are expected. Rows added without a clear would give four: Paris, Quay, Parigi, Quay.
  EXPECT_EQ(LevelRows(), (std::vector<std::u16string>{u"Parigi", u"Quay"}));
  // Without the file the list is empty, and cleared.
  ASSERT_EQ(::unlink("System/FinalExtrasMenu.ini"), 0);
  // The file is read again on each build, so removing it is enough to empty the list; nothing is
  // kept from the earlier read.
  screen.BuildLevelList();
  EXPECT_TRUE(LevelRows().empty());
}

TEST_F(ZORFrontEndExtrasTest, AChosenLevelStartsHalfASecondLater) {
  WriteLevels("[LEVEL_PARIS]\nsection=paris\nchapter=c1\nset=s1\n[Quay]\nsection=quay\nchapter=c2\nset=q1\n");
  screen.texts["LEVEL_PARIS"] = u"Paris";
  screen.Init();
  Start(u"Nowhere");
  EXPECT_TRUE(manager.calls.empty());
  // A full second is twice the start delay, so a start left pending by the unknown name would show
  // up here.
  EXPECT_EQ(screen.Update(1.0f), 0);
  Start(u"Paris");
  Start(u"Quay");  // the later choice wins
  // The second choice goes through the same steps as the first, so both calls appear twice
  // although only one level will start.
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"DisableMouse", "ShowLoadingScreen 1", "DisableMouse",
                                                     "ShowLoadingScreen 1"}));
  manager.calls.clear();
  // After 0.3 of the 0.5 seconds the level must still wait; the next 0.3 makes 0.6 and starts it.
  EXPECT_EQ(screen.Update(0.3f), 0);
  EXPECT_EQ(screen.Update(0.3f), ZORFrontEndExtras::RESULT_LEVEL_STARTED);
  EXPECT_EQ(logic.started, std::vector<std::string>{"quay/c2/q1"});
  EXPECT_EQ(manager.calls, std::vector<std::string>{"LeaveToGame"});
  // The result belongs to one frame. With nothing pending any more, the next call is back to 0.
  EXPECT_EQ(screen.Update(0.3f), 0);
}

TEST_F(ZORFrontEndExtrasTest, ConceptArtNamesComeOnePerLineAndPageWithinTheGrid) {
  const std::string longLine(300, 'x');
  // Five names come out of this text: "a" without its carriage return, "b", an empty name for the
  // blank line, the 300 letters cut to 255, and "last", which counts although no line end follows
  // it.
  files["Data\\Global\\Ui\\concept_art\\concept_art.txt"] = Bytes("a\r\nb\n\n" + longLine + "\nlast");
  screen.Init();
  const auto& names = screen.GetArtNames();
  ASSERT_EQ(names.GetCount(), 5u);
  EXPECT_STREQ(names[0].c_str(), "a");
  EXPECT_STREQ(names[1].c_str(), "b");
  EXPECT_STREQ(names[2].c_str(), "");
  EXPECT_EQ(names[3].Length(), 255u);
  EXPECT_STREQ(names[4].c_str(), "last");

  CorrectingGrid grid(&world.gui.GetEventManager(), 2);
  ASSERT_TRUE(world.gui.GetEventManager().ConnectSignal("FE_Extras", "SendArt", "Test", "grid"));
  // Going back from page 0 has to stay at 0.
  screen.OnPrevArt();
  EXPECT_EQ(screen.GetArtPage(), 0);
  screen.OnNextArt();
  screen.OnNextArt();
  screen.OnNextArt();
  // Three steps were taken over two pages. The screen must take over the page the grid wrote into
  // the message, otherwise its own count would run past the last page.
  EXPECT_EQ(screen.GetArtPage(), 1) << "turned back by the grid";
  EXPECT_EQ(grid.names, 5u);
  screen.OnOpenArt();
  EXPECT_EQ(grid.pagesAsked.back(), 1);

  RecordingSlot<Gui::MessageMovie> large(&world.gui.GetEventManager(), "large");
  ASSERT_TRUE(large.Listen("FE_Extras", "ChangeArt"));
  // Five names give the indices 0 to 4, so -1 and 5 are the nearest values outside on either side.
  // Neither may send a picture.
  for (std::int32_t index : {-1, 5}) {
    Gui::MessageInt message(index);
    screen.OnOpenLarge(message);
  }
  EXPECT_EQ(large.count, 0);
  Gui::MessageInt last(4);
  screen.OnOpenLarge(last);
  EXPECT_EQ(large.count, 1);
  EXPECT_EQ(large.last.command, 2);
  EXPECT_STREQ(large.last.name.c_str(), "last");
}

TEST_F(ZORFrontEndExtrasTest, TheCreditsShowBlanksForCarriageReturnsAndHaveTheirMusic) {
  screen.Init();
  EXPECT_EQ(screen.GetCredits().Length(), 0u) << "no file";
  // The bytes C3 A9 are the UTF-8 form of one character, U+00E9. Each "\r\n" must come out as a
  // blank and a line feed, so the text keeps its length in characters.
  files["Data\\credits_ambx.txt"] = Bytes("Caf\xC3\xA9\r\nCast\r\n");
  screen.LoadCredits();
  EXPECT_EQ(std::u16string(screen.GetCredits().c_str()), u"Caf\u00E9 \nCast \n");

  RecordingSlot<Gui::MessageEmpty> gotoCredits(&world.gui.GetEventManager(), "goto");
  ASSERT_TRUE(gotoCredits.Listen("FE_Extras", "GotoCredits"));
  screen.StartEndCredits();
  screen.OnCloseCredits();
  // In both directions the running music is stopped before the other starts, and closing brings
  // back the track that was stopped on opening.
  EXPECT_EQ(world.sounds.sounds, (std::vector<std::string>{"stop Rez_ErireVad:0", "play Credits:0",
                                                           "stop Credits:0", "play Rez_ErireVad:0"}));
  // Closing the credits must not send "GotoCredits" again, so the count stays at one.
  EXPECT_EQ(gotoCredits.count, 1);
}

TEST_F(ZORFrontEndExtrasTest, OnlyWebAddressesAreOpened) {
  // The values cover an empty text, another scheme, a web address that does not stand at the start
  // of the text, and one proper address. "WebMusic" has no entry at all.
  platform.scriptedSettings().SetText(platform::SettingsRoot::User,
                                      SettingsTextWriter()
                                          .Key(ZOR_SETTINGS_KEY)
                                          .Text("WebAmbx", "")
                                          .Text("WebMaker", "ftp://example.org/")
                                          .Text("WebEngine", "-x https://a")
                                          .Text("WebHints", "https://example.org/hints")
                                          .str());
  for (auto page : {ZORFrontEndExtras::WebPage::Ambx, ZORFrontEndExtras::WebPage::Maker,
                    ZORFrontEndExtras::WebPage::Engine, ZORFrontEndExtras::WebPage::Hints,
                    ZORFrontEndExtras::WebPage::Music})
    screen.OnOpenWebPage(page);
  auto& desktop = static_cast<TestDesktopFiles&>(platform.desktopFiles());
  EXPECT_EQ(desktop.opened(), std::vector<std::string>{"https://example.org/hints"});
  // The scheme alone is no address; one more character is enough.
  EXPECT_FALSE(ZORFrontEndExtras::IsWebAddress("http://"));
  EXPECT_TRUE(ZORFrontEndExtras::IsWebAddress("http://a"));
}

// The shipper's addresses sit in the machine's settings; the user's own
// settings win. At start-up each button shows only when it has a web
// address, and only web addresses reach the desktop's opener.
TEST_F(ZORFrontEndExtrasTest, WebButtonsShowOnlyWithAnAddressAndTheUsersWin) {
  platform.scriptedSettings().SetText(platform::SettingsRoot::Machine,
                                      SettingsTextWriter()
                                          .Key(ZOR_SETTINGS_KEY)
                                          .Text("WebAmbx", "https://machine.example/ambx")
                                          .Text("WebEngine", "file:///etc/passwd")
                                          .Text("WebHints", "https://machine.example/hints")
                                          .Text("WebMusic", "http://machine.example/music")
                                          .str());
  // "WebHints" is stored in both places, so the user's address must be the one opened. "WebMusic"
  // is empty here, and that empty text also wins over the machine's address, so its button is
  // expected to be hidden.
  platform.scriptedSettings().SetText(platform::SettingsRoot::User,
                                      SettingsTextWriter()
                                          .Key(ZOR_SETTINGS_KEY)
                                          .Text("WebHints", "https://user.example/hints?a=1&b=2")
                                          .Text("WebMusic", "")
                                          .str());
  struct Case {
    ZORFrontEndExtras::WebPage page;
    const char* button;
    bool shown;
  };
  const Case cases[] = {{ZORFrontEndExtras::WebPage::Ambx, "OpenAMBX", true},
                        {ZORFrontEndExtras::WebPage::Maker, "OpenCvn", false},
                        {ZORFrontEndExtras::WebPage::Engine, "OpenPellory", false},
                        {ZORFrontEndExtras::WebPage::Hints, "OpenHelp", true},
                        {ZORFrontEndExtras::WebPage::Music, "OpenLyr", false}};
  std::vector<Gui::Button*> buttons;
  for (const Case& c : cases) {
    // The control bears the slot's name, so "Show" plus that name gives the signal to connect:
    // "ShowOpenAMBX" goes to the control "OpenAMBX".
    buttons.push_back(world.Make<Gui::Button>(c.button, 0, 0, 100, 20));
    ASSERT_TRUE(world.gui.GetEventManager().ConnectSignal(
        "FE_Extras", (std::string("Show") + c.button).c_str(), c.button, "EnableVisible"));
  }
  screen.Init();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->IsVisible(), cases[i].shown) << cases[i].button;
    // The slot is called for hidden buttons too. The opened list below therefore checks the slot's
    // own test of the address and not just the hiding.
    screen.OnOpenWebPage(cases[i].page);
  }
  auto& desktop = static_cast<TestDesktopFiles&>(platform.desktopFiles());
  EXPECT_EQ(desktop.opened(),
            (std::vector<std::string>{"https://machine.example/ambx", "https://user.example/hints?a=1&b=2"}));
}

// A screen that connects the buttons' presses to the pages' slots and no
// "ShowOpen..." signal to them: a button whose page has no address is hidden
// all the same, one with an address stays as the screen made it, and a
// control of the same name that opens nothing is left alone.
TEST_F(ZORFrontEndExtrasTest, AButtonWhosePageHasNoAddressIsHiddenWithoutTheScreenConnectingIt) {
  platform.scriptedSettings().SetText(platform::SettingsRoot::User,
                                      SettingsTextWriter()
                                          .Key(ZOR_SETTINGS_KEY)
                                          .Text("WebHints", "https://example.org/hints")
                                          .Text("WebMusic", "not an address")
                                          .str());
  const struct {
    const char* button;
    const char* slot;
    bool shown;
  } cases[] = {{"hints", "OpenHelp", true}, {"music", "OpenLyr", false}, {"maker", "OpenCvn", false}};
  std::vector<Gui::Button*> buttons;
  for (const auto& c : cases) {
    buttons.push_back(world.Make<Gui::Button>(c.button, 0, 0, 100, 20));
    // This connection from a button's signal to a page's slot is the only tie between the two
    // here, and it is what the screen has to follow to find the button.
    ASSERT_TRUE(world.gui.GetEventManager().ConnectSignal(c.button, "left_released", "FE_Extras", c.slot));
  }
  // Hiding by name would catch this control as well, since it shares "music" with a button that
  // must disappear.
  Gui::Button* namesake = world.Make<Gui::Button>("music", 0, 40, 100, 20);
  screen.Init();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    EXPECT_EQ(buttons[i]->IsVisible(), cases[i].shown) << cases[i].button;
  EXPECT_TRUE(namesake->IsVisible());
}

}  // namespace
