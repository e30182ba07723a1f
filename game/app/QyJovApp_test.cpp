/*
 * Drives the game's application object through start-up, settings, pack opening, command line and
 * shutdown on a headless platform, and checks what reaches the settings store, message boxes,
 * debug text and scene tree. The fixture gives each test a temporary working folder, an
 * application object and running engine managers; tests that need stored settings applied start
 * the game's own bootstrap themselves. Settings, packs, antialiasing modes and command lines are
 * put in place before the call that reads them. Packs are written as real files, so `GameInit`
 * opens them by the same relative names as the game does.
 */
#include "game/app/QyJovApp.h"
#include "game/app/QySgJovMain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/common/QyStringArray.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QySgNode.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/shell/QyEngineBootstrap.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORGameBootstrap.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "platform/Window.h"
#include "platform/shared/Utf16.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/PackWriter.h"
#include "tests/support/RecordingApplicationParts.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "xq/common/XQBakedMsgs.h"

namespace {

using platform::SettingsRoot;

// Gives a built-in message as UTF-8, since the platform records box texts and window titles as
// byte strings while the message table holds UTF-16.
std::string Baked(std::int32_t id, std::int32_t language) {
  return platform::Utf16::ToUtf8(XQBakedMsgs(id, language));
}

// The game's application over a headless platform and the engine's
// managers, in a folder of its own as the working folder.
class QyJovAppTest : public ::testing::Test {
 protected:
  // `previous` is filled in the initializer list, before the body changes the working folder, so
  // the destructor can go back to it. The application parts are registered and the application
  // made before the engine's bootstrap, which expects the application object to exist.
  QyJovAppTest() : current(platform), previous(std::filesystem::current_path()) {
    // Packs are opened by bare names such as "jov.pak", so the working folder must be the one
    // `WritePack` writes to.
    std::filesystem::current_path(folder.Path());
    QySgJovMain::SetApplicationParts(&parts);
    app = std::make_unique<QyJovApp>();
    app->SetInstance(&platform);
    QyEngineBootstrap::Startup();
  }
  // Undoes the constructor in reverse: the game's managers go before the engine's, and the
  // application object outlives both. The parts pointer is cleared while `parts` still exists, and
  // the working folder is left before `folder` is destroyed, because members are destroyed only
  // after this body.
  ~QyJovAppTest() override {
    ZORGameBootstrap::Teardown();
    QyEngineBootstrap::Teardown();
    app.reset();
    QySgJovMain::SetApplicationParts(nullptr);
    std::filesystem::current_path(previous);
  }

  // Writes in binary mode and replaces a file of the same name. A failed ASSERT returns from this
  // helper only, so the calling test carries on with the pack absent.
  void WritePack(const std::string& name, const std::vector<std::uint8_t>& image) {
    FILE* file = std::fopen(folder.File(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(image.data(), 1, image.size(), file);
    std::fclose(file);
  }
  // Makes a valid pack with one entry built from its own name: "jov.pak" holds
  // "X:\Build\Data\global\jov.pak.txt". That entry is what makes base path 1 come out as
  // "X:\Build".
  void WritePack(const std::string& name) {
    WritePack(name, PackWriter().Add("X:\\Build\\Data\\global\\" + name + ".txt", "text").Build());
  }
  // Reads the settings store, not the application's record, so a match proves the value was
  // written back. An unopenable key gives -100, which can't be confused with -1, a value expected
  // for "gfx_detail".
  std::int32_t StoredVideo(const char* name) {
    ZORRegistryKey key;
    if (!OpenVideoKeyForRead(key)) return -100;
    return ReadRegistryDword(key.get(), name);
  }
  TestSettingsStore& store() { return platform.scriptedSettings(); }

  // Declaration order matters here: `platform` comes before `current`, which refers to it, and is
  // therefore destroyed after it. `parts` likewise precedes `app`.
  TestPlatform platform;
  platform::CurrentPlatformScope current;
  TempDirectory folder;
  std::filesystem::path previous;
  RecordingApplicationParts parts;
  std::unique_ptr<QyJovApp> app;
};

TEST_F(QyJovAppTest, IsTheGamesApplication) {
  EXPECT_EQ(QyJovApp::Find(), app.get());
  EXPECT_STREQ(app->GetAppName().GetText(), "CalvornThessary");
  EXPECT_STREQ(app->QyApp::GetName().GetText(), "Calvorn - Thessary");
  EXPECT_EQ(app->GetIcon(), 103);
  EXPECT_EQ(app->GetEscapeQuits(), 0u);
  EXPECT_EQ(app->GetPauseWhenInactive(), 0u);
  EXPECT_EQ(app->GetInstalledLanguage(), -1);
  EXPECT_NE(app->GetMessageCallback(), nullptr);
  // No game application exists at this point, so the callback lets the window close.
  EXPECT_EQ(app->GetMessageCallback()->OnCloseRequest(), 1);
  EXPECT_STREQ(QyJovApp::ScreenshotFolder("/data", "/home/u").GetText(), "/data/calvorn");
  // "rel" is not an absolute path, so it is passed over as if unset and the folder under the home
  // directory is used.
  EXPECT_STREQ(QyJovApp::ScreenshotFolder("rel", "/home/u").GetText(), "/home/u/.local/share/calvorn");
  EXPECT_STREQ(QyJovApp::ScreenshotFolder(nullptr, nullptr).GetText(), "");
}

// The settings store starts without a video key, which is what marks a first run. Startup fills
// the record with defaults and also stores them, so the next start would find a key.
TEST_F(QyJovAppTest, AFirstRunWritesTheDefaultMode) {
  ZORGameBootstrap::Startup();
  EXPECT_TRUE(app->IsFirstRun());
  EXPECT_EQ(StoredVideo("width"), 1024);
  EXPECT_EQ(StoredVideo("height"), 768);
  EXPECT_EQ(StoredVideo("depth"), 32);
  EXPECT_EQ(StoredVideo("windowed"), 0);
  EXPECT_EQ(StoredVideo("vsync"), 0);
  EXPECT_EQ(StoredVideo("refresh"), 60);
  EXPECT_EQ(StoredVideo("aa"), 0);
  EXPECT_EQ(StoredVideo("gfx_detail"), -1);
  EXPECT_EQ(StoredVideo("ambx"), 1);
  EXPECT_EQ(app->GetDisplaySettings()->m_uiWidth, 1024u);
}

// The stored record mixes unusable and usable values. Width 0, height 600, depth 16 and refresh 0
// become 1024, 768, 32 and 60, so the height doesn't survive on its own; windowed, antialiasing,
// detail level and the ambient switch are kept.
TEST_F(QyJovAppTest, StoredSettingsAreMendedAndTheAmbientSwitchReachesTheManager) {
  store().SetText(SettingsRoot::User, SettingsTextWriter()
                                          .Key(ZOR_SETTINGS_VIDEO_KEY)
                                          .U32("width", 0)
                                          .U32("height", 600)
                                          .U32("depth", 16)
                                          .U32("windowed", 1)
                                          .U32("vsync", 1)
                                          .U32("aa", 1)
                                          .U32("refresh", 0)
                                          .U32("gfx_detail", 2)
                                          .U32("ambx", 0)
                                          .str());
  ZORGameBootstrap::Startup();
  // A stored video key counts as an earlier run even when some of its values have to be replaced.
  EXPECT_FALSE(app->IsFirstRun());
  EXPECT_EQ(QyAmBXLiteManager::Find()->IsEnabled(), 0u);
  const QyDisplaySettings& settings = *app->GetDisplaySettings();
  EXPECT_EQ(settings.m_uiWidth, 1024u);
  EXPECT_EQ(settings.m_uiHeight, 768u);
  EXPECT_EQ(settings.m_uiColourBits, 32u);
  EXPECT_EQ(settings.m_uiRefreshRate, 60u);
  EXPECT_EQ(settings.m_uiWindowed, 1u);
  EXPECT_EQ(settings.m_uiAntiAlias, 1u);
  EXPECT_EQ(app->GetDetailLevel(), 2);
  // The mended values replace the stored ones, so the zero width and refresh rate are gone from
  // the store as well.
  EXPECT_EQ(StoredVideo("width"), 1024);
  EXPECT_EQ(StoredVideo("refresh"), 60);
  EXPECT_EQ(StoredVideo("ambx"), 0);
}

// The start needs the main pack, the audio pack, and either exactly one language pack or all five.
// Two languages are refused just like none, since neither one language nor the full set can be
// assumed.
TEST_F(QyJovAppTest, PackTableOutcomes) {
  struct Case {
    const char* what;
    std::vector<std::string> packs;
    bool refusedMain;
    int started;
    // Compared only for rows that start; the -1 in refused rows is just a filler there.
    std::int32_t language;
  };
  const Case cases[] = {
      {"german only", {"jov.pak", "audio.pak", "german.pak"}, false, 1, 2},
      {"all five",
       {"jov.pak", "audio.pak", "english.pak", "french.pak", "german.pak", "spanish.pak", "italian.pak"},
       false,
       1,
       -1},
      {"english and french", {"jov.pak", "audio.pak", "english.pak", "french.pak"}, false, 0, -1},
      {"no language", {"jov.pak", "audio.pak"}, false, 0, -1},
      {"no main pack", {"audio.pak", "german.pak"}, false, 0, -1},
      {"no audio pack", {"jov.pak", "german.pak"}, false, 0, -1},
      {"refused main pack", {"audio.pak", "german.pak"}, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The managers go down before the files are deleted and come up again on an empty folder, so
    // packs opened by one case can't serve the next. The application object itself is kept across
    // all cases.
    QyEngineBootstrap::Teardown();
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      std::filesystem::remove(entry);
    QyEngineBootstrap::Startup();
    platform.ClearRecords();
    // The user's language is French: the pack messages stay English.
    store().SetText(SettingsRoot::User, SettingsTextWriter().Key(ZOR_SETTINGS_KEY).U32("Language", 1).str());
    for (const std::string& pack : c.packs) WritePack(pack);
    // Ten equal bytes make a file that exists but is no pack, which separates an unreadable main
    // pack from an absent one.
    if (c.refusedMain) WritePack("jov.pak", std::vector<std::uint8_t>(10, 0xAB));
    // Counted per case so that only boxes raised by this `GameInit` are judged: none for a start,
    // exactly one for a refusal.
    const std::size_t boxesBefore = platform.shownMessageBoxes().size();
    EXPECT_EQ(app->GameInit(), c.started);
    if (c.started) {
      EXPECT_EQ(app->GetInstalledLanguage(), c.language);
    }
    EXPECT_EQ(app->GetFileAccessOptions() & 0x2u, 0u);  // loose files only while the packs open
    const auto& boxes = platform.shownMessageBoxes();
    if (c.started) {
      EXPECT_NE(QyJovApp::GetSceneRoot(), nullptr);
      EXPECT_EQ(app->GameShutdown(), 1);
      EXPECT_EQ(QyJovApp::GetSceneRoot(), nullptr);
      EXPECT_EQ(boxes.size(), boxesBefore);
      EXPECT_STREQ(app->GetBasePath(1).GetText(), "X:\\Build");
      EXPECT_NE(QyCameraManager::Find()->GetCameraFlags() & 2u, 0u);
    } else {
      // An ASSERT, because `back()` on an empty list would be undefined.
      ASSERT_EQ(boxes.size(), boxesBefore + 1);
      EXPECT_EQ(boxes.back().text, Baked(3, 0));
      EXPECT_EQ(boxes.back().caption, Baked(0, 0));
      EXPECT_EQ(boxes.back().icon, platform::MessageBoxIcon::Warning);
    }
    if (std::string(c.what) == "no main pack") {
      const std::string text = platform.debugText();
      // Named the way every message names files, with '/'.
      EXPECT_NE(text.find("The game's file ./jov.pak could not be read in the folder"), std::string::npos);
      // The line ends, so that nothing written after it runs on in it.
      EXPECT_EQ(text.back(), '\n');
    }
  }
}

TEST_F(QyJovAppTest, BasePathComesFromTheMainPacksFirstEntry) {
  struct Case {
    const char* entry;
    const char* base;
  };
  // The match needs both backslashes and ignores case. "Data\global\d" lacks the leading one and
  // "\Database\" the closing one, so both give an empty path; "\Data\c" does match, but with no
  // text before it.
  const Case cases[] = {
      {"X:\\Build\\Data\\global\\a.txt", "X:\\Build"},
      {"x:\\build\\DATA\\b", "x:\\build"},
      {"\\Data\\c", ""},
      {"Data\\global\\d", ""},
      {"X:\\Build\\Database\\e", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    WritePack("probe.pak", PackWriter().Add(c.entry, "x").Build());
    QyFile* file = QyFileManager::Get().OpenFile("probe.pak", true);
    ASSERT_NE(file, nullptr);
    QyPackFile pack(QyString("probe"));
    ASSERT_TRUE(pack.ReadDirectory(file));
    EXPECT_STREQ(QyJovApp::BasePathOfPack(pack).GetText(), c.base);
  }
}

TEST_F(QyJovAppTest, NamesFromTheCurrentFolderOrTheDataFolderFindTheSamePackedFile) {
  // Written by hand because two entries are needed: the first sets the base path to "X:\Build",
  // the second is the file looked up below.
  WritePack("jov.pak", PackWriter()
                           .Add("X:\\Build\\Data\\global\\a.txt", "main")
                           .Add("X:\\Build\\Data\\sample\\logic\\b.txt", "logic")
                           .Build());
  for (const char* pack : {"audio.pak", "german.pak"}) WritePack(pack);
  ASSERT_EQ(app->GameInit(), 1);
  // The framework asks from the current folder, the engine from the data
  // folder; both reach the one entry, in any letter case.
  for (const char* name : {".\\data\\sample\\logic\\b.txt", "./data/sample/logic/b.txt",
                           "data/sample/logic/b.txt", "Data\\SAMPLE\\logic\\B.txt"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<QyFile> file(QyFileManager::Get().OpenFile(name, false));
    ASSERT_NE(file, nullptr);
    // Five bytes is the length of "logic"; the other entry, "main", has four, so the size shows
    // which entry was found.
    EXPECT_EQ(file->GetSize(), 5u);
  }
  // The data folder is part of the name: without "data/" the same file is not found.
  EXPECT_EQ(QyFileManager::Get().OpenFile("./sample/logic/b.txt", false), nullptr);
  app->GameShutdown();
}

// Stands for the modes a device lists when it is created.
void SetAntiAliasModes(std::initializer_list<QyAntiAliasModeRecord> modes) {
  // The list belongs to the window manager, and a pick is an index into it, so the order given
  // here decides the expected numbers. Each record holds the multisample type, then the windowed
  // flag it is listed for.
  QyArray<QyAntiAliasModeRecord>& list = QyWindowManager::Get().GetAntiAliasModes();
  list.Clear();
  for (const QyAntiAliasModeRecord& mode : modes) list.Add(mode);
}

TEST_F(QyJovAppTest, AFirstRunPicksTwoSamplesOfTheOtherPresentationMode) {
  for (const char* pack : {"jov.pak", "audio.pak", "german.pak"}) WritePack(pack);
  SetAntiAliasModes({{4, 0}, {2, 0}, {4, 1}, {2, 1}});
  ZORGameBootstrap::Startup();  // first run: full screen
  ASSERT_TRUE(app->IsFirstRun());
  ASSERT_EQ(app->GameInit(), 1);
  app->GameShutdown();
  // The run is full screen (windowed 0), so the pick looks for type 2 with flag 1: {4, 0}, {2, 0}
  // and {4, 1} are passed over and {2, 1} at index 3 is taken.
  EXPECT_EQ(app->GetDisplaySettings()->m_uiAntiAlias, 3u);
  EXPECT_EQ(StoredVideo("aa"), 0);  // not stored here

  app->GetDisplaySettings()->m_uiWindowed = 1;
  app->GetDisplaySettings()->m_uiAntiAlias = 7;
  // For a windowed run the wanted record is {2, 0}, at index 1 of the same list.
  EXPECT_EQ(QyJovApp::PickFirstRunAntiAlias(1), 1);
  // The only type 2 record now has the same flag as the argument, so nothing qualifies.
  SetAntiAliasModes({{2, 1}});
  EXPECT_EQ(QyJovApp::PickFirstRunAntiAlias(1), -1);
}

TEST_F(QyJovAppTest, NoPickWhenSettingsWereStored) {
  for (const char* pack : {"jov.pak", "audio.pak", "german.pak"}) WritePack(pack);
  // Any stored video key makes this a later run, and the first-run pick belongs to first runs
  // only.
  store().SetText(SettingsRoot::User, SettingsTextWriter()
                                          .Key(ZOR_SETTINGS_VIDEO_KEY)
                                          .U32("width", 800)
                                          .U32("height", 600)
                                          .U32("depth", 32)
                                          .U32("windowed", 0)
                                          .U32("vsync", 0)
                                          .U32("aa", 0)
                                          .U32("refresh", 60)
                                          .str());
  SetAntiAliasModes({{2, 1}});
  ZORGameBootstrap::Startup();
  ASSERT_EQ(app->GameInit(), 1);
  app->GameShutdown();
  EXPECT_EQ(app->GetDisplaySettings()->m_uiAntiAlias, 0u);
}

TEST_F(QyJovAppTest, TheSceneRootGoesFirstUnderTheDefaultScene) {
  for (const char* pack : {"jov.pak", "audio.pak", "german.pak"}) WritePack(pack);
  // The scene root is attached under the node of this name, so it must be among the effects
  // manager's nodes before `GameInit` runs.
  QyNodePtr scene(new QySgNode);
  scene->SetName("QyDefaultScene");
  QySfxManager::Find()->AppendSgNode(static_cast<QySgNode*>(scene.Get()));
  ZORGameBootstrap::Startup();
  // The window has to exist before `GameInit`, which sets its title.
  ASSERT_EQ(app->CreateAppWindow(), 1);
  ASSERT_EQ(app->GameInit(), 1);
  EXPECT_EQ(app->GetWindow()->Title(), Baked(0, 0));
  EXPECT_EQ(app->GetWindow()->Icon().width, 32u);
  EXPECT_EQ(app->GetWindow()->Icon().argb.size(), 32u * 32u);
  ASSERT_NE(QyJovApp::GetSceneRoot(), nullptr);
  // The root has to come ahead of children that are already there, not merely be among them.
  EXPECT_EQ(static_cast<QySgNode*>(scene.Get())->GetFirstChild(), QyJovApp::GetSceneRoot());
  ASSERT_NE(QyAmBXLiteManager::Find(), nullptr);
  EXPECT_EQ(QyAmBXLiteManager::Find()->IsEnabled(), 0u);  // no working connection
  EXPECT_EQ(app->GameShutdown(), 1);
  EXPECT_EQ(QyJovApp::GetSceneRoot(), nullptr);
  EXPECT_NE(static_cast<QySgNode*>(scene.Get())->GetFirstChild(), nullptr);  // the effect nodes stay
  app->DestroyAppWindow();
}

TEST_F(QyJovAppTest, CompatOnRunsTheEngineAudioWithoutItsWorker) {
  for (const char* line : {"-compat=on", "-window"}) {
    // The command line is read while the window is created, so it must be set first; each round
    // makes and destroys its own window.
    app->SetCommandLine(line);
    ASSERT_EQ(app->CreateAppWindow(), 1);
    // The second character tells the two lines apart: 'c' for "-compat=on", 'w' for "-window".
    EXPECT_EQ(QyAudioManager::Find()->GetSingleThreaded(), line[1] == 'c' ? 1u : 0u) << line;
    app->DestroyAppWindow();
  }
}

// The engine's viewer mode reads its own three switches from the same
// command line: it reports as unknown only what neither it, the game nor the
// framework reads.
TEST_F(QyJovAppTest, TheViewerModeReportsNoSwitchThatTheGameOrItsFrameworkReads) {
  QyStringArray tokens;
  // Only the last four switches should be reported. "-Audio=off" shows that names are
  // case-sensitive, "-audiox=off" that a longer name is no match, and "-log-nochannel=on" that a
  // log switch must name a known channel.
  QyApp::SplitCommandLine(
      "-startat=section:chapter:set -audio=off -sfx=on -logToConsole -log-gui=on -log-a_message=off "
      "-mutexname=x -loadSaveGame=save1 -commandfile=c.txt -usecommandfile=on -compat=on -dataroot=/d "
      "-logicroot=/l -language=GERMAN -speakers=stereo @more.txt "
      "-window -Audio=off -audiox=off -log-nochannel=on",
      tokens);
  platform.debugOutput().Write("");
  // Start-up may already have written debug text, so only what follows this point is compared, in
  // command line order.
  const std::string before = platform.debugText();
  EXPECT_EQ(app->ApplyViewerSwitches(tokens), nullptr);
  EXPECT_EQ(platform.debugText().substr(before.size()),
            "Calvorn - Thessary, viewer mode: unknown command line switch \"-window\".\n"
            "Calvorn - Thessary, viewer mode: unknown command line switch \"-Audio=off\".\n"
            "Calvorn - Thessary, viewer mode: unknown command line switch \"-audiox=off\".\n"
            "Calvorn - Thessary, viewer mode: unknown command line switch \"-log-nochannel=on\".\n");
}

TEST_F(QyJovAppTest, WithEverySoundOffTheEngineAudioOpensNoDevice) {
  // The device stays closed when the master switch is off or when effects, music and speech are
  // all off. One of the three alone is not enough, as the last row shows.
  const struct {
    const char* line;
    bool opens;
  } cases[] = {{"-audio=off -window", false},
               {"-sfx=off -music=off -speech=off", false},
               {"", true},
               {"-sfx=off", true}};
  for (const auto& c : cases) {
    app->SetCommandLine(c.line);
    ASSERT_EQ(app->CreateAppWindow(), 1);
    EXPECT_EQ(QyAudioManager::Find()->GetOpensAudioDevice(), c.opens) << c.line;
    app->DestroyAppWindow();
  }
}

TEST_F(QyJovAppTest, LogToConsoleSendsTheDebugOutputToTheTerminal) {
  // The bare switch and "=on" turn the output on; other values, such as "1" or "onion", don't.
  // With "-logToConsole=off -logToConsole" the first occurrence decides.
  const struct {
    const char* line;
    bool toConsole;
  } cases[] = {{"-logToConsole=on", true},
               {"-logToConsole", true},
               {"-window -logToConsole -audio=off", true},
               {"-logToConsole=off", false},
               {"-logToConsole=1", false},
               {"-logToConsole=onion", false},
               {"-logToConsoles", false},
               {"-logToConsole=off -logToConsole", false},
               {"-window", false}};
  for (const auto& c : cases) {
    // The flag lives in the platform's debug output, which outlasts the window, so it is reset
    // before each line to keep one round from deciding the next.
    platform.debugOutput().SetToConsole(false);
    app->SetCommandLine(c.line);
    ASSERT_EQ(app->CreateAppWindow(), 1);
    EXPECT_EQ(platform.debugOutput().ReachesStderr(), c.toConsole) << c.line;
    platform.debugOutput().SetToConsole(false);
    app->DestroyAppWindow();
  }
}

TEST_F(QyJovAppTest, AHeadlessRunGoesFromTheLogosToTheMainMenuWithTheTextsOfThePack) {
  // Texts are found in two steps: the index maps the name S_LOADING to number 4, and the table
  // maps number 4 to the words. The check on the translated text needs both files to be read.
  const std::string index = "{gui_text}\r\n\tI:\tS_LOADING = 4\r\n{\\gui_text}\r\n";
  const std::vector<unsigned char> table = NumberedTextFile(u"4 Loading from the pack\r\n");
  // Base path 1 comes from the main pack's first entry; the logic's files
  // are looked up behind it from the data root on, here in the language
  // pack.
  WritePack("jov.pak");
  WritePack("audio.pak");
  // With English as the only language pack the installed language is 0, and the text table is read
  // from the ENGLISH folder.
  WritePack("english.pak", PackWriter()
                               .Add("X:\\Build\\Data\\global\\logic\\gui_text_lookup.txt", index)
                               .Add("X:\\Build\\Data\\global\\logic\\ENGLISH\\text.txt",
                                    std::vector<std::uint8_t>(table.begin(), table.end()))
                               .Build());
  // Drops the files held by the recording parts and reads through the platform instead, so that
  // the texts really come from the packs written above.
  parts.files.clear();
  parts.filesFromPlatform = true;
  QyNodePtr scene(new QySgNode);
  scene->SetName("QyDefaultScene");
  QySfxManager::Find()->AppendSgNode(static_cast<QySgNode*>(scene.Get()));
  // The in-game interface's icons, which every frame reaches, are made in memory.
  PreloadInterfaceIcons();
  ZORGameBootstrap::Startup();
  ASSERT_EQ(app->CreateAppWindow(), 1);
  ASSERT_EQ(app->GameInit(), 1);
  auto* root = static_cast<QySgJovMain*>(QyJovApp::GetSceneRoot());
  ASSERT_NE(root, nullptr);
  ZORApplicationPC& game = *root->GetApplication();
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_LOADING")), u"Loading from the pack");
  EXPECT_EQ(game.GetState(), ZOR_APP_STATE_LOGOS);

  // The legal notice for ten seconds, then the four movies of their own length.
  QyFrameState::SetFrameDelta(0.5f);
  // Ten seconds at half a second a frame take 20 frames, and the four movies are moved on by hand,
  // so 40 frames leave room to spare. The limit turns a sequence that never ends into a failed
  // state check rather than a hang.
  for (int frame = 0; frame < 40 && game.GetState() == ZOR_APP_STATE_LOGOS; ++frame) {
    // The screen starts each item after a fade and reports a movie's end.
    ZORLogoManager& logos = *parts.logoManager;
    const std::int32_t item = logos.GetCurrentIndex();
    // The index can reach the queue's length once the last item is done, so it is checked before
    // the queue is read. A duration of 0 marks an item that lasts until its movie reports the end,
    // which is imitated here.
    if (item < static_cast<std::int32_t>(logos.GetQueue().GetCount()) &&
        logos.GetQueue()[static_cast<std::uint32_t>(item)].duration == 0.0f)
      logos.StartMoveNextLogo();
    logos.NextLogo();
    static_cast<platform::ManualClock&>(platform.manualClock()).Advance(500000000);
    root->Update();
    root->Render();
  }
  EXPECT_EQ(game.GetState(), ZOR_APP_STATE_FRONT_END);
  // Exactly one call: the change of state must open the menu once, not on every frame.
  EXPECT_EQ(parts.log.Matching("frontEnd.ShowMainMenu").size(), 1u);
  EXPECT_EQ(parts.frontEnd->GetMode(), ZOR_FE_MODE_MAIN);
  // A close request in the front end opens the exit question instead.
  EXPECT_FALSE(game.OnCloseRequest());
  EXPECT_EQ(parts.log.Matching("frontEnd.RequestExit").size(), 1u);

  EXPECT_EQ(app->GameShutdown(), 1);
  app->DestroyAppWindow();
}

TEST_F(QyJovAppTest, ManagerInitFailures) {
  std::snprintf(QyApp::GetErrorText(), QyApp::ERROR_TEXT_SIZE, "device lost");
  // Only a window or audio manager failure brings boxes; for the camera manager the start is still
  // abandoned with 0, but silently.
  EXPECT_EQ(app->OnManagerInitFailed(QyCameraManager::Find()), 0);
  EXPECT_TRUE(platform.shownMessageBoxes().empty());

  EXPECT_EQ(app->OnManagerInitFailed(QyWindowManager::Find()), 0);
  // Two boxes in order: the error itself, then the notice that the text was copied.
  ASSERT_EQ(platform.shownMessageBoxes().size(), 2u);
  EXPECT_EQ(platform.shownMessageBoxes()[0].text, Baked(2, 0));
  EXPECT_EQ(platform.shownMessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
  EXPECT_EQ(platform.shownMessageBoxes()[1].text,
            "The error message has been copied to the clipboard. Please paste it in to the bug report.");
  EXPECT_EQ(platform.shownMessageBoxes()[1].caption, "Bug report");
  EXPECT_EQ(platform.clipboardText(), std::optional<std::string>("device lost"));

  // A copy that fails brings no notice.
  platform.SetClipboardFails(true);
  EXPECT_EQ(app->OnManagerInitFailed(QyWindowManager::Find()), 0);
  // Two boxes from the call before plus one new error box.
  EXPECT_EQ(platform.shownMessageBoxes().size(), 3u);
  // The error text is static and would otherwise carry over into later tests.
  std::memset(QyApp::GetErrorText(), 0, QyApp::ERROR_TEXT_SIZE);
}

TEST_F(QyJovAppTest, AlreadyRunningSpeaksTheUsersLanguage) {
  // The language is stored under the machine root only, with nothing under the user's, and must
  // still be found. The game's bootstrap hasn't run here, so the message can't depend on it.
  store().SetText(SettingsRoot::Machine, SettingsTextWriter().Key(ZOR_SETTINGS_KEY).U32("Language", 2).str());
  app->OnAlreadyRunning();
  ASSERT_EQ(platform.shownMessageBoxes().size(), 1u);
  EXPECT_EQ(platform.shownMessageBoxes()[0].text, Baked(6, 2));
  EXPECT_EQ(platform.shownMessageBoxes()[0].caption, Baked(0, 2));
  EXPECT_EQ(platform.shownMessageBoxes()[0].icon, platform::MessageBoxIcon::Warning);
}

}  // namespace
