/*
 * Runs a chapter core on text files held in memory and checks process states, script buffers,
 * saved code positions and the exact fatal texts. The fixture fills the core's file map, loads
 * section "paris" and leaves it to the tests to start a chapter, which gives the event manager its
 * code. Files must be in the map before LoadSection or StartChapter reads them. Compulsory
 * processes hold ids 0 to 9, so the first game object is 10 and the tests address processes by
 * such numbers. Scripts mostly wait in a native call, which makes the count of turns a measure of
 * who ran in a step.
 */
#include "xq/logic/XQLogicForChaptersCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/MemoryLogic.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogicForChapters.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// A native call that never completes: each turn of the process counts one.
std::vector<std::uint8_t> WaitingCode() {
  // The result is four bytes long. With the two bytes of the global block behind it, the event
  // manager's script has six, and the offsets 4 and 6 in later tests depend on that.
  std::vector<unsigned char> code = ScriptAssembler().Call(0x2000, 0).Finish();
  return {code.begin(), code.end()};
}

// Each named object gets a boolean entry set to TRUE. An empty list still produces the block, only
// without entries.
std::string RunList(const std::vector<std::string>& running) {
  std::string values;
  for (const std::string& name : running) values += "\tB:\t" + name + " = TRUE\r\n";
  return BlockText("run_list", values);
}

std::string EventManagerBlock(const std::vector<std::uint8_t>& code) {
  return BlockText("event_manager", CodeBlockText(code));
}

class XQLogicForChaptersCoreTest : public ::testing::Test {
 protected:
  // Section "paris" with the objects given (type 0, each waiting in a native
  // call once it runs), no scenes but those given, and the globals of the
  // presets.
  void LoadParis(const std::vector<std::string>& objects,
                 const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& scenes = {}) {
    std::string objectList;
    for (const std::string& name : objects) objectList += ObjectBlockText(name, 0);
    core.files["paris/object_list.txt"] = objectList;
    // All objects are created with type 0, so this single script block serves every one of them.
    core.files["paris/script_list.txt"] =
        BlockText("type0", "\tI:\tlob_type = 0\r\n" + CodeBlockText(WaitingCode()));
    std::string sceneList;
    for (const auto& [name, code] : scenes) sceneList += BlockText(name, CodeBlockText(code));
    core.files["translated/paris/scene_list.txt"] = sceneList;
    core.files["translated/global/scene_list.txt"] = "";
    core.files["paris/section_variables.txt"] = BlockText("paris", "\tI:\tlevel = 1\r\n");
    // The globals cover an integer, booleans and a string, so the preset tests can reach a value
    // that is written, one left alone and one whose type is refused.
    core.files["global/global_variables.txt"] = BlockText(
        "global", "\tI:\tcount = 3\r\n\tB:\tflag = FALSE\r\n\tB:\tkeep = TRUE\r\n\tS:\tname = \"x\"\r\n");
    // These two bytes are appended to the event manager code of whichever chapter is started.
    core.files["global/global_event_script.txt"] = EventManagerBlock({1, 0});
    core.files["paris/anim_definitions.txt"] = "";
    AddChapter("ch1", objects);
    // Comes last because it reads the files entered above. "ch1" is only stored at this point; no
    // chapter has been started.
    core.LoadSection("paris");
  }

  // The text in more follows the two standard blocks, which is how the preset tests add their
  // "global" and "paris" blocks.
  void AddChapter(const std::string& name, const std::vector<std::string>& running,
                  const std::string& more = "") {
    core.files["paris/" + name + ".txt"] = RunList(running) + EventManagerBlock(WaitingCode()) + more;
  }

  // Starts "ch1" and lets every game process and the event manager run.
  void StartRunning() {
    core.StartChapter("ch1", 3);
    core.ResetRunnableProcesses();
    // Resuming asserts that the event manager is RS_RUNNABLE, the state in which StartChapter
    // leaves it, so this cannot be called twice in a row.
    core.ResumeEventManager();
  }

  // Adds up the turns of the game processes only, starting at id 10 behind the ten compulsory
  // ones.
  int GameTurns() {
    int turns = 0;
    for (std::uint32_t i = 0; i < core.GetNumGameProcesses(); ++i) turns += core.Turns(10 + i);
    return turns;
  }

  // Returns a boolean as 0 or 1 so that one helper serves both kinds. The variable must exist,
  // since the result is used without a null check, and it must not be the string "name", which
  // would be read as an integer.
  std::int32_t Global(const char* name) {
    XQNamedDataValue* value = core.GetStateVariables()->GetVariable("global", name, XQ_NDT_NO_TYPE_SET);
    return value->GetType() == XQ_NDT_BOOLEAN ? value->GetBoolean() : value->GetInteger();
  }

  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  MemoryChapterLogic logic;
  MemoryChapterCore& core = logic.Core();
};

// The ten compulsory processes are the executive, the event manager and eight scene managers.
// Scene manager n has id n + 1, so scene_manager_8 is 9, and two loaded objects take 10 and 11.
TEST_F(XQLogicForChaptersCoreTest, CompulsoryProcessesAndIds) {
  ASSERT_EQ(core.GetNumCompulsoryProcesses(), 10u);
  const struct {
    std::uint32_t id;
    const char* name;
    std::int32_t type;
  } expected[] = {{0, "executive", 0},
                  {1, "event_manager", 2},
                  {2, "scene_manager_1", 3},
                  {5, "scene_manager_4", 3},
                  {9, "scene_manager_8", 3}};
  for (const auto& e : expected) {
    XQLogicObject* lob = core.GetLogicObjectById(e.id);
    EXPECT_STREQ(lob->GetName(), e.name);
    EXPECT_EQ(lob->GetType(), e.type);
    EXPECT_EQ(core.GetProcessStatusById(e.id), RS_RUNNABLE);
  }
  EXPECT_EQ(core.GetEventManagerScriptAllocationSize(), 4096u);
  LoadParis({"a", "b"});
  std::int32_t first = 0, last = 0;
  core.GetGameObjectIdRange(first, last);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 11);
  EXPECT_STREQ(core.GetLogicObjectById(11)->GetName(), "b");
  // Ready once a section is set and the event manager runs.
  EXPECT_FALSE(core.IsReady());
  core.StartChapter("ch1", 3);
  core.ResumeEventManager();
  EXPECT_TRUE(core.IsReady());
}

// Bare adds nothing to the base class, so no core has been created by the time Init checks for
// one.
TEST_F(XQLogicForChaptersCoreTest, ModuleInitInsistsOnACore) {
  class Bare : public XQLogicForChapters {};
  Bare bare;
  EXPECT_EQ(QyFatalTextOf([&] { bare.Init(); }), "Assert failure: (m_ptrCore)");
}

// Compares turn counts before and after each update. A step is written as E, G, B for both or -
// for neither, so "GEGEGE" means the game processes go first and the two sides never share a step.
// In a G step each of the three objects takes exactly one turn.
TEST_F(XQLogicForChaptersCoreTest, EventManagerAndGameProcessesAlternate) {
  LoadParis({"a", "b", "c"});
  StartRunning();
  std::string steps;
  for (int step = 0; step < 6; ++step) {
    const int em = core.Turns(PROC_EVENT_MANAGER);
    const int game = GameTurns();
    logic.Update(nullptr);
    const bool emRan = core.Turns(PROC_EVENT_MANAGER) > em;
    const bool gameRan = GameTurns() > game;
    steps += emRan ? (gameRan ? "B" : "E") : (gameRan ? "G" : "-");
    if (gameRan) {
      EXPECT_EQ(GameTurns() - game, 3);
    }
  }
  EXPECT_EQ(steps, "GEGEGE");
}

TEST_F(XQLogicForChaptersCoreTest, WithoutGameProcessesTheEventManagerRunsEveryOtherStep) {
  LoadParis({});
  // No game object, so no run list: the event manager gets its code directly.
  const std::vector<std::uint8_t> code = WaitingCode();
  // The process runs on the bytes it is handed, so the vector is kept in a local that lives
  // through all the updates. The pattern "E-E-E" shows that the step belonging to game processes
  // is kept even when there are none.
  core.GetProcessById(PROC_EVENT_MANAGER)->SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  core.ResumeEventManager();
  std::string steps;
  for (int step = 0; step < 5; ++step) {
    const int em = core.Turns(PROC_EVENT_MANAGER);
    logic.Update(nullptr);
    steps += core.Turns(PROC_EVENT_MANAGER) > em ? "E" : "-";
  }
  EXPECT_EQ(steps, "E-E-E");
}

TEST_F(XQLogicForChaptersCoreTest, ScenesRunEveryStep) {
  LoadParis({"a"}, {{"Loop", WaitingCode()}});
  StartRunning();
  // The scene is stored as "Loop" and found as "loop", so the lookup ignores case. StartScene
  // returns 1 on success, and the scene then runs on the first scene manager, taking four turns in
  // four updates rather than alternating.
  ASSERT_EQ(core.GetSceneManager()->StartScene("loop"), 1);
  for (int step = 0; step < 4; ++step) logic.Update(nullptr);
  EXPECT_EQ(core.Turns(PROC_FIRST_SCENE_MANAGER), 4);
}

// After a chapter starts, the event manager is held at RS_RUNNABLE until the running objects
// report ready. Object 10 is running and not ready, so the first update leaves it waiting with no
// turns. Once 10 sets its flag, the next update moves it to RS_RUNNING, although the stopped 11
// never became ready.
TEST_F(XQLogicForChaptersCoreTest, GateWaitsForEveryRunningObjectButNotForParkedOnes) {
  LoadParis({"a", "b"});
  core.StartChapter("ch1", 3);
  core.ResetRunnableProcesses();
  core.GetProcessById(11)->SetStatus(RS_STOPPED);  // "b" is parked, and not ready
  ASSERT_EQ(core.GetProcessStatusById(PROC_EVENT_MANAGER), RS_RUNNABLE);
  logic.Update(nullptr);
  EXPECT_EQ(core.GetProcessStatusById(PROC_EVENT_MANAGER), RS_RUNNABLE);
  EXPECT_EQ(core.Turns(PROC_EVENT_MANAGER), 0);
  static_cast<XQLogicForChaptersObject*>(core.GetLogicObjectById(10))->SetReadyFlag(1);
  logic.Update(nullptr);
  EXPECT_EQ(core.GetProcessStatusById(PROC_EVENT_MANAGER), RS_RUNNING);
  EXPECT_GE(core.Turns(PROC_EVENT_MANAGER), 1);
}

// Pausing and resuming are strict opposites: each asserts the state the other one leaves behind. A
// new core has the event manager at RS_RUNNABLE, so pausing first is fatal, and so is resuming
// twice.
TEST_F(XQLogicForChaptersCoreTest, PauseAndResumeAssertTheEventManagersState) {
  EXPECT_EQ(QyFatalTextOf([&] { core.PauseEventManager(); }),
            "Assert failure: (m_compulsoryRunList[ PROC_EVENT_MANAGER ].process.GetStatus() == "
            "XQProcess::RS_RUNNING)");
  core.ResumeEventManager();
  EXPECT_EQ(QyFatalTextOf([&] { core.ResumeEventManager(); }),
            "Assert failure: (m_compulsoryRunList[ PROC_EVENT_MANAGER ].process.GetStatus() == "
            "XQProcess::RS_RUNNABLE)");
  core.PauseEventManager();
  EXPECT_EQ(core.GetProcessStatusById(PROC_EVENT_MANAGER), RS_RUNNABLE);
}

TEST_F(XQLogicForChaptersCoreTest, LoadingASectionParksTheEventManagerAndLoadsInOrder) {
  LoadParis({"a"});
  const std::vector<std::string> order = {"translated/paris/scene_list.txt",
                                          "translated/global/scene_list.txt", "paris/section_variables.txt",
                                          "paris/object_list.txt", "paris/script_list.txt"};
  auto at = core.opened.begin();
  for (const std::string& file : order) {
    // Each search starts at the previous hit, so the files must appear in this order while others
    // may lie between them. If one is missing, the position stays at the end and the later
    // searches fail as well.
    at = std::find(at, core.opened.end(), file);
    EXPECT_NE(at, core.opened.end()) << file;
  }
  core.StartChapter("ch1", 3);
  core.ResumeEventManager();
  core.opened.clear();
  core.SetSectionChanged(false);
  // Even when the section is already loaded, the call still parks the running event manager, so a
  // caller has to get it resumed afterwards.
  core.LoadSection("paris");  // the same section: nothing more is loaded
  EXPECT_EQ(core.GetProcessStatusById(PROC_EVENT_MANAGER), RS_RUNNABLE);
  EXPECT_TRUE(std::find(core.opened.begin(), core.opened.end(), "paris/object_list.txt") ==
              core.opened.end());
}

TEST_F(XQLogicForChaptersCoreTest, StartingAChapterLoadsItsFilesAndTheEventManagerCode) {
  LoadParis({"a", "b"});
  core.files["paris/anim_definitions.txt"] = BlockText("a", "\tI:\tx = 1\r\n");
  core.StartChapter("ch1", 3);
  EXPECT_TRUE(core.IsNewChapter());
  EXPECT_STREQ(core.GetChapterName(), "ch1");
  EXPECT_EQ(core.GetProcessStatusById(10), RS_RUNNABLE);
  // The chapter's block, then the global block.
  std::vector<std::uint8_t> expected = WaitingCode();
  expected.insert(expected.end(), {1, 0});
  ASSERT_EQ(core.GetEventManagerScriptLength(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), core.GetEventManagerScript()));
  XQProcess* em = core.GetProcessById(PROC_EVENT_MANAGER);
  EXPECT_EQ(em->GetCodeBase(), core.GetEventManagerScript());
  EXPECT_EQ(em->GetStatus(), RS_RUNNABLE);
  EXPECT_TRUE(core.GetStateVariables()->ScopeExists(LM_SCOPENAME_ANIM_DEFINITIONS));
  EXPECT_EQ(core.GetStateVariables()->GetInteger("a", "x"), 1);
  // Positions inside the event-manager code save as 0x100000 | offset.
  EXPECT_EQ(core.CodePointerToToken(core.GetEventManagerScript() + 4), 0x100004u);
  EXPECT_EQ(core.TokenToCodePointer(0x100004),
            reinterpret_cast<const char*>(core.GetEventManagerScript() + 4));
  EXPECT_EQ(core.TokenToCodePointer(0x100006), nullptr);
}

TEST_F(XQLogicForChaptersCoreTest, EventManagerBufferGrowsByAQuarterOrToTheFilesSize) {
  LoadParis({"a"});
  const std::string global = core.files["global/global_event_script.txt"];
  // Files of 5,000 bytes in all: a quarter more (5,120); of 20,000: exactly that.
  const std::size_t totals[] = {5000, 20000};
  // The buffer starts at 4096 bytes. A quarter more is 5120, enough for 5000. From there a quarter
  // more would be 6400, too little for 20000, so the size of the files is used instead.
  const std::uint32_t sizes[] = {5120, 20000};
  // The loaded script runs on its translation, which goes when the buffer is
  // written again.
  std::shared_ptr<XQScriptTranslation> previous;
  for (int i = 0; i < 2; ++i) {
    const std::string name = "grow" + std::to_string(i);
    AddChapter(name, {"a"});
    std::string& text = core.files["paris/" + name + ".txt"];
    // Works out the filler so that both files together reach the wanted total: the block's own
    // tags are subtracted, and the spaces make up the rest except for the two bytes of the line
    // end.
    const std::size_t pad =
        totals[i] - text.size() - global.size() - std::string("{pad}\r\n{\\pad}\r\n").size();
    text += BlockText("pad", std::string(pad - 2, ' ') + "\r\n");
    ASSERT_EQ(text.size() + global.size(), totals[i]);
    core.StartChapter(name.c_str(), 3);
    EXPECT_EQ(core.GetEventManagerScriptAllocationSize(), sizes[i]);
    // The allocation follows the size of the text files, while the script length counts only
    // decoded code: four bytes from the chapter and two from the global block.
    EXPECT_EQ(core.GetEventManagerScriptLength(), 6u);
    EXPECT_EQ(core.GetProcessById(PROC_EVENT_MANAGER)->GetCodeBase(), core.GetEventManagerScript());
    const std::shared_ptr<XQScriptTranslation>& translation =
        core.GetProcessById(PROC_EVENT_MANAGER)->GetTranslation();
    ASSERT_NE(translation, nullptr);
    EXPECT_TRUE(translation->Describes(core.GetEventManagerScript(), 6));
    if (previous) {
      EXPECT_TRUE(previous->IsDropped());
    }
    // Holding a shared pointer keeps the old translation alive after the process has moved on, so
    // the next pass can ask whether it was dropped.
    previous = translation;
  }
}

TEST_F(XQLogicForChaptersCoreTest, MissingRecordsEndInTheirAssertions) {
  LoadParis({"a"});
  // This chapter has a run list but no event_manager block. The failed start must leave the event
  // manager without code.
  core.files["paris/nocode.txt"] = RunList({"a"});
  EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter("nocode", 3); }), "Assert failure: (ptrRecord)");
  EXPECT_FALSE(core.GetProcessById(PROC_EVENT_MANAGER)->HasCode());
  AddChapter("noanim", {"a"});
  // The definitions file has to exist. LoadParis supplies an empty one, and that is accepted, but
  // a file that cannot be opened is fatal.
  core.files.erase("paris/anim_definitions.txt");
  EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter("noanim", 3); }),
            "XQLogicCore::CreateNewDataObjectFromFile: failed to open file. fileName=\"anim_definitions\" "
            "isSectionData=1 isTranslated=0\n");
  // The scene has a variable but no code record, which ends in the same assertion as a chapter
  // without event manager code.
  core.files["translated/rome/scene_list.txt"] = BlockText("Empty", "\tI:\tx = 1\r\n");
  core.files["translated/global/scene_list.txt"] = "";
  core.SetSectionName(nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadSection("rome"); }), "Assert failure: (ptrRecord)");
}

// Starting the chapter that is already current opens no file and does not count as new, but it
// stops the running scene. Either a changed section or a different chapter name leads to a full
// start, and the flag is cleared before the "ch2" part so that the name alone causes it.
TEST_F(XQLogicForChaptersCoreTest, RestartingTheCurrentChapterOnlyStopsScenes) {
  LoadParis({"a"}, {{"Intro", WaitingCode()}});
  core.StartChapter("ch1", 3);
  ASSERT_EQ(core.GetSceneManager()->StartScene("Intro"), 1);
  core.SetSectionChanged(false);
  core.opened.clear();
  core.StartChapter("ch1", 3);
  EXPECT_FALSE(core.IsNewChapter());
  EXPECT_TRUE(core.opened.empty());
  EXPECT_FALSE(core.GetSceneManager()->GetSceneEntry(0).IsRunning());
  // After a section change the same chapter starts again.
  core.SetSectionChanged(true);
  core.StartChapter("ch1", 3);
  EXPECT_TRUE(core.IsNewChapter());
  EXPECT_FALSE(core.opened.empty());
  // Another chapter starts.
  core.SetSectionChanged(false);
  AddChapter("ch2", {"a"});
  core.StartChapter("ch2", 3);
  EXPECT_STREQ(core.GetChapterName(), "ch2");
  EXPECT_EQ(core.opened.back(), "paris/anim_definitions.txt");
}

// The name becomes part of a file path, which is why separators, drive colons and parent steps are
// refused, as are missing, empty and overlong names. Each check comes before a file is opened or
// the current name is changed, as the two lines after the loop confirm.
TEST_F(XQLogicForChaptersCoreTest, StartRefusals) {
  LoadParis({"a"});
  core.opened.clear();
  const struct {
    const char* name;
    std::int32_t mode;
    const char* message;
  } cases[] = {
      {nullptr, 1, "Assert failure: (chapterName)"},
      {"", 1, "Assert failure: (strlen( chapterName ) > 0)"},
      {"ch1", XQ_CHAPTER_MODE_UNDEFINED, "Assert failure: (mode != XQ_CHAPTER_MODE_UNDEFINED)"},
      {"../ch1", 1, "Invalid chapter name '../ch1'"},
      {"a/b", 1, "Invalid chapter name 'a/b'"},
      {"c:x", 1, "Invalid chapter name 'c:x'"},
      {"0123456789012345678901234567890123456789012345678901234567890123", 1,
       "Assert failure: (strlen( chapterName ) < XQ_STRLEN_MEDIUM)"},
  };
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter(c.name, c.mode); }), c.message);
  EXPECT_TRUE(core.opened.empty());
  EXPECT_STREQ(core.GetChapterName(), "");
}

TEST_F(XQLogicForChaptersCoreTest, GlobalFlagPresets) {
  LoadParis({"a"});
  // Presets are integers even for boolean variables: 1 turns flag on, and -2147483648 is the
  // unknown value that leaves keep at TRUE.
  const std::string presets =
      BlockText("global", "\tI:\tcount = 7\r\n\tI:\tflag = 1\r\n\tI:\tkeep = -2147483648\r\n") +
      BlockText("paris", "\tI:\tlevel = 5\r\n");
  // Each start needs a chapter name of its own, because starting the current chapter again would
  // skip the presets.
  for (const char* chapter : {"c1", "c2", "c3", "c4"}) AddChapter(chapter, {"a"}, presets);
  // Only mode 2 writes presets, and only outside a restore. Modes 3 and 1 both leave count at 3,
  // mode 2 does the same while restoring, and c4 finally sets it to 7. A block named after the
  // section also sets the section's own variables.
  core.StartChapter("c1", 3);
  core.StartChapter("c2", 1);  // checks only
  EXPECT_EQ(Global("count"), 3);
  EXPECT_EQ(Global("flag"), 0);
  logic.SetRestoring(true);  // nothing while a saved game is restored
  core.StartChapter("c3", 2);
  EXPECT_EQ(Global("count"), 3);
  EXPECT_EQ(Global("flag"), 0);
  logic.SetRestoring(false);
  core.StartChapter("c4", 2);
  EXPECT_EQ(Global("count"), 7);
  EXPECT_EQ(Global("flag"), 1);
  EXPECT_EQ(Global("keep"), 1);  // unknown leaves it alone
  EXPECT_EQ(core.GetStateVariables()->GetInteger("paris", "level"), 5);
}

TEST_F(XQLogicForChaptersCoreTest, GlobalFlagPresetsAreWrittenWithoutChangeEvents) {
  LoadParis({"a"});
  AddChapter("c1", {"a"}, BlockText("global", "\tI:\tcount = 7\r\n"));
  // Object 10 asks to be told when global.count changes. The preset then takes it from 3 to 7, and
  // still no event may be pending.
  core.GetEventGenerator()->RegisterVariableEvent(10, "global", "count");
  core.StartChapter("c1", 2);
  EXPECT_EQ(Global("count"), 7);
  EXPECT_FALSE(core.GetEventGenerator()->TakePendingEvent(10));
}

// The cases are a variable that does not exist, a string variable that cannot take a preset, a
// boolean given 5, and a preset record that is not an integer. Afterwards flag is still 0, so the
// refused 5 was not written.
TEST_F(XQLogicForChaptersCoreTest, BadGlobalFlagPresets) {
  LoadParis({"a"});
  const struct {
    const char* block;
    const char* message;
  } cases[] = {
      {"\tI:\tnothere = 1\r\n", "Unable to find variable 'global.nothere' setting global flag"},
      {"\tI:\tname = 1\r\n", "invalid global variable type"},
      {"\tI:\tflag = 5\r\n",
       "Assert failure: (preset == XQ_GLOBAL_FALSE || preset == XQ_GLOBAL_TRUE || preset == "
       "XQ_GLOBAL_UNKNOWN)"},
      {"\tS:\tcount = \"x\"\r\n", "Assert failure: (ptrCheckRecord->GetType() == XQ_NDT_INTEGER)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string chapter = "bad" + std::to_string(n++);
    AddChapter(chapter, {"a"}, BlockText("global", c.block));
    EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter(chapter.c_str(), 2); }), c.message);
  }
  EXPECT_EQ(Global("flag"), 0);
}

TEST_F(XQLogicForChaptersCoreTest, SceneListFillsTheStoredScenesAndTheirTokens) {
  const std::vector<std::uint8_t> hello = {'h', 'i', 0, 0};
  const std::vector<std::uint8_t> open = {'n', 'o'};
  LoadParis({"a"}, {{"Hello", hello}, {"Open", open}});
  XQSceneManager& scenes = *core.GetSceneManager();
  ASSERT_EQ(scenes.GetNumStoredScenes(), 2u);
  const XQStoredSceneHeader* first = scenes.GetStoredScene(0);
  EXPECT_STREQ(first->sceneName, "Hello");
  EXPECT_EQ(first->codeLength, 4u);
  // A token holds a code block number above bit 20 and an offset below it. Number 1 is the event
  // manager, so stored scene i has number i + 2: offset 1 in the first scene becomes (2 << 20) |
  // 1.
  EXPECT_EQ(core.CodePointerToToken(first->code + 1), (2u << 20) | 1u);
  EXPECT_EQ(core.CodePointerToToken(scenes.GetStoredScene(1)->code), 3u << 20);
  EXPECT_STREQ(core.TokenToCodePointer(2u << 20), "hi");
  // A token is turned back into a pointer only if its scene exists, the offset lies inside the
  // code and a zero byte follows before the code ends. "Open" holds just 'n' and 'o' without a
  // zero, so reading it as text would run past its end.
  const std::uint32_t refused[] = {
      (4u << 20),        // no third scene
      (2u << 20) | 4u,   // past the scene's code
      (3u << 20),        // the text does not end inside its scene
      0xFFF00000u | 5u,  // the highest scene number
  };
  for (std::uint32_t token : refused) EXPECT_EQ(core.TokenToCodePointer(token), nullptr) << std::hex << token;
}

TEST_F(XQLogicForChaptersCoreTest, ProcessRecordsKeepEventManagerStringsAsTokens) {
  LoadParis({"a"});
  core.StartChapter("ch1", 3);
  XQProcess& em = *core.GetProcessById(PROC_EVENT_MANAGER);
  const char* text = reinterpret_cast<const char*>(core.GetEventManagerScript() + 4);
  // The pushed string points into the event manager's script at offset 4. The record must store it
  // as token 0x100004, because an address would mean nothing once the script is loaded elsewhere.
  em.PushValue(XQExprCell::String(text), TY_STRING);
  XQSaveGameChunkWriter writer("PROCESS_", PROC_EVENT_MANAGER);
  em.Save(writer);
  const std::uint8_t* data = writer.GetDataBuffer().GetData();
  std::vector<std::uint8_t> record(data, data + writer.GetDataBuffer().GetSize());
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 96), 0x100004u);
  const auto& table = writer.GetStringTable();
  const std::vector<std::uint8_t> strings(table.GetBuffer(), table.GetBuffer() + table.GetSize());
  // Takes the pushed value off again, so the one found after Restore can only have come from the
  // record.
  em.PopValue();
  // The first token is valid, 0x100006 lies just past the six bytes of script, and 0x500000 names
  // a fourth scene although none is loaded. Restore answers 0 for the first and 2 for the others.
  for (const std::uint32_t token : {0x100004u, 0x100006u, 0x500000u}) {
    SaveImageBuilder::PutU32(record, 96, token);
    const std::vector<std::uint8_t> image = SaveImageBuilder().Add("PROCESS_", record, strings, 1, 1).Build();
    XQSaveGameImage saveImage(image.data(), static_cast<std::uint32_t>(image.size()));
    const XQSaveGameChunkHeader* chunk = saveImage.FindChunk(nullptr, XQSaveGameChunkId("PROCESS_", 1, 1), 0);
    ASSERT_NE(chunk, nullptr);
    const std::int32_t result = em.Restore(*chunk);
    if (token == 0x100004u) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(em.GetExprValue(0).str, text);
    } else {
      EXPECT_EQ(result, 2) << std::hex << token;
    }
  }
}

TEST_F(XQLogicForChaptersCoreTest, CodeThatSavedPositionsCannotReachIsRefused) {
  LoadParis({"a"});
  // Offsets have 20 bits, so the largest block has 1048575 bytes and this one is a single byte too
  // long. The event manager case reports 1048578 because the two bytes of the global block are
  // counted too.
  const std::vector<std::uint8_t> big(XQ_CODE_TOKEN_OFFSET_LIMIT, 1);
  const std::string bigCode = CodeBlockText(big, 256);
  core.files["paris/script_list.txt"] = BlockText("type0", "\tI:\tlob_type = 0\r\n" + bigCode);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadScriptList(); }),
            "Scripts too large: 1048576 bytes, saved code positions allow at most 1048575");
  core.files["paris/big.txt"] = RunList({"a"}) + BlockText("event_manager", bigCode);
  EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter("big", 3); }),
            "Event-manager script too large: 1048578 bytes, saved code positions allow at most 1048575");

  core.files["translated/rome/scene_list.txt"] = BlockText("Big", bigCode);
  core.files["rome/section_variables.txt"] = "";
  core.files["rome/object_list.txt"] = "";
  core.files["rome/script_list.txt"] = "";
  core.SetSectionName(nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadSection("rome"); }),
            "Scene 'Big' too large: 1048576 bytes, saved code positions allow at most 1048575");

  std::string many;
  // Runs from 0 to 4093 inclusive and so makes 4094 scenes, one too many. Scene numbers start at
  // 2, so 4093 scenes reach 4094, or 0xFFE, and the top number 0xFFF stays unused.
  for (int i = 0; i <= 4093; ++i) many += BlockText("s" + std::to_string(i), CodeBlockText({1, 0}));
  core.files["translated/milan/scene_list.txt"] = many;
  core.files["milan/section_variables.txt"] = "";
  core.files["milan/object_list.txt"] = "";
  core.files["milan/script_list.txt"] = "";
  core.SetSectionName(nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadSection("milan"); }),
            "Too many scenes: 4094, saved code positions allow at most 4093");
}

// Saves a started chapter as text, restores it and expects two forced parameters, the chapter
// popped first and the section second. A start after a restore depends on that order.
TEST_F(XQLogicForChaptersCoreTest, ChapterNameIsSavedAndRestored) {
  LoadParis({"a"});
  core.StartChapter("ch1", 3);
  XQStreamGrowableMemory saved;
  logic.Save(saved);
  const std::string text(reinterpret_cast<const char*>(saved.GetBuffer()), saved.GetSize());
  ASSERT_NE(text.find("chapter_name"), std::string::npos);

  // Restored into a restarted logic, as the game restores into a fresh one.
  logic.Restart();
  XQStreamMemory in(text.data(), static_cast<std::uint32_t>(text.size()));
  ASSERT_TRUE(logic.Restore(in));
  EXPECT_EQ(core.GetNumForcedParameters(), 2u);
  EXPECT_STREQ(core.PopForcedFunctionParameter(), "ch1");
  EXPECT_STREQ(core.PopForcedFunctionParameter(), "paris");

  // A saved game naming a chapter outside the data is refused as damaged.
  logic.Restart();
  std::string damaged = text;
  // Only the name inside the saved text is altered. It breaks the rule that StartChapter applies
  // to names, and the refused restore must leave no forced parameter behind.
  damaged.replace(damaged.find("\"ch1\""), 5, "\"../x\"");
  XQStreamMemory bad(damaged.data(), static_cast<std::uint32_t>(damaged.size()));
  EXPECT_FALSE(logic.Restore(bad));
  EXPECT_EQ(core.GetNumForcedParameters(), 0u);
}

// A restart sets the run counter, the script length and the buffer size back to their initial
// values but keeps the chapter name. The scene manager is bound anew: entry 7 belongs to id 9, the
// first scene process 2 plus 7.
TEST_F(XQLogicForChaptersCoreTest, ResetRecreatesTheSceneManagerAndKeepsTheChapter) {
  LoadParis({"a", "b", "c"});
  StartRunning();
  logic.Update(nullptr);
  EXPECT_EQ(core.GetProcessesRunSinceEventManager(), 3u);
  logic.Restart();
  EXPECT_EQ(core.GetProcessesRunSinceEventManager(), 0u);
  EXPECT_EQ(core.GetEventManagerScriptAllocationSize(), 4096u);
  EXPECT_EQ(core.GetEventManagerScriptLength(), 0u);
  EXPECT_STREQ(core.GetChapterName(), "ch1");
  XQSceneManager& scenes = *core.GetSceneManager();
  ASSERT_EQ(scenes.GetNumSceneEntriesInitialised(), MAX_CONCURRENT_SCENES);
  EXPECT_EQ(scenes.GetSceneEntry(7).GetSceneProcessLob(), core.GetLogicObjectById(9));
}

// A second Init must connect the scene entries to the current process objects, otherwise they
// would refer to the earlier ones. The running scene is stopped, but the stored scene list
// survives, so "Intro" can be started again without loading the section.
TEST_F(XQLogicForChaptersCoreTest, InitialisingAgainBindsTheNewSceneProcesses) {
  LoadParis({"a"}, {{"Intro", WaitingCode()}});
  ASSERT_EQ(core.GetSceneManager()->StartScene("Intro"), 1);
  logic.Init();
  XQSceneManager& scenes = *core.GetSceneManager();
  EXPECT_EQ(scenes.GetNumSceneEntriesInitialised(), MAX_CONCURRENT_SCENES);
  EXPECT_EQ(scenes.GetSceneEntry(0).GetSceneProcessLob(), core.GetLogicObjectById(PROC_FIRST_SCENE_MANAGER));
  EXPECT_FALSE(scenes.GetSceneEntry(0).IsRunning());
  EXPECT_EQ(scenes.GetNumStoredScenes(), 1u);
  EXPECT_EQ(scenes.StartScene("intro"), 1);
}

TEST(XQJoinStringsTest, JoinsIntoAnOwnedText) {
  EXPECT_EQ(XQJoinStrings("walk", ".QPC"), "walk.QPC");
  // A null first part counts as empty text, leaving just the extension.
  EXPECT_EQ(XQJoinStrings(nullptr, ".JOVLIP"), ".JOVLIP");
  const std::string longName(3000, 'a');  // far beyond any fixed buffer
  EXPECT_EQ(XQJoinStrings(longName.c_str(), ".QPC").size(), 3004u);
}

}  // namespace
