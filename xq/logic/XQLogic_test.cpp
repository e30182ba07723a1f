/*
 * Tests the logic module from outside: its clock, restart, save and restore, and the two sources
 * of command scripts, a file and a pipe. The fixture feeds an in-memory core with text blocks in
 * place of data files. The save tests share one path: enter a section, save, restart, restore,
 * then load the section again under the name that the restore left as a forced parameter. The
 * command tests poll a source, look for a pending script and let Update run it.
 */
#include "xq/logic/XQLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"

namespace {

std::string CommandText(const std::vector<std::uint8_t>& code) {
  return BlockText("command", CodeBlockText(code));
}

// The block starts its object with state 0, so a test that later reads another value knows it did
// not come from the file.
std::string ObjectBlockWithState(const std::string& name, int type) {
  return BlockText(name, "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = " + std::to_string(type) +
                             "\r\n\tI:\tstate = 0\r\n");
}

}  // namespace

// Holds a logic on in-memory files, with fatal reports turned into exceptions that QyFatalTextOf
// can read.
class XQLogicTest : public ::testing::Test {
 protected:
  // The clock is a global that outlives a test, so it is zeroed here for the tests that compare
  // exact times.
  XQLogicTest() { g_logicClock = 0.0f; }

  // A section "paris" with its variables, three objects and one type's code.
  void EnterSection() {
    MemoryLogicCore& core = logic.Core();
    core.files["global/global_variables.txt"] = BlockText("global", "\tI:\tcount = 3\r\n");
    core.files["global/global_initialisation.txt"] = BlockText("global", CodeBlockText({0x01, 0x10, 0, 0}));
    core.files["paris/section_variables.txt"] = BlockText("paris_state", "\tF:\tlevel = 1.500000\r\n");
    core.files["paris/object_list.txt"] =
        ObjectBlockWithState("a", 0) + ObjectBlockWithState("b", 0) + ObjectBlockWithState("c", 1);
    const std::vector<unsigned char> code = ScriptAssembler().Call(0x1005, 0).Finish();
    // Objects a and b share the code of type 0, and c alone has type 1. Its four bytes are what
    // the restore test finds as a script length of 4.
    core.files["paris/script_list.txt"] =
        BlockText("t0", "\tI:\tlob_type = 0\r\n" +
                            CodeBlockText(std::vector<std::uint8_t>(code.begin(), code.end()))) +
        BlockText("t1", "\tI:\tlob_type = 1\r\n" + CodeBlockText({1, 2, 3, 4}));
    // The name is passed only when the core has none yet; otherwise null is given.
    LoadSectionData(core.GetSectionName()[0] ? nullptr : "paris");
  }

  // The section loading of a derived core.
  void LoadSectionData(const char* name) {
    // Both the first entry and the load after a restore go through these calls in this order, so a
    // restored game meets the same files as a new one.
    MemoryLogicCore& core = logic.Core();
    core.LoadSection(name);
    core.LoadSectionVariables();
    core.LoadObjectList();
    core.LoadScriptList();
  }

  // Members are built in this order and destroyed in reverse, so the reporter and the platform are
  // in place for the whole life of the logic.
  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  MemoryLogic logic;
};

// A null step still counts a frame but leaves the clock at 0. Update and AdvanceClock then add
// 0.25 each, which makes 0.5, while the frame count rises only to 2 because AdvanceClock runs no
// frame. Both numbers are exact in binary, so plain equality is enough.
TEST_F(XQLogicTest, UpdateStepsTheClockWhenGivenAStep) {
  logic.Update(nullptr);
  EXPECT_EQ(logic.Core().frames, 1);
  EXPECT_EQ(XQLogic::GetLogicClock(), 0.0f);
  const float step = 0.25f;
  EXPECT_TRUE(logic.Update(&step));
  logic.AdvanceClock(&step);
  EXPECT_EQ(logic.Core().frames, 2);
  EXPECT_EQ(XQLogic::GetLogicClock(), 0.5f);
  EXPECT_EQ(logic.GetLastTimeStep(), 0.25f);
}

// Both bounds are inclusive. The 200 draws show that no value falls outside them, not that each
// value comes up.
TEST_F(XQLogicTest, RandomIntegersStayInTheirRange) {
  for (int i = 0; i < 200; ++i) {
    const std::int32_t value = logic.GetRandomInteger(-3, 5);
    EXPECT_GE(value, -3);
    EXPECT_LE(value, 5);
  }
  logic.SetCoreTimeValue(1.0f / 600.0f);
  EXPECT_EQ(logic.Core().GetTimeBudget(), 1.0f / 600.0f);
}

TEST_F(XQLogicTest, RestartGivesAFreshCoreWithItsExecutive) {
  EnterSection();
  // Set beforehand so that the check below shows Restart clearing it.
  logic.SetRestoring(true);
  logic.Restart();
  MemoryLogicCore& core = logic.Core();
  EXPECT_FALSE(logic.IsRestoring());
  EXPECT_EQ(core.GetNumGameProcesses(), 0u);
  // The executive is the one process left, and it takes id 0; game processes therefore start at 1.
  EXPECT_EQ(core.GetNumCompulsoryProcesses(), 1u);
  EXPECT_STREQ(core.GetLogicObjectById(0)->GetName(), "executive");
  EXPECT_FALSE(core.GetStateVariables()->ScopeExists("globals"));
  EXPECT_EQ(XQLogicObject::GetLogic(), &logic);
}

TEST_F(XQLogicTest, SectionSavedAndRestoredKeepsItsVariablesAndProcesses) {
  EnterSection();
  MemoryLogicCore& core = logic.Core();
  XQStateVariables* vars = core.GetStateVariables();
  // The values 7 and 4.5 differ from the 0 and 1.5 in the section's files, so finding them after
  // the reload proves that the saved values win over the freshly loaded ones.
  const std::int32_t seven = 7;
  vars->SetValue("b", "state", XQ_NDT_INTEGER, &seven, XQNDS_NOT_AN_ARRAY, nullptr, true);
  const float level = 4.5f;
  vars->SetValue("paris_state", "level", XQ_NDT_FLOAT, &level, XQNDS_NOT_AN_ARRAY, nullptr, true);
  std::uint8_t checksum[16];
  core.GetScriptsChecksum(checksum);

  XQStreamGrowableMemory saved;
  logic.Save(saved);
  // The header exists only during a restore, so asking for it after a save is fatal.
  EXPECT_EQ(QyFatalTextOf([&] { logic.GetSaveRestoreHeader(); }), "Assert failure: (m_ptrSaveRestoreHeader)");

  logic.Restart();
  XQStreamMemory stream(saved.GetBuffer(), saved.GetSize());
  ASSERT_TRUE(logic.Restore(stream));
  // Restore alone does not finish the job: the logic stays in the restoring state, with its header
  // at hand, until the section is loaded and ResetRunnableProcesses is called.
  EXPECT_TRUE(logic.IsRestoring());
  EXPECT_NE(logic.GetSaveRestoreHeader(), nullptr);
  ASSERT_EQ(core.GetNumForcedParameters(), 1u);
  // The game's change takes the section from the forced parameters.
  LoadSectionData(core.PopForcedFunctionParameter());
  EXPECT_STREQ(core.GetSectionName(), "paris");
  EXPECT_TRUE(core.HasPendingCommandScript());
  EXPECT_TRUE(core.CheckScriptsChecksum(checksum));
  ASSERT_EQ(core.GetNumGameProcesses(), 3u);
  // Ids follow the order of the object list after the executive: a is 1, b is 2 and c is 3.
  EXPECT_STREQ(core.GetLogicObjectById(2)->GetName(), "b");
  EXPECT_EQ(core.GetLogicObjectById(3)->GetType(), 1);
  EXPECT_EQ(core.GetProcessById(3)->GetScriptLength(), 4);
  vars = core.GetStateVariables();
  EXPECT_EQ(vars->GetInteger("b", "state"), 7);
  EXPECT_EQ(vars->GetFloat("paris_state", "level"), 4.5f);
  EXPECT_EQ(vars->GetInteger("global", "count"), 3);
  core.ResetRunnableProcesses();
  EXPECT_FALSE(logic.IsRestoring());
}

TEST_F(XQLogicTest, RestoredSectionNameMustBeAPlainName) {
  EnterSection();
  XQStreamGrowableMemory saved;
  logic.Save(saved);
  std::string text(reinterpret_cast<const char*>(saved.GetBuffer()), saved.GetSize());
  const std::string key = "section_name = \"paris\"";
  const std::size_t at = text.find(key);
  // Without this check a changed save format would leave the text unaltered and the test would try
  // an intact save.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, key.size(), "section_name = \"../../home\"");

  logic.Restart();
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  // A saved game is refused, not fatal.
  EXPECT_FALSE(logic.Restore(stream));
  EXPECT_EQ(logic.Core().GetNumForcedParameters(), 0u);
  EXPECT_FALSE(logic.IsRestoring());
}

// A save cut short or altered anywhere is refused: no fatal report, and the
// logic is as it was, so the same game restores the intact save afterwards.
TEST_F(XQLogicTest, DamagedSaveIsRefusedAndChangesNothing) {
  EnterSection();
  const std::int32_t seven = 7;
  logic.Core().GetStateVariables()->SetValue("b", "state", XQ_NDT_INTEGER, &seven, XQNDS_NOT_AN_ARRAY,
                                             nullptr, true);
  XQStreamGrowableMemory saved;
  logic.Save(saved);
  const std::string text(reinterpret_cast<const char*>(saved.GetBuffer()), saved.GetSize());
  logic.Restart();

  // Replaces the first match only. It uses EXPECT because ASSERT needs a function that returns
  // void, and this one returns the copy.
  auto altered = [&](const std::string& from, const std::string& to) {
    std::string copy = text;
    const std::size_t at = copy.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) copy.replace(at, from.size(), to);
    return copy;
  };
  std::vector<std::string> damaged;
  // For a save of 1000 bytes the cuts keep 0, 5, 250, 500, 750 and 992 bytes.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, text.size() / 4, text.size() / 2,
                                3 * text.size() / 4, text.size() - 8}) {
    damaged.push_back(text.substr(0, cut));
  }
  // Each change breaks one thing: a closing tag, a key, an array index, an entry's type letter, a
  // number's text, or the type of the section name.
  damaged.push_back(altered("{\\header}", "{\\headed}"));
  damaged.push_back(altered("scope_names", "scope_namez"));
  damaged.push_back(altered("[1] = \"", "[2] = \""));
  damaged.push_back(altered("I[", "M["));
  damaged.push_back(altered("I[", "B["));
  damaged.push_back(altered("state = 7", "state = seven"));
  damaged.push_back(altered("section_name = \"paris\"", "section_name = 12"));
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    // The index names the failing case: 0 to 5 are the cuts, 6 to 12 the alterations.
    SCOPED_TRACE(i);
    XQStreamMemory stream(damaged[i].data(), static_cast<std::uint32_t>(damaged[i].size()));
    EXPECT_FALSE(logic.Restore(stream));
    EXPECT_FALSE(logic.IsRestoring());
    EXPECT_EQ(logic.Core().GetNumForcedParameters(), 0u);
    EXPECT_EQ(QyFatalTextOf([&] { logic.GetSaveRestoreHeader(); }),
              "Assert failure: (m_ptrSaveRestoreHeader)");
  }
  // No Restart comes in between, so this restore works only if the thirteen refusals left nothing
  // behind.
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  ASSERT_TRUE(logic.Restore(stream));
  LoadSectionData(logic.Core().PopForcedFunctionParameter());
  EXPECT_EQ(logic.Core().GetStateVariables()->GetInteger("b", "state"), 7);
}

TEST_F(XQLogicTest, CommandFileIsReadOnceAndStaysOnDisk) {
  const std::string text = CommandText({0x01, 0x10, 0x00, 0x00});
  int made = 0;
  // The factory counts how often a file is asked for, which is how the test sees that later polls
  // do not read again.
  xqPlatform.SetFileFactory([&]() -> XQFile* {
    ++made;
    return new MemoryXQFile(std::vector<unsigned char>(text.begin(), text.end()));
  });
  logic.SetCommandFile("COMMAND.TXT");
  logic.PollCommands();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(logic.Core().HasPendingCommandScript());
  logic.Update(nullptr);
  // The cast is unchecked and relies on the in-memory logic making recording objects. The code
  // bytes 01 10 are read low byte first, hence the call id 0x1001.
  auto& executive = static_cast<RecordingLogicObject&>(*logic.Core().GetLogicObjectById(0));
  ASSERT_EQ(executive.calls.size(), 1u);
  EXPECT_EQ(executive.calls[0].id, 0x1001);
  logic.PollCommands();
  EXPECT_EQ(made, 1);
}

TEST_F(XQLogicTest, AbsentCommandFileIsSkippedAndNotLookedForAgain) {
  int made = 0;
  xqPlatform.SetFileFactory([&]() -> XQFile* {
    ++made;
    return new MissingXQFile();
  });
  logic.SetCommandFile("COMMAND.TXT");
  logic.PollCommands();
  logic.PollCommands();
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(logic.Core().HasPendingCommandScript());

  xqPlatform.SetFileFactory([]() -> XQFile* { return new MissingXQFile(true); });
  // Naming a file again makes the next poll look for it. This kind of failure is fatal, unlike the
  // plain absence above.
  logic.SetCommandFile("LOCKED.TXT");
  EXPECT_EQ(QyFatalTextOf([&] { logic.PollCommands(); }), "Failed to open command file [LOCKED.TXT]");
}

TEST_F(XQLogicTest, WithoutAPlatformPipeOneLineIsLoggedAndTheGameGoesOn) {
  TestPlatform headless;
  // Puts a platform without pipes in front of the fixture's until the test ends.
  platform::CurrentPlatformScope scope(headless);
  logic.OpenCommandPipe("calvorn_command");
  EXPECT_FALSE(logic.IsUsingCommandPipe());
  EXPECT_EQ(static_cast<TestDebugOutput&>(headless.debugOutput()).text(),
            "Command pipe 'calvorn_command' not opened: the platform has no command pipes\n");
  logic.PollCommands();
  logic.OpenCommandPipe(nullptr);
  EXPECT_FALSE(logic.IsUsingCommandPipe());
}

TEST_F(XQLogicTest, PipeAnnouncesItselfAndDeliversItsPackets) {
  auto owned = std::make_unique<ScriptedCommandPipe>();
  // The reference stays good after the move below, since moving the owner does not move the pipe
  // itself.
  ScriptedCommandPipe& pipe = *owned;
  pipe.connectResults = {false, false, true};
  xqPlatform.SetNextPipe(std::move(owned));
  logic.OpenCommandPipe("calvorn_command");
  EXPECT_TRUE(logic.IsUsingCommandPipe());
  EXPECT_EQ(&pipe, logic.GetCommandPipe());
  EXPECT_EQ(pipe.mode, 2);
  EXPECT_EQ(pipe.name, "calvorn_command");
  EXPECT_EQ(pipe.connectAttempts, 3);
  // The message is sent with its terminating zero, which has to be appended by hand because a
  // literal turned into a string stops before it.
  EXPECT_EQ(pipe.sent, std::string("[STATUS] Command pipe ready") + '\0');
  EXPECT_EQ(pipe.flushes, 1);

  logic.PollCommands();
  EXPECT_FALSE(logic.Core().HasPendingCommandScript());
  const std::string text = CommandText({0x01, 0x10, 0x00, 0x00});
  // The script is split after 10 bytes, so it becomes pending only if one poll joins the packets
  // before reading them.
  pipe.packets = {text.substr(0, 10), text.substr(10)};
  logic.PollCommands();
  EXPECT_TRUE(pipe.packets.empty());
  EXPECT_TRUE(logic.Core().HasPendingCommandScript());
}

TEST_F(XQLogicTest, PipeGivesUpAfterThreeFailedConnections) {
  auto owned = std::make_unique<ScriptedCommandPipe>();
  ScriptedCommandPipe& pipe = *owned;
  // No connect results are scripted, and the attempts stop at three with no greeting sent.
  xqPlatform.SetNextPipe(std::move(owned));
  logic.OpenCommandPipe("calvorn_command");
  EXPECT_EQ(pipe.connectAttempts, 3);
  EXPECT_TRUE(pipe.sent.empty());
}

TEST_F(XQLogicTest, PipePollReaching4096BytesIsFatal) {
  auto owned = std::make_unique<ScriptedCommandPipe>();
  ScriptedCommandPipe& pipe = *owned;
  pipe.connectResults = {true};
  xqPlatform.SetNextPipe(std::move(owned));
  logic.OpenCommandPipe("calvorn_command");
  // The first packet fits, but 4000 + 200 = 4200 goes past the limit. The comparison is strict, so
  // a total equal to the limit fails as well.
  pipe.packets = {std::string(4000, ' '), std::string(200, ' ')};
  EXPECT_EQ(QyFatalTextOf([&] { logic.PollCommands(); }),
            "Assert failure: (numCommandBytesReceived + packetSize < MAX_COMMAND_SCRIPT_LENGTH)");
}

TEST_F(XQLogicTest, PipeWaitsWhileTheCommandFilesScriptIsPending) {
  auto owned = std::make_unique<ScriptedCommandPipe>();
  ScriptedCommandPipe& pipe = *owned;
  pipe.connectResults = {true};
  xqPlatform.SetNextPipe(std::move(owned));
  logic.OpenCommandPipe("calvorn_command");
  const std::string text = CommandText({0x01, 0x10, 0x00, 0x00});
  xqPlatform.SetFileFactory(
      [&]() -> XQFile* { return new MemoryXQFile(std::vector<unsigned char>(text.begin(), text.end())); });
  logic.SetCommandFile("COMMAND.TXT");
  pipe.packets = {text};
  // The file is served first in a poll. Its script is then pending, so the packet stays in the
  // pipe until Update has run the script.
  logic.PollCommands();
  EXPECT_EQ(pipe.packets.size(), 1u);
  logic.Update(nullptr);
  logic.PollCommands();
  EXPECT_TRUE(pipe.packets.empty());
}
