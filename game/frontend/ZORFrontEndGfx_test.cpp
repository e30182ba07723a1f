/*
 * Drives the graphics options page through its slots and checks what it publishes, what it writes
 * to the application's display settings and what it asks of the window manager. A slot call
 * changes a choice and the published "FE_Gfx" texts; OnApply carries the choices to the display
 * settings and requests a reset, and the reset callback then keeps or undoes them. Most tests play
 * the window manager's part by calling that callback or by stopping at the request. The last
 * fixture runs a real window manager over a headless device, where Update carries the reset out.
 */
#include "game/frontend/ZORFrontEndGfx.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyNodePtr.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndText.h"
#include "game/frontend/ZORResetDevCallback.h"
#include "gui/GuiString.h"
#include "gui/ValueManager.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingScreenManager.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The text options screen's part in the graphics page, recorded.
class RecordingTextScreen : public ZORFrontEndText {
 public:
  // The null arguments suffice because the three calls the page makes here are overridden and
  // touch nothing but the record.
  RecordingTextScreen() : ZORFrontEndText(nullptr, nullptr, nullptr) {}
  void SetDefaults() override { calls.emplace_back("SetDefaults"); }
  void ShowCurrentSettings() override { calls.emplace_back("ShowCurrentSettings"); }
  void Apply() override { calls.emplace_back("Apply"); }
  std::vector<std::string> calls;
};

// The screen with the files found and the settings files loaded given by
// the test.
class ScriptedGfx : public ZORFrontEndGfx {
 public:
  using ZORFrontEndGfx::ZORFrontEndGfx;
  // Names FileExists reports as present. Fill it before Init or InitQuality, since the set of
  // available qualities is worked out there and a later insert shows only after another
  // InitQuality.
  std::set<std::string> files;
  // One entry per settings file, in load order, as name, source and flag: "data/low.ini pack 1" is
  // a file not marked for reading from disk, applied with flag 1.
  std::vector<std::string> loaded;

 protected:
  // The "T:" prefix tells a text that went through translation ("T:OFF") from one the page formats
  // itself ("85Hz"). The key is widened character by character, which holds for plain ASCII keys.
  void Localize(const char* key, Gui::GString<char16_t>& text) const override {
    text.Assign((u"T:" + std::u16string(key, key + std::char_traits<char>::length(key))).c_str());
  }
  bool FileExists(const char* name) const override { return files.count(name) != 0; }
  // Records the request and reads nothing, so no engine setting changes during these tests.
  void LoadSettingsFile(const char* name, bool fromDisk, std::uint32_t flag) override {
    loaded.push_back(std::string(name) + (fromDisk ? " disk " : " pack ") + std::to_string(flag));
  }
};

// Copies at most eight rates, the number this helper fills in a record; entries after the last
// given rate keep the record's defaults.
QyDisplayModeRecord Mode(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> rates) {
  QyDisplayModeRecord mode;
  mode.m_uiWidth = width;
  mode.m_uiHeight = height;
  for (std::size_t i = 0; i < rates.size() && i < 8; ++i) mode.m_auiRefreshRates[i] = rates[i];
  return mode;
}

// A mode belongs to one window state, so the same sample count needs two records, one with
// windowed 1 and one with 0. Zero samples is the "OFF" entry.
QyAntiAliasModeRecord AntiAlias(std::uint32_t samples, std::uint32_t windowed) {
  QyAntiAliasModeRecord mode;
  mode.m_uiMultisampleType = samples;
  mode.m_uiWindowed = windowed;
  return mode;
}

// A page with its own GUI, window manager lists, ambient manager and recorded neighbours. The
// lists hold fixed data, so the tests can name positions; the page is built but not started, which
// leaves a test free to change lists, files or stored settings before Init.
class ZORFrontEndGfxTest : public ::testing::Test {
 protected:
  // Renderer positions 0 (640 x 480) and 2 (800 x 599) miss the minimum size, the second by one
  // line, so the page's list is 1, 3, 4.
  ZORFrontEndGfxTest() : current(platform) {
    auto& modes = Windows().GetDisplayModes();
    for (const QyDisplayModeRecord& mode :
         {Mode(640, 480, {60}), Mode(800, 600, {60, 75}), Mode(800, 599, {60}), Mode(1024, 768, {85, 100}),
          Mode(1280, 1024, {60})})
      modes.Add(mode);
    // Windowed entries sit at 0 and 3, full-screen ones at 1, 2 and 4. The mixed order makes a
    // position in the page's list differ from the renderer's index.
    auto& antiAlias = Windows().GetAntiAliasModes();
    for (const QyAntiAliasModeRecord& mode :
         {AntiAlias(0, 1), AntiAlias(0, 0), AntiAlias(2, 0), AntiAlias(4, 1), AntiAlias(4, 0)})
      antiAlias.Add(mode);
    Settings() = QyDisplaySettings{};  // 1024 x 768 x 32, 60 Hz, windowed, anti-aliasing 0
    // The page reaches the text options through the manager, so the recorder has to be in place
    // before Init calls it.
    manager.textScreen = &text;
  }
  // Runs before any member is destroyed, so the window manager holds no callback while the page
  // and then the world go away.
  ~ZORFrontEndGfxTest() override { Windows().SetResetCallback(nullptr); }

  QyWindowManager& Windows() { return world.draws.windows; }
  // A reference to the live record, not a copy: writing through it changes the settings in force.
  QyDisplaySettings& Settings() { return *app.GetDisplaySettings(); }
  // Returns "?" when no such output is registered, so a missing value cannot pass for an empty
  // text, which one test expects for "Quality".
  std::u16string Text(const char* name) {
    auto* value =
        Gui::AsValueOut<Gui::GString<char16_t>>(world.gui.GetValueManager().FindOutput("FE_Gfx", name));
    return value ? std::u16string(value->GetValue().c_str(), value->GetValue().Length()) : u"?";
  }
  // -99 marks a missing output; the counts checked here are positive.
  std::int32_t Number(const char* name) {
    auto* value = Gui::AsValueOut<std::int32_t>(world.gui.GetValueManager().FindOutput("FE_Gfx", name));
    return value ? value->GetValue() : -99;
  }
  // The slots take their message by non-const reference, so a named message is built first. M is
  // deduced from the slot, and the value only has to convert to what that message takes.
  template <typename M, typename V>
  void Send(void (ZORFrontEndGfx::*slot)(M&), V value) {
    M message(value);
    (screen.*slot)(message);
  }
  // With the four files present a quality number equals its position in the table: 0 low, 1
  // medium, 2 high, 3 custom.
  void StartWithAllQualities() {
    screen.files = {"data/low.ini", "data/medium.ini", "data/high.ini", "system/custom.ini"};
    screen.Init();
  }

  // The member order matters: the platform precedes the scope that makes it current, and the
  // world, the recorder and the manager precede the page that uses them. Destruction runs the
  // other way, so the page goes first.
  ScopedThrowingFatalReporter reporter;
  QyApp app;
  GuiControlWorld world;
  TestPlatform platform;
  platform::CurrentPlatformScope current;
  QyAmBXLiteManager ambient;
  RecordingTextScreen text;
  RecordingScreenManager manager{&world.gui, nullptr};
  ScriptedGfx screen{&world.gui, nullptr, &manager};
};

// Follows the refresh rate through mode changes: a rate the new mode lists is kept, otherwise its
// first rate is taken.
TEST_F(ZORFrontEndGfxTest, ThePageOffersModesFrom800x600AndShowsTheSettingsInForce) {
  StartWithAllQualities();
  EXPECT_EQ(screen.GetModeList(), (std::vector<std::uint32_t>{1, 3, 4}));
  EXPECT_EQ(Number("NumModes"), 3);
  // A position in the page's list, not the renderer's: position 1 holds renderer index 3, which is
  // 1024 x 768.
  EXPECT_EQ(screen.GetChosenMode(), 1);
  // 60 Hz is not a rate of 1024 x 768: the first rate is shown, 60 kept.
  EXPECT_EQ(screen.GetChosenRefresh(), 0);
  // The rate in force and the rate shown may differ after start-up: position 0 reads 85 Hz while
  // the settings' 60 stays chosen. That kept 60 is what finds 60 Hz on 800 x 600 below.
  EXPECT_EQ(screen.GetChosenRate(), 60u);
  EXPECT_EQ(Number("RefreshModes"), 2);
  EXPECT_EQ(Text("Resolution"), u"1024x768x32");
  EXPECT_EQ(Text("Refresh"), u"85Hz");
  EXPECT_EQ(screen.GetAAList(), (std::vector<std::uint32_t>{0, 3}));
  EXPECT_EQ(Text("AA"), u"T:OFF");
  EXPECT_EQ(text.calls, std::vector<std::string>{"ShowCurrentSettings"});

  // To 800 x 600, which lists 60 Hz: kept; then 75 Hz, which 1024 x 768
  // lacks: its first rate.
  Send(&ZORFrontEndGfx::OnChangeRes, 0);
  EXPECT_EQ(screen.GetChosenRate(), 60u);
  EXPECT_EQ(Text("Refresh"), u"60Hz");
  Send(&ZORFrontEndGfx::OnChangeRefresh, 1);
  EXPECT_EQ(Text("Refresh"), u"75Hz");
  Send(&ZORFrontEndGfx::OnChangeRes, 1);
  EXPECT_EQ(screen.GetChosenRefresh(), 0);
  // Unlike at start-up, a mode change that loses the rate also replaces it: 75 is not among 85 and
  // 100, so 85 becomes the chosen rate.
  EXPECT_EQ(screen.GetChosenRate(), 85u);
  Send(&ZORFrontEndGfx::OnChangeAA, 1);
  EXPECT_EQ(Text("AA"), u"4x");

  // Positions the lists do not hold change nothing.
  for (std::int32_t position : {-1, 3, 1000}) Send(&ZORFrontEndGfx::OnChangeRes, position);
  // Two rates make 0 and 1 valid. Position 2 is just past them, and 8 is past the eight entries
  // the mode helper fills.
  for (std::int32_t position : {-1, 2, 8}) Send(&ZORFrontEndGfx::OnChangeRefresh, position);
  // The windowed list has two entries, so 2 is the first position beyond it.
  for (std::int32_t position : {-1, 2}) Send(&ZORFrontEndGfx::OnChangeAA, position);
  EXPECT_EQ(screen.GetChosenMode(), 1);
  EXPECT_EQ(screen.GetChosenRefresh(), 0);
  EXPECT_EQ(screen.GetChosenAA(), 1);
  EXPECT_EQ(Text("Resolution"), u"1024x768x32");
}

// Switching the window state swaps the list, so the choice is carried over by sample count and not
// by position.
TEST_F(ZORFrontEndGfxTest, TheWindowStateChoosesItsAntiAliasingModes) {
  StartWithAllQualities();
  // The settings' index is beyond the list ("negative" as stored): off.
  Settings().m_uiAntiAlias = 0xFFFFFFFFu;
  screen.ShowCurrentSettings();
  EXPECT_EQ(screen.GetChosenAA(), 0);
  // 4 samples windowed, then full screen: the full-screen mode of 4 samples.
  Send(&ZORFrontEndGfx::OnChangeAA, 1);
  Send(&ZORFrontEndGfx::OnChangeWindowed, false);
  EXPECT_EQ(screen.GetAAList(), (std::vector<std::uint32_t>{1, 2, 4}));
  EXPECT_EQ(Number("AAModes"), 3);
  // Position 1 was 4 samples when windowed (renderer index 3); full screen has 4 samples at
  // position 2 (index 4). Keeping position 1 would have given 2 samples.
  EXPECT_EQ(screen.GetChosenAA(), 2);
  EXPECT_EQ(Text("AA"), u"4x");

  Windows().GetAntiAliasModes().Clear();
  // An empty renderer list and a list with nothing for the current window state stop at two
  // different assertions; this is the first.
  EXPECT_EQ(QyFatalTextOf([&] { screen.ShowCurrentSettings(); }),
            "Assert failure: (g_QyWindowManager.GetAAModes().GetSize()>0)");
  // The renderer's list is no longer empty, but its one mode is full screen while the settings in
  // force are still windowed, as the earlier change was not applied. The filtered list is
  // therefore empty.
  Windows().GetAntiAliasModes().Add(AntiAlias(0, 0));
  EXPECT_EQ(QyFatalTextOf([&] { screen.ShowCurrentSettings(); }),
            "Assert failure: (m_antiAliasIndices.Size()>0)");
}

// Called directly, BuildModeList insists on a usable mode; Init and ShowCurrentSettings on the
// same display go on without one, as the next test shows.
TEST_F(ZORFrontEndGfxTest, NoModeOfAtLeast800x600IsFatal) {
  Windows().GetDisplayModes().Clear();
  Windows().GetDisplayModes().Add(Mode(640, 480, {60}));
  EXPECT_EQ(QyFatalTextOf([&] { screen.BuildModeList(); }),
            "Assert failure: (m_numDisplayModes.GetValue()>0)");
}

TEST_F(ZORFrontEndGfxTest, AStartOnADisplayWithoutSuchAModeGoesOnWithoutChoices) {
  // A small or virtual display: the game runs in its window, the page
  // offers nothing and nothing ends the game.
  Windows().GetDisplayModes().Clear();
  Windows().GetDisplayModes().Add(Mode(640, 480, {60}));
  // The text options are on the page all the same: a subtitles toggle that
  // was not applied goes when the page shows the settings in force.
  ZORFrontEndText textScreen(nullptr, nullptr, nullptr);
  // The real text screen replaces the recorder, because the check is on its state and not on which
  // calls it got.
  manager.textScreen = &textScreen;
  Gui::MessageEmpty toggle;
  textScreen.OnToggleSubtitles(toggle);
  ASSERT_TRUE(textScreen.GetSubtitlesSwitch());
  // An empty text means that no fatal error was raised by either call.
  EXPECT_EQ(QyFatalTextOf([&] {
              screen.Init();
              screen.ShowCurrentSettings();
            }),
            "");
  EXPECT_FALSE(textScreen.GetSubtitlesSwitch());
  // The local text screen ends with this test while the manager lives on in the fixture, so the
  // pointer goes back to the fixture's recorder.
  manager.textScreen = &text;
}

TEST_F(ZORFrontEndGfxTest, QualitiesCountTheFilesFoundAndLoadAfterTheBaseSettings) {
  screen.files = {"data/low.ini", "data/medium.ini", "data/high.ini"};
  screen.Init();
  EXPECT_EQ(Number("NumQualityModes"), 3);
  EXPECT_EQ(screen.GetAppliedQuality(), 0) << "no stored settings";
  // The base file comes first and with flag 0, the quality's own file after it with flag 1.
  // Swapping them would let the base settings override the quality.
  EXPECT_EQ(screen.loaded, (std::vector<std::string>{"system/compat.ini disk 0", "data/low.ini pack 1"}));
  EXPECT_EQ(Text("Quality"), u"T:FE_LOW");
  struct Case {
    std::int32_t quality;
    const char* loaded;
    const char16_t* shown;
  } cases[] = {{1, "data/medium.ini pack 1", u"T:FE_MEDIUM"}, {2, "data/high.ini pack 1", u"T:FE_HIGH"}};
  for (const Case& c : cases) {
    screen.loaded.clear();
    Send(&ZORFrontEndGfx::OnChangeQuality, c.quality);
    EXPECT_EQ(Text("Quality"), c.shown);
    EXPECT_TRUE(screen.loaded.empty()) << "chosen, not applied";
    screen.OnApply();
    EXPECT_EQ(screen.loaded, (std::vector<std::string>{"system/compat.ini disk 0", c.loaded}));
  }
  // Three files give the qualities 0 to 2, so 3 has no entry in the table and its text is empty.
  Send(&ZORFrontEndGfx::OnChangeQuality, 3);
  EXPECT_EQ(Text("Quality"), u"") << "no fourth quality without system/custom.ini";

  // With it, the fourth is read from disk.
  screen.files.insert("system/custom.ini");
  // Looks for the files again; adding the name to the set does not by itself make the fourth
  // quality available.
  screen.InitQuality();
  EXPECT_EQ(Number("NumQualityModes"), 4);
  screen.loaded.clear();
  Send(&ZORFrontEndGfx::OnChangeQuality, 3);
  screen.OnApply();
  // Only the last load is compared, as the base file is loaded before it.
  EXPECT_EQ(screen.loaded.back(), "system/custom.ini disk 1");
}

// The table has positions 0 to 3, so a stored 7 cannot be used as an index and falls back to
// position 2, "FE_HIGH".
TEST_F(ZORFrontEndGfxTest, AStoredDetailOutsideTheTableBecomesHigh) {
  // Must be set before Init, which reads the stored quality. The size, depth, window state,
  // anti-aliasing and rate repeat the fixture's settings, so the detail is the value under test.
  platform.scriptedSettings().SetText(platform::SettingsRoot::User, SettingsTextWriter()
                                                                        .Key(ZOR_SETTINGS_VIDEO_KEY)
                                                                        .U32("width", 1024)
                                                                        .U32("height", 768)
                                                                        .U32("depth", 32)
                                                                        .U32("windowed", 1)
                                                                        .U32("vsync", 1)
                                                                        .U32("aa", 0)
                                                                        .U32("refresh", 60)
                                                                        .U32("gfx_detail", 7)
                                                                        .str());
  StartWithAllQualities();
  EXPECT_EQ(screen.GetAppliedQuality(), 2);
  EXPECT_EQ(Text("Quality"), u"T:FE_HIGH");
}

// Chooses a value for each setting on the page except the quality, and checks that they reach the
// settings and the ambient manager when OnApply runs.
TEST_F(ZORFrontEndGfxTest, ApplyAsksForAResetAndTheOutcomeIsStoredOrUndone) {
  StartWithAllQualities();
  ASSERT_EQ(ambient.IsEnabled(), 1u);
  Send(&ZORFrontEndGfx::OnToggleAMBX, false);
  EXPECT_EQ(ambient.IsEnabled(), 1u) << "the switch waits for Apply";
  Send(&ZORFrontEndGfx::OnChangeRes, 0);
  Send(&ZORFrontEndGfx::OnChangeRefresh, 1);
  // Comes before the anti-aliasing choice because it swaps the list: position 1 then means 2
  // samples full screen. In the other order it would pick 4 windowed samples, carried over to
  // renderer index 4.
  Send(&ZORFrontEndGfx::OnChangeWindowed, false);
  Send(&ZORFrontEndGfx::OnChangeAA, 1);
  screen.OnApply();
  EXPECT_EQ(ambient.IsEnabled(), 0u);
  // The request is merely noted here; no device is reset, so the settings below are the ones asked
  // for.
  EXPECT_EQ(Windows().GetResetRequested(), 1u);
  EXPECT_EQ(Settings().m_uiWidth, 800u);
  EXPECT_EQ(Settings().m_uiHeight, 600u);
  EXPECT_EQ(Settings().m_uiRefreshRate, 75u);
  EXPECT_EQ(Settings().m_uiWindowed, 0u);
  // The settings hold the renderer's index, not the page's position: position 1 of the list 1, 2,
  // 4 is index 2.
  EXPECT_EQ(Settings().m_uiAntiAlias, 2u);
  EXPECT_EQ(text.calls.back(), "Apply");
}

// The defaults move the page's choices and leave the display settings in force alone until
// OnApply.
TEST_F(ZORFrontEndGfxTest, DefaultsAreChosenNotApplied) {
  StartWithAllQualities();
  Send(&ZORFrontEndGfx::OnChangeQuality, 0);
  screen.OnApply();
  // A copy, since Settings() refers to the live record and comparing that with itself would prove
  // nothing.
  const QyDisplaySettings before = Settings();
  screen.OnSetDefaults();
  EXPECT_EQ(screen.GetChosenQuality(), 2);
  // The quality behaves differently from the display settings: it was applied as 0 above, and the
  // defaults bring both the chosen and the applied number to 2.
  EXPECT_EQ(screen.GetAppliedQuality(), 2);
  EXPECT_FALSE(screen.GetWindowedChoice());
  EXPECT_EQ(screen.GetAAList(), (std::vector<std::uint32_t>{1, 2, 4}));
  EXPECT_EQ(screen.GetChosenAA(), 1) << "two samples, full screen";
  EXPECT_EQ(Text("Resolution"), u"1024x768x32");
  EXPECT_FALSE(screen.GetAmbxChoice()) << "no connection";
  EXPECT_EQ(text.calls.back(), "SetDefaults");
  EXPECT_EQ(Settings().m_uiWindowed, before.m_uiWindowed);
  EXPECT_EQ(Settings().m_uiAntiAlias, before.m_uiAntiAlias);
}

// With a null connection the output is switched off at once, without waiting for OnApply, and
// "AllowAmbx" carries true.
TEST_F(ZORFrontEndGfxTest, WithoutAWorkingConnectionTheAmbientOutputGoesOff) {
  RecordingSlot<Gui::MessageBool> allow(&world.gui.GetEventManager(), "allow");
  RecordingSlot<Gui::MessageBool> shown(&world.gui.GetEventManager(), "shown");
  // Both slots have to listen before InitAmbx, because they hold the last message received and
  // would miss one emitted earlier.
  ASSERT_TRUE(allow.Listen("FE_Gfx", "AllowAmbx"));
  ASSERT_TRUE(shown.Listen("FE_Gfx", "SetAMBX"));
  ASSERT_EQ(ambient.IsEnabled(), 1u);
  screen.InitAmbx(nullptr);
  EXPECT_TRUE(allow.last.value);
  EXPECT_FALSE(shown.last.value);
  EXPECT_FALSE(screen.GetAmbxChoice());
  EXPECT_EQ(ambient.IsEnabled(), 0u);
}

// The page over a working ambient connection: the runtime answers, the
// connection node opened it, and the manager holds the menus' script node
// that "Apply" starts.
class ZORFrontEndGfxAmbientTest : public ZORFrontEndGfxTest {
 protected:
  // The runtime is scripted before the connection node is created, since the node opens its
  // connection through it. The resets clear state that lives outside the fixture and could carry
  // over from another test.
  ZORFrontEndGfxAmbientTest() {
    amBXL_ResetForTests();
    QySgAmBxLiteNode::ResetCycleCountdown();
    platform.scriptedAmbientRuntime().ScriptReady();
    auto* definition = new QyDefAmBxLiteNode;
    connectionDefinition.Reset(definition);
    definition->CreateInstance(connection, 0, "QySgAmBxLiteNode", nullptr);
    auto* menus = new QyDefAmBXLiteScriptNode;
    menusDefinition.Reset(menus);
    menus->SetDocuments("<menus/>", "<menus-end/>");
    menus->CreateInstance(menuScript, 0, "ambxFEScene", nullptr);
    // Registers the script node with the ambient manager, which is how OnApply can start it
    // without the page knowing the node.
    ambient.AddSgNode(static_cast<QySgNode*>(menuScript.Get()));
    EXPECT_TRUE(allow.Listen("FE_Gfx", "AllowAmbx"));
    EXPECT_TRUE(shown.Listen("FE_Gfx", "SetAMBX"));
  }
  // Undoes the set-up in reverse: the script node leaves the manager before its pointer is
  // dropped, and the instances go before their definitions.
  ~ZORFrontEndGfxAmbientTest() override {
    ambient.RemoveSgNode(static_cast<QySgNode*>(menuScript.Get()));
    menuScript.Reset();
    connection.Reset();
    menusDefinition.Reset();
    connectionDefinition.Reset();
    amBXL_ResetForTests();
    QySgAmBxLiteNode::ResetCycleCountdown();
  }
  const QySgAmBxLiteNode& Connection() { return *dynamic_cast<QySgAmBxLiteNode*>(connection.Get()); }
  const QySgAmBXLiteScriptNode& Menus() { return *dynamic_cast<QySgAmBXLiteScriptNode*>(menuScript.Get()); }
  std::vector<std::string> Sent() { return platform.scriptedAmbientRuntime().documents(); }
  // Looks for the start document alone, so the script's end document does not count as a start.
  bool SentMenus() {
    for (const std::string& document : Sent())
      if (document == "<menus/>") return true;
    return false;
  }

  QyNodePtr connectionDefinition;
  QyNodePtr menusDefinition;
  QyNodePtr connection;
  QyNodePtr menuScript;
  // Listening from the constructor on, so both hold the latest message when a test calls InitAmbx.
  RecordingSlot<Gui::MessageBool> allow{&world.gui.GetEventManager(), "allow"};
  RecordingSlot<Gui::MessageBool> shown{&world.gui.GetEventManager(), "shown"};
};

// Keeps three things apart: the choice on the page, the output's real state and whether the menus'
// script was started.
TEST_F(ZORFrontEndGfxAmbientTest, OverAWorkingConnectionTheSwitchShowsTheOutputAndApplyCarriesItsToggle) {
  StartWithAllQualities();
  ASSERT_EQ(Connection().IsConnected(), 1u);
  ASSERT_EQ(ambient.IsEnabled(), 1u);
  screen.InitAmbx(&Connection());
  // "AllowAmbx" is false over a working connection and true without one.
  EXPECT_FALSE(allow.last.value);
  EXPECT_TRUE(shown.last.value);
  EXPECT_TRUE(screen.GetAmbxChoice());
  EXPECT_EQ(ambient.IsEnabled(), 1u);

  // Off on the page: the output goes on until "Apply", and the page keeps
  // showing the choice through other changes.
  Send(&ZORFrontEndGfx::OnToggleAMBX, false);
  // Set by hand to match the choice. The output is still on, so if the changes below emitted its
  // real state instead of the choice, this would turn true.
  shown.last.value = false;
  Send(&ZORFrontEndGfx::OnChangeRes, 0);
  Send(&ZORFrontEndGfx::OnChangeQuality, 1);
  EXPECT_EQ(ambient.IsEnabled(), 1u);
  EXPECT_FALSE(shown.last.value) << "the page shows what Apply will do";
  screen.OnApply();
  EXPECT_EQ(ambient.IsEnabled(), 0u);
  EXPECT_FALSE(SentMenus());
  // The page shown again (the options opened anew) shows the output off.
  Send(&ZORFrontEndGfx::OnToggleAMBX, true);
  // Drops the unapplied "on" and takes the choice from the output again, which the apply above
  // switched off.
  screen.ShowCurrentSettings();
  EXPECT_FALSE(screen.GetAmbxChoice());
  EXPECT_FALSE(shown.last.value);

  // On again: the output comes back and the menus' script starts.
  platform.scriptedAmbientRuntime().ClearRecords();
  // The records were just cleared, so a start document found from here on comes from this switch.
  Send(&ZORFrontEndGfx::OnToggleAMBX, true);
  EXPECT_EQ(ambient.IsEnabled(), 0u) << "the switch waits for Apply";
  screen.OnApply();
  EXPECT_EQ(ambient.IsEnabled(), 1u);
  EXPECT_EQ(Menus().IsPlaying(), 1u);
  EXPECT_TRUE(SentMenus());
  // Plays the window manager reporting success, after which the page shows the settings in force,
  // the ambient output among them.
  screen.GetResetCallback().OnDeviceReset();
  EXPECT_TRUE(shown.last.value);
  // An unchanged switch applied again does not start it a second time.
  platform.scriptedAmbientRuntime().ClearRecords();
  // The script starts on the change from off to on, not on each apply with the switch on;
  // otherwise the menus' effects would restart.
  screen.OnApply();
  EXPECT_FALSE(SentMenus());
}

// A working connection does not turn the output on by itself: InitAmbx leaves a disabled output
// disabled.
TEST_F(ZORFrontEndGfxAmbientTest, OverAWorkingConnectionStoredOffTheSwitchIsOfferedOffAndDefaultsToOn) {
  StartWithAllQualities();
  ambient.SetEnabled(0);  // as the stored settings left it
  screen.InitAmbx(&Connection());
  // Depends on the connection and not on the output, so it is false here although the output is
  // off.
  EXPECT_FALSE(allow.last.value);
  EXPECT_FALSE(shown.last.value);
  EXPECT_FALSE(screen.GetAmbxChoice());
  EXPECT_EQ(ambient.IsEnabled(), 0u);

  // The defaults choose it on over a working connection; chosen, shown,
  // applied only by "Apply".
  screen.OnSetDefaults();
  // The default follows the connection: on here, but off in the defaults test that has none.
  EXPECT_TRUE(screen.GetAmbxChoice());
  EXPECT_TRUE(shown.last.value);
  EXPECT_EQ(ambient.IsEnabled(), 0u);
  screen.OnApply();
  EXPECT_EQ(ambient.IsEnabled(), 1u);
  EXPECT_TRUE(SentMenus());
}

// The reset outcome, with the page of the fixture.
class ZORResetDevCallbackTest : public ZORFrontEndGfxTest {};

// Calls the callback directly with both outcomes. The last good settings are what a failure
// returns to and what a success replaces.
TEST_F(ZORResetDevCallbackTest, AFailedResetGoesBackToTheLastGoodSettingsAndASuccessfulOneStoresThem) {
  StartWithAllQualities();
  Send(&ZORFrontEndGfx::OnChangeRes, 0);
  screen.OnApply();
  ASSERT_EQ(Settings().m_uiWidth, 800u);

  // The last good settings (the first ones) are asked for again and shown,
  // with the message.
  screen.GetResetCallback().OnDeviceResetFailed();
  // Back from 800 to the 1024 that was in force at Init; the 800 never became last good because no
  // success was reported for it.
  EXPECT_EQ(Settings().m_uiWidth, 1024u);
  EXPECT_EQ(Settings().m_uiWindowed, 1u);
  EXPECT_EQ(Text("Resolution"), u"1024x768x32");
  EXPECT_EQ(manager.DialogText(), "T:FE_GFX_FAIL");

  // A reset that succeeds stores the settings and makes them the last good.
  Settings().m_uiWidth = 1280;
  Settings().m_uiHeight = 1024;
  // The record was written directly, past the page, so the callback has to take its values from
  // the application's settings and bring the page in line with them.
  screen.GetResetCallback().OnDeviceReset();
  EXPECT_EQ(screen.GetResetCallback().GetLastGoodSettings().m_uiWidth, 1280u);
  EXPECT_EQ(Text("Resolution"), u"1280x1024x32");
  ZORRegistryKey key;
  ASSERT_TRUE(OpenVideoKeyForRead(key));
  EXPECT_EQ(ReadRegistryDword(key.get(), "width"), 1280);
  // The applied quality is stored along with the display settings, under the name the start-up
  // reads it from.
  EXPECT_EQ(ReadRegistryDword(key.get(), "gfx_detail"), screen.GetAppliedQuality());
}

// The page over the engine's own window manager and a headless device whose
// resets a test makes fail.
class ZORResetDevCallbackEngineTest : public ::testing::Test {
 protected:
  // The device's modes are set before the window manager's Init, which runs in the test body and
  // builds its lists from them.
  ZORResetDevCallbackEngineTest() {
    Gpu().SetModes({{800, 600, 60}, {1024, 768, 60}, {1024, 768, 75}});
    Gpu().SetMultisampleTypes({2});
  }
  // The page goes first because its destructor takes its callback back from the window manager.
  // Find is checked for null before the shutdown.
  ~ZORResetDevCallbackEngineTest() override {
    screen.reset();
    if (QyWindowManager* windows = QyWindowManager::Find()) windows->Shutdown();
  }
  TestGpuDevice& Gpu() { return engine.Platform().recordingGpu(); }
  QyWindowManager& Windows() { return QyWindowManager::Get(); }
  QyDisplaySettings& Settings() { return *engine.App().GetDisplaySettings(); }

  ScopedThrowingFatalReporter reporter;
  HeadlessEngine engine;
  // There is no GUI in this fixture, so the test looks at choices, settings and the dialog's text,
  // not at published values.
  RecordingScreenManager manager{nullptr, nullptr};
  // Held by pointer because its constructor registers with the window manager, which the test
  // initialises first.
  std::unique_ptr<ScriptedGfx> screen;
};

// Takes one mode through a refused and then an accepted reset, with Update as the step that
// carries out what OnApply asked for.
TEST_F(ZORResetDevCallbackEngineTest, AModeAppliedThroughAFailingResetFallsBackAndAWorkingOneIsKept) {
  ASSERT_TRUE(engine.OpenFocusedMainWindow());
  ASSERT_EQ(Windows().Init(), 1);
  Windows().SetActive(1);
  screen = std::make_unique<ScriptedGfx>(nullptr, nullptr, &manager);
  // With one file present, quality 0 is the first available entry, here "data/high.ini", although
  // it sits at position 2 in the table.
  screen->files = {"data/high.ini"};
  Windows().Update();  // the first reset, into the starting settings
  ASSERT_TRUE(Windows().IsDeviceReady());
  screen->Init();
  ASSERT_EQ(screen->GetResetCallback().GetLastGoodSettings().m_uiWidth, 1024u);

  // 800 x 600: the device refuses it once; the last good settings are asked
  // for and carried out at the next frame.
  Gui::MessageInt small(0);
  screen->OnChangeRes(small);
  screen->OnApply();
  // The settings change as soon as OnApply runs, before the device has been asked.
  EXPECT_EQ(Settings().m_uiWidth, 800u);
  // One failure only, so the fallback reset in the second Update can succeed.
  Gpu().FailNext(platform::GpuFault::Reset, 1);
  Windows().Update();
  EXPECT_EQ(manager.DialogText(), "T:FE_GFX_FAIL");
  EXPECT_EQ(Settings().m_uiWidth, 1024u);
  // The page follows the fallback too: position 1 is 1024 x 768 again, after position 0 was
  // chosen.
  EXPECT_EQ(screen->GetChosenMode(), 1);
  Windows().Update();
  EXPECT_TRUE(Windows().IsDeviceReady());
  // Read from the window manager, which shows that the fallback was carried out and not just
  // written to the settings.
  EXPECT_EQ(Windows().GetBackBufferWidth(), 1024u);

  // Applied again, it works: stored and kept as the last good settings.
  screen->OnChangeRes(small);
  screen->OnApply();
  Windows().Update();
  EXPECT_TRUE(Windows().IsDeviceReady());
  // Changes only now: the refused attempt at the same size had left it at 1024.
  EXPECT_EQ(screen->GetResetCallback().GetLastGoodSettings().m_uiWidth, 800u);
  ZORRegistryKey key;
  ASSERT_TRUE(OpenVideoKeyForRead(key));
  EXPECT_EQ(ReadRegistryDword(key.get(), "width"), 800);
}

}  // namespace
