/*
 * Tests the logic core on data files held in memory: a test puts block text into `core.files`
 * under a path such as "paris/object_list.txt", calls a loader and checks the processes, scripts
 * and variables that result. Object lists are loaded before script lists, because scripts are laid
 * out for processes that already exist. Fatal reports come back as text through `QyFatalTextOf`,
 * so a test can check the exact message and go on with the same core. The hex decoder is also
 * compared with the C library.
 */
#include "xq/logic/XQLogicCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEvent.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQMD5.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGameChunkWriter.h"

namespace {

// Builds one object-list block whose block name and `lob_name` agree. Private code is added only
// when `code` is not empty. `objcode_offset` starts at -1 and is overwritten by the script loader
// for an object with private code; in the layout test below, "b" gets 100 while "a" keeps -1.
std::string ObjectBlock(const std::string& name, int type, const std::vector<std::uint8_t>& code = {}) {
  std::string values =
      "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = " + std::to_string(type) + "\r\n";
  if (!code.empty()) values += CodeBlockText(code);
  values += "\tI:\tobjcode_offset = -1\r\n";
  return BlockText(name, values);
}

// Builds one script-list block for a type. Unlike `ObjectBlock` it passes even empty code on to
// `CodeBlockText`, so a type can be listed without code bytes.
std::string TypeBlock(const std::string& name, int type, const std::vector<std::uint8_t>& code) {
  return BlockText(name, "\tI:\tlob_type = " + std::to_string(type) + "\r\n" + CodeBlockText(code));
}

// Makes bytes that tell their own position, so misplaced code shows up in a comparison. Values
// wrap at 256: 300 bytes starting from 7 reach 255 at index 248 and go on with 0 at index 249.
std::vector<std::uint8_t> CountingBytes(std::size_t n, std::uint8_t first) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

std::string RunListWithFlags(const std::vector<std::pair<std::string, bool>>& entries) {
  std::string values;
  for (const auto& [name, run] : entries)
    values += "\tB:\t" + name + " = " + (run ? "TRUE" : "FALSE") + "\r\n";
  return BlockText("run_list", values);
}

// Reads "%2x" at every third character with the C library, stopping where
// no byte is read or at the line's end.
std::vector<std::uint8_t> ScanfDecode(const std::string& line) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < line.size(); at += 3) {
    unsigned value = 0;
    // `%2x` skips leading white space before it counts its two characters, so a pair that starts
    // one column late is still read: at index 3 of "0A  1B" it finds a space and then 1B.
    // Comparing with 1 catches both a mismatch (0) and the end of the text (EOF).
    if (std::sscanf(line.c_str() + at, "%2x", &value) != 1) break;
    // The conversion accepts a sign within its two characters, so "-5" yields the negated unsigned
    // value and the cast keeps its low byte, 0xFB.
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

std::vector<std::uint8_t> Decode(const std::string& line) {
  std::vector<std::uint8_t> bytes(line.size());
  const std::uint32_t n =
      XQLogicCore::DecodeHexLine(line.c_str(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  bytes.resize(n);
  return bytes;
}

}  // namespace

// Fixture with a core in section "paris", so section files are looked up under "paris/". Members
// are built in declaration order and destroyed in reverse: the reporter and platform are in place
// before the logic module starts and outlive it, and `core` refers into `logic`.
class XQLogicCoreTest : public ::testing::Test {
 protected:
  XQLogicCoreTest() { core.SetSectionName("paris"); }

  // Three objects of types 0, 0 and 1 in section "paris".
  void LoadThreeObjects() {
    // Ids follow the order of the blocks. The executive holds id 0, so a, b and c become 1, 2 and
    // 3.
    core.files["paris/object_list.txt"] = ObjectBlock("a", 0) + ObjectBlock("b", 0) + ObjectBlock("c", 1);
    core.LoadObjectList();
  }

  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  MemoryLogic logic;
  MemoryLogicCore& core = logic.Core();
};

TEST_F(XQLogicCoreTest, StartsWithTheExecutiveAsItsOnlyProcess) {
  EXPECT_EQ(core.GetNumCompulsoryProcesses(), 1u);
  EXPECT_EQ(core.GetNumGameProcesses(), 0u);
  EXPECT_STREQ(core.GetLogicObjectById(0)->GetName(), "executive");
  EXPECT_EQ(core.GetProcessStatusById(0), RS_RUNNABLE);
  EXPECT_EQ(core.FindLogicObjectIdByName("EXECUTIVE"), 0);
  EXPECT_EQ(core.FindLogicObjectIdByName("nobody"), -1);
  EXPECT_EQ(XQLogicCore::GetLogicModule(), &logic);
  std::int32_t first = 0, last = 0;
  // With no game objects the range is empty, written as last = first - 1, so a loop from first to
  // last runs zero times.
  core.GetGameObjectIdRange(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 0);
}

TEST_F(XQLogicCoreTest, ObjectListMakesStoppedGameProcessesAfterTheExecutive) {
  LoadThreeObjects();
  ASSERT_EQ(core.GetNumGameProcesses(), 3u);
  const char* names[] = {"a", "b", "c"};
  for (std::uint32_t id = 1; id <= 3; ++id) {
    EXPECT_EQ(core.GetProcessById(id)->GetProcessID(), static_cast<std::int32_t>(id));
    EXPECT_EQ(core.GetProcessStatusById(id), RS_STOPPED);
    EXPECT_STREQ(core.GetLogicObjectById(id)->GetName(), names[id - 1]);
    EXPECT_EQ(core.FindLogicObjectIdByName(names[id - 1]), static_cast<std::int32_t>(id));
    EXPECT_EQ(core.FindLogicObjectIdByHash(XQHashStr::Hash(names[id - 1])), static_cast<std::int32_t>(id));
  }
  EXPECT_EQ(core.GetLogicObjectById(3)->GetType(), 1);
  EXPECT_EQ(core.GetLogicObjectByName("B"), core.GetLogicObjectById(2));
  EXPECT_EQ(core.GetLogicObjectByName("d"), nullptr);
  // The hash of "C" finds the object named "c", so hashing has to ignore case just as the name
  // search does.
  EXPECT_EQ(core.GetLogicObjectByHash(XQHashStr::Hash("C")), core.GetLogicObjectById(3));
  EXPECT_TRUE(core.GetStateVariables()->ScopeExists("object_list"));
  std::int32_t first = 0, last = 0;
  core.GetGameObjectIdRange(first, last);
  EXPECT_EQ(last - first + 1, 3);
}

// There are 3 + 1 = 4 processes, so 4 is the first id refused. An id of -1 converts to 4294967295
// and fails the same unsigned comparison, so negative ids need no test of their own.
TEST_F(XQLogicCoreTest, IdsOutOfRangeFailTheAssertionEvenWhenNegative) {
  LoadThreeObjects();
  const std::string message = "Assert failure: (id < ( m_numGameProcs + m_numCompulsoryProcs ))";
  EXPECT_EQ(QyFatalTextOf([&] { core.GetProcessById(4); }), message);
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicObjectById(static_cast<std::uint32_t>(-1)); }), message);
  EXPECT_EQ(QyFatalTextOf([&] { core.GetProcessStatusById(static_cast<std::uint32_t>(-1)); }), message);
}

TEST_F(XQLogicCoreTest, MissingDataFileIsFatalWithItsFlags) {
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadObjectList(); }),
            "XQLogicCore::CreateNewDataObjectFromFile: failed to open file. fileName=\"object_list\" "
            "isSectionData=1 isTranslated=0\n");
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  EXPECT_EQ(QyFatalTextOf([&] { core.CreateNewDataObjectFromFile(store, found, "text", false, true); }),
            "XQLogicCore::CreateNewDataObjectFromFile: failed to open file. fileName=\"text\" "
            "isSectionData=0 isTranslated=1\n");
  // The flags choose the path: without section data the folder is "global", and a translated file
  // gets "translated/" in front.
  EXPECT_EQ(core.opened.back(), "translated/global/text.txt");
}

TEST_F(XQLogicCoreTest, EmptyDataFilesReadAsStoresWithoutBlocks) {
  core.files["paris/object_list.txt"] = "";
  core.files["paris/script_list.txt"] = "";
  core.files["paris/run_a.txt"] = "";
  core.files["global/global_initialisation.txt"] = "";
  std::unique_ptr<XQNamedDataStore> store;
  // A value other than 0 shows that the call itself writes the count.
  std::uint32_t found = 7;
  core.CreateNewDataObjectFromFile(store, found, "object_list", true, false);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(store->GetNumBlocks(), 0u);

  core.LoadObjectList();
  EXPECT_EQ(core.GetNumGameProcesses(), 0u);
  core.LoadScriptList();
  EXPECT_EQ(core.GetScriptArraySize(), 0u);
  core.RunGlobalInitialisation();
  EXPECT_FALSE(core.HasPendingCommandScript());
  // An empty run list names -1 objects, like a missing block.
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadRunList("run_a"); }),
            "Runlist 'run_a' contains -1 objects but should have 0");
}

// A run list is matched by name, not by position, and case is ignored: "B" sets process 2. TRUE
// makes a process runnable and FALSE leaves it stopped.
TEST_F(XQLogicCoreTest, RunListSetsStatusesAndRefusesWrongLists) {
  LoadThreeObjects();
  core.files["paris/run_a.txt"] = RunListWithFlags({{"c", true}, {"a", false}, {"B", true}});
  core.LoadRunList("run_a");
  EXPECT_EQ(core.GetProcessStatusById(1), RS_STOPPED);
  EXPECT_EQ(core.GetProcessStatusById(2), RS_RUNNABLE);
  EXPECT_EQ(core.GetProcessStatusById(3), RS_RUNNABLE);

  // The first two lists fail the count check: one names 2 of the 3 objects, the other has no
  // `run_list` block and counts as -1. The last two name three objects and pass it, but
  // "executive" resolves to id 0 and "nobody" to -1, both below the number of compulsory
  // processes, which is 1.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{run_list}\r\n\tB:\ta = TRUE\r\n\tB:\tb = TRUE\r\n{\\run_list}\r\n",
       "Runlist 'bad' contains 2 objects but should have 3"},
      {"{other}\r\n\tB:\ta = TRUE\r\n{\\other}\r\n", "Runlist 'bad' contains -1 objects but should have 3"},
      {"{run_list}\r\n\tB:\ta = TRUE\r\n\tB:\tb = TRUE\r\n\tB:\texecutive = TRUE\r\n{\\run_list}\r\n",
       "Assert failure: (runListPosition >= (XQint32)m_numCompulsoryProcs)"},
      {"{run_list}\r\n\tB:\ta = TRUE\r\n\tB:\tb = TRUE\r\n\tB:\tnobody = TRUE\r\n{\\run_list}\r\n",
       "Assert failure: (runListPosition >= (XQint32)m_numCompulsoryProcs)"},
  };
  for (const auto& c : cases) {
    core.files["paris/bad.txt"] = c.text;
    EXPECT_EQ(QyFatalTextOf([&] { core.LoadRunList("bad"); }), c.message) << c.text;
  }
}

// A `lob_name` of the wrong type and a missing `lob_type` end in the same report, as neither gives
// a usable record.
TEST_F(XQLogicCoreTest, ObjectListRecordOfTheWrongTypeIsRefused) {
  core.files["paris/object_list.txt"] = BlockText("a", "\tI:\tlob_name = 3\r\n\tI:\tlob_type = 1\r\n");
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadObjectList(); }), "Assert failure: (ptrRecord)");
  core.files["paris/object_list.txt"] = BlockText("a", "\tS:\tlob_name = \"a\"\r\n");
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadObjectList(); }), "Assert failure: (ptrRecord)");
}

TEST_F(XQLogicCoreTest, ObjectOfAnUnknownTypeIsRefusedWithoutLeakingIt) {
  // The leak checker at the end of the test sees an object a thrown report
  // left behind.
  core.files["paris/object_list.txt"] = ObjectBlock("a", 5);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadObjectList(); }), "Object type 5 not handled in XQLogic");
  XQProcess process;
  // The qualified name calls the base version directly instead of dispatching to an override in
  // the test core.
  EXPECT_EQ(QyFatalTextOf([&] { core.XQLogicCore::CreateNewLogicObject(&process, 7, "b"); }),
            "Object type 7 not handled in XQLogic");
}

// The array holds type 0's 100 bytes, then b's 10 private bytes at 100 to 109, then type 1's 20
// bytes at 110 to 129: 130 in all.
TEST_F(XQLogicCoreTest, ScriptArrayHoldsEachTypesCodeThenItsObjectsPrivateCode) {
  core.files["paris/object_list.txt"] =
      ObjectBlock("a", 0) + ObjectBlock("b", 0, CountingBytes(10, 0xA0)) + ObjectBlock("c", 1);
  core.LoadObjectList();
  core.files["paris/script_list.txt"] =
      TypeBlock("first", 0, CountingBytes(100, 0)) + TypeBlock("second", 1, CountingBytes(20, 100));
  core.LoadScriptList();

  ASSERT_EQ(core.GetScriptArraySize(), 130u);
  const unsigned char* array = core.GetScriptArray();
  for (std::uint32_t i = 0; i < 100; ++i) ASSERT_EQ(array[i], i);
  for (std::uint32_t i = 0; i < 10; ++i) ASSERT_EQ(array[100 + i], 0xA0 + i);
  for (std::uint32_t i = 0; i < 20; ++i) ASSERT_EQ(array[110 + i], 100 + i);
  // Processes of one type share one base and length. The length covers the private code of the
  // type's objects, 100 + 10 = 110, even for "a", which has none of its own.
  for (std::uint32_t id : {1u, 2u}) {
    EXPECT_EQ(core.GetProcessById(id)->GetCodeBase(), array);
    EXPECT_EQ(core.GetProcessById(id)->GetScriptLength(), 110);
  }
  EXPECT_EQ(core.GetProcessById(3)->GetCodeBase(), array + 110);
  EXPECT_EQ(core.GetProcessById(3)->GetScriptLength(), 20);
  XQStateVariables* vars = core.GetStateVariables();
  EXPECT_EQ(vars->GetInteger("b", "objcode_offset"), 100);
  EXPECT_EQ(vars->GetInteger("a", "objcode_offset"), -1);
  // A token is the byte offset from the start of the array, so it does not depend on the address
  // the array was loaded at.
  EXPECT_EQ(core.CodePointerToToken(array), 0u);
  EXPECT_EQ(core.CodePointerToToken(array + 110), 110u);
}

// A new script list frees the old scripts: a process whose type the new list
// lacks is ended, so nothing runs (or saves) freed code.
TEST_F(XQLogicCoreTest, NewScriptListEndsProcessesItHasNoCodeFor) {
  LoadThreeObjects();
  core.files["paris/script_list.txt"] =
      TypeBlock("first", 0, CountingBytes(8, 0)) + TypeBlock("second", 1, CountingBytes(8, 0));
  core.LoadScriptList();
  XQProcess& third = *core.GetProcessById(3);
  ASSERT_TRUE(third.HasCode());
  // Gives the process a position and a stack value to lose. The string points at the start of type
  // 1's code, at offset 8, in the array that the next load frees.
  third.SetProgramCounter(4);
  third.PushValue(XQExprCell::String(reinterpret_cast<const char*>(core.GetScriptArray() + 8)), TY_STRING);
  // Each type's block is translated once for all its processes, and the
  // translations go with the scripts.
  const std::shared_ptr<XQScriptTranslation> old = core.GetProcessById(1)->GetTranslation();
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->Describes(core.GetScriptArray(), 8));
  EXPECT_EQ(core.GetProcessById(2)->GetTranslation(), old);
  EXPECT_TRUE(third.GetTranslation()->Describes(core.GetScriptArray() + 8, 8));
  core.files["paris/script_list.txt"] = TypeBlock("first", 0, CountingBytes(6, 0));
  core.LoadScriptList();
  // `old` still holds a reference, so the translation can be asked about its state after the
  // processes have let go of it.
  EXPECT_TRUE(old->IsDropped());
  EXPECT_TRUE(core.GetProcessById(1)->GetTranslation()->Describes(core.GetScriptArray(), 6));
  EXPECT_EQ(third.GetTranslation(), nullptr);
  EXPECT_EQ(core.GetProcessById(1)->GetCodeBase(), core.GetScriptArray());
  EXPECT_FALSE(third.HasCode());
  EXPECT_EQ(third.GetProgramCounter(), 0);
  EXPECT_EQ(third.GetTopOfExprStack(), 0u);
  // Its turn finds no code (ASan would see a read of the old array).
  core.GetScriptVM()->RunProcess(&third);
  EXPECT_EQ(third.GetStatus(), RS_RUNNABLE);
}

// An empty code block adds nothing to the array: 8 + 0 = 8 bytes. Its process reports having no
// code.
TEST_F(XQLogicCoreTest, TypeWithoutAnyCodeGivesItsProcessesNone) {
  core.files["paris/object_list.txt"] = ObjectBlock("a", 0) + ObjectBlock("c", 1);
  core.LoadObjectList();
  core.files["paris/script_list.txt"] =
      TypeBlock("first", 0, CountingBytes(8, 0)) + TypeBlock("second", 1, {});
  core.LoadScriptList();
  EXPECT_EQ(core.GetScriptArraySize(), 8u);
  EXPECT_TRUE(core.GetProcessById(1)->HasCode());
  EXPECT_FALSE(core.GetProcessById(2)->HasCode());
}

// The code blocks add up to 10 + 4 + 4 = 18 bytes, but placing the object's private code after
// both blocks of its type would take 4 + 10 + 4 + 10 = 28. The bounds check has to stop this
// before the copy.
TEST_F(XQLogicCoreTest, TypeListedTwiceIsRefusedBeforeItOverrunsTheArray) {
  core.files["paris/object_list.txt"] = ObjectBlock("a", 1, CountingBytes(10, 0));
  core.LoadObjectList();
  core.files["paris/script_list.txt"] =
      TypeBlock("first", 1, CountingBytes(4, 0)) + TypeBlock("again", 1, CountingBytes(4, 0));
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadScriptList(); }),
            "Assert failure: (offset <= m_scriptArraySize && pi->objCodeSize <= m_scriptArraySize - offset)");
}

TEST(XQLogicCoreHexTest, ReadsOneByteAtEveryThirdCharacter) {
  // The character between two pairs is not looked at, so "-" and "+" serve as well as a space.
  // Reading ends at the first position without a hex digit: "zz 00" gives nothing although a valid
  // pair follows. A single digit counts as a byte, so "0A 1" ends in 0x01.
  const struct {
    const char* line;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"0A 1B ff", {0x0A, 0x1B, 0xFF}},
      {"0a-1B+ff", {0x0A, 0x1B, 0xFF}},
      {"zz 00", {}},
      {"", {}},
      {"0A 1", {0x0A, 0x01}},
      {"0A 1Bx", {0x0A, 0x1B}},
      {"0A  1B", {0x0A, 0x1B}},
      {"7f g1", {0x7F}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.line), c.bytes) << '"' << c.line << '"';
    EXPECT_EQ(Decode(c.line), ScanfDecode(c.line)) << '"' << c.line << '"';
  }
}

TEST(XQLogicCoreHexTest, AgreesWithTheCLibraryOnRandomLines) {
  // A fixed seed gives the same lines on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  const char alphabet[] = "0123456789abcdefABCDEF  \t+-xXg0000";
  for (int n = 0; n < 20000; ++n) {
    std::string line(random() % 12, ' ');
    // `sizeof alphabet - 1` leaves out the terminating NUL, which would end the text early for
    // `sscanf`.
    for (char& c : line) c = alphabet[random() % (sizeof alphabet - 1)];
    ASSERT_EQ(Decode(line), ScanfDecode(line)) << '"' << line << '"';
  }
}

TEST_F(XQLogicCoreTest, CodeBlocksJoinTheirLinesAndCopyNoFurtherThanAsked) {
  XQNamedDataStore store;
  const std::string text =
      BlockText("b", "\tH[2]:\tcode_block\r\n\t\t[0] = \"01 02 03\"\r\n\t\t[1] = \"04 zz 05\"\r\n");
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store.TextRead(stream);
  const XQNamedDataValue* record = store.GetVar("b", "code_block", 0);
  std::vector<std::uint8_t> seen;
  EXPECT_EQ(XQLogicCore::ForEachHexByte(record, [&](std::uint8_t byte) { seen.push_back(byte); }), 4u);
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  std::uint8_t out[3] = {};
  // The return value is the number of bytes in the block, not the number stored: 4 against room
  // for 3. A caller can compare it with its capacity to notice code that did not fit.
  EXPECT_EQ(XQLogicCore::CopyCodeBlock(record, out, 3), 4u);
  EXPECT_EQ(out[2], 3);
}

TEST_F(XQLogicCoreTest, GameProcessesRunInTurnFromTheSavedPosition) {
  core.files["paris/object_list.txt"] = ObjectBlock("p0", 1) + ObjectBlock("p1", 1) + ObjectBlock("p2", 1) +
                                        ObjectBlock("p3", 1) + ObjectBlock("p4", 1);
  core.LoadObjectList();
  // The script makes one native call, and the test core logs the name of the object that receives
  // it, so the log shows the running order.
  const std::vector<unsigned char> code = ScriptAssembler().Call(0x1005, 0).Finish();
  core.files["paris/script_list.txt"] =
      TypeBlock("t", 1, std::vector<std::uint8_t>(code.begin(), code.end()));
  core.LoadScriptList();
  for (std::uint32_t id = 1; id <= 5; ++id) core.GetProcessById(id)->SetStatus(RS_RUNNING);
  core.SetCurrentGameProc(3);
  core.RunGameProcesses();
  // The position counts game processes from 0, so 3 means p3, which has id 4. The pass wraps after
  // p4, and five steps from 3 lead back to 3.
  EXPECT_EQ(core.callLog, (std::vector<std::string>{"p3", "p4", "p0", "p1", "p2"}));
  EXPECT_EQ(core.GetCurrentGameProc(), 3u);
  EXPECT_EQ(core.GetNumProcsRunThisPass(), 5u);

  // Stopped and runnable processes are visited but not run.
  core.callLog.clear();
  core.GetProcessById(2)->SetStatus(RS_STOPPED);
  core.RunGameProcesses();
  EXPECT_EQ(core.GetNumProcsRunThisPass(), 5u);

  // 7 is no known status. It is reported when the pass reaches the process, and the text gives id
  // 2 although p1 is at position 1, since the executive takes id 0.
  core.GetProcessById(2)->SetStatus(7);
  EXPECT_EQ(QyFatalTextOf([&] { core.RunGameProcesses(); }), "Illegal status 7 for Process 2 (name 'p1')");
  EXPECT_EQ(QyFatalTextOf([&] { core.RunGameProcesses(true); }), "Assert failure: (!restrictTime)");
}

// No scripts are loaded here, so the step from runnable to running does not depend on code. The
// stopped process is left alone, and the call also clears the module's restoring flag.
TEST_F(XQLogicCoreTest, RunnableProcessesRestartFromTheirCodeAndEndTheRestore) {
  LoadThreeObjects();
  core.GetProcessById(2)->SetStatus(RS_RUNNABLE);
  logic.SetRestoring(true);
  core.ResetRunnableProcesses();
  EXPECT_EQ(core.GetProcessStatusById(1), RS_STOPPED);
  EXPECT_EQ(core.GetProcessStatusById(2), RS_RUNNING);
  EXPECT_FALSE(logic.IsRestoring());
}

TEST_F(XQLogicCoreTest, TwoCommandScriptsWaitAndAThirdIsFatal) {
  XQNamedDataStore store;
  const std::vector<unsigned char> code = ScriptAssembler().Call(0x1001, 0).Finish();
  const std::string text =
      BlockText("command", CodeBlockText(std::vector<std::uint8_t>(code.begin(), code.end())));
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store.TextRead(stream);

  // Two scripts can wait at once. The refused third leaves both in place, as the two runs below
  // show.
  core.ReceiveCommandScript(store, "command", 100);
  core.ReceiveCommandScript(store, "command", 100);
  EXPECT_TRUE(core.HasPendingCommandScript());
  EXPECT_EQ(QyFatalTextOf([&] { core.ReceiveCommandScript(store, "command", 100); }),
            "Command scripts arrived too fast to be processed");

  auto& executive = static_cast<RecordingLogicObject&>(*core.GetLogicObjectById(0));
  // The executive waits in its call, so it keeps its code.
  executive.results = {0, 0};
  core.RunPendingCommandScript();
  const unsigned char* firstBuffer = core.GetProcessById(0)->GetCodeBase();
  ASSERT_EQ(executive.calls.size(), 1u);
  EXPECT_EQ(executive.calls[0].id, 0x1001);
  EXPECT_TRUE(core.HasPendingCommandScript());
  // Ends the wait of the executive's native call, so that the second script can take its place.
  core.GetProcessById(0)->SetPendingFunction(-1, 0, false);
  core.RunPendingCommandScript();
  EXPECT_EQ(executive.calls.size(), 2u);
  EXPECT_FALSE(core.HasPendingCommandScript());
  // A reference into the buffer that runs next is token 0.
  EXPECT_EQ(core.CodePointerToToken(firstBuffer + 2), 0u);

  // The script has 4 bytes and the limit is 3. The refused script leaves nothing pending.
  EXPECT_EQ(QyFatalTextOf([&] { core.ReceiveCommandScript(store, "command", 3); }),
            "Command script too large - got 4 bytes, maximum is 3");
  EXPECT_FALSE(core.HasPendingCommandScript());
  // A maximum above the buffer's size grows the buffer.
  core.ReceiveCommandScript(store, "command", 5000);
  EXPECT_TRUE(core.HasPendingCommandScript());
  EXPECT_EQ(QyFatalTextOf([&] { core.ReceiveCommandScript(store, "nothing", 100); }),
            "Assert failure: (ptrRecord)");
}

TEST_F(XQLogicCoreTest, CodeTokensOutsideTheScriptsAreFatal) {
  const unsigned char* array = core.SetScriptArray(reinterpret_cast<const unsigned char*>("abc\0def\0"), 8);
  EXPECT_EQ(core.CodePointerToToken(array + 4), 4u);
  EXPECT_STREQ(core.TokenToCodePointer(4), "def");
  // The two directions differ on bad input: a token past the end gives null, while a pointer
  // outside the array is a fatal report.
  EXPECT_EQ(core.TokenToCodePointer(8), nullptr);
  const char outside[] = "x";
  EXPECT_EQ(QyFatalTextOf([&] { core.CodePointerToToken(outside); }),
            "Assert failure: (bytes >= m_scriptArray && bytes < m_scriptArray + m_scriptArraySize)");
}

// The parameters form a stack of three, popped in reverse order. Null is stored as an empty name,
// so it still takes a slot. A name of 255 characters is accepted and one of 256 refused.
TEST_F(XQLogicCoreTest, ForcedParametersStackThreeNamesOfAtMost255Characters) {
  core.PushForcedFunctionParameter("chapter");
  core.PushForcedFunctionParameter(nullptr);
  core.PushForcedFunctionParameter(std::string(255, 's').c_str());
  EXPECT_EQ(QyFatalTextOf([&] { core.PushForcedFunctionParameter("fourth"); }),
            "Assert failure: (m_numforcedFunctionParameters < MAX_SCRIPT_FUNCTION_PARAMETERS)");
  EXPECT_EQ(std::strlen(core.PopForcedFunctionParameter()), 255u);
  EXPECT_STREQ(core.PopForcedFunctionParameter(), "");
  EXPECT_EQ(QyFatalTextOf([&] { core.PushForcedFunctionParameter(std::string(256, 's').c_str()); }),
            "Assert failure: (strlen( name ) < XQ_STRLEN_LARGE)");
  // The refused long name took no slot, so the first push is next.
  EXPECT_STREQ(core.PopForcedFunctionParameter(), "chapter");
  EXPECT_EQ(QyFatalTextOf([&] { core.PopForcedFunctionParameter(); }),
            "Assert failure: (m_numforcedFunctionParameters > 0)");
  core.PushForcedFunctionParameter("x");
  core.ClearForcedParameters();
  EXPECT_EQ(core.GetNumForcedParameters(), 0u);
}

TEST_F(XQLogicCoreTest, SectionNameIsAPlainNameWithItsAlias) {
  const char* target = nullptr;
  // The alias follows the section name: "section" resolves to "paris" now and to nothing once the
  // name is cleared.
  EXPECT_TRUE(core.GetAliasManager()->ResolveName("section", target));
  EXPECT_STREQ(target, "paris");
  EXPECT_TRUE(core.IsReady());

  // A section name becomes a folder in file paths, so separators, a colon and ".." are refused.
  // The name in force stays as it was.
  const struct {
    std::string name;
    const char* message;
  } refused[] = {
      {"../paris", "Invalid section name '../paris'"},
      {"a/b", "Invalid section name 'a/b'"},
      {"a\\b", "Invalid section name 'a\\b'"},
      {"..", "Invalid section name '..'"},
      {"c:x", "Invalid section name 'c:x'"},
      {std::string(256, 'n'), "Assert failure: (strlen( sectionName ) < XQ_STRLEN_LARGE)"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(QyFatalTextOf([&] { core.SetSectionName(r.name.c_str()); }), r.message);
    EXPECT_STREQ(core.GetSectionName(), "paris");
  }
  core.SetSectionName(std::string(255, 'n').c_str());
  EXPECT_EQ(std::strlen(core.GetSectionName()), 255u);
  core.SetSectionName(nullptr);
  EXPECT_FALSE(core.IsReady());
  EXPECT_FALSE(core.GetAliasManager()->ResolveName("section", target));
}

TEST_F(XQLogicCoreTest, LoadSectionTakesANewSectionAndTheGlobalsOnce) {
  core.SetSectionName(nullptr);
  core.files["global/global_variables.txt"] = BlockText("global", "\tI:\tcount = 3\r\n");
  // Null stands for the section already loaded, so without one it is an error.
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadSection(nullptr); }), "Assert failure: (sectionName)");
  // An alias set before the change must not survive into the new section.
  core.GetAliasManager()->SetAlias("player", "a");
  core.LoadSection("rome");
  EXPECT_STREQ(core.GetSectionName(), "rome");
  EXPECT_TRUE(core.GetSectionChanged());
  const char* target = nullptr;
  EXPECT_FALSE(core.GetAliasManager()->ResolveName("player", target));
  EXPECT_EQ(core.GetStateVariables()->GetInteger("global", "count"), 3);
  // Clears the log and then the flag, so that a second load of the same section would show in
  // either.
  core.opened.clear();
  core.SetSectionChanged(false);
  core.LoadSection(nullptr);
  core.LoadSection("rome");
  EXPECT_FALSE(core.GetSectionChanged());
  EXPECT_TRUE(core.opened.empty());

  core.files["rome/section_variables.txt"] = BlockText("rome_obj", "\tI:\tx = 1\r\n");
  core.LoadSectionVariables();
  // The scope carries the section's name, not the name of the block in the file. The second call
  // below opens nothing, so the log still holds one path.
  EXPECT_TRUE(core.GetStateVariables()->ScopeExists("rome"));
  core.LoadSectionVariables();
  EXPECT_EQ(core.opened.size(), 1u);
}

TEST_F(XQLogicCoreTest, GlobalInitialisationBecomesACommandScript) {
  core.files["global/global_initialisation.txt"] = BlockText("global", CodeBlockText({1, 2, 3, 4}));
  core.files["global/global_variables.txt"] = BlockText("global", "\tI:\tcount = 3\r\n");
  // The initialisation file is read on a first load. The previous test does not set this flag and
  // gets by without that file, although a missing file is fatal.
  core.SetFirstLoad(true);
  core.LoadSection("rome");
  EXPECT_TRUE(core.HasPendingCommandScript());
}

TEST_F(XQLogicCoreTest, ChangedScriptsFailTheChecksumWithoutEndingTheProgram) {
  TestPlatform headless;
  // Makes the headless platform current until the end of the test, so the failed check's message
  // lands in its debug output where the test can read it.
  platform::CurrentPlatformScope scope(headless);
  std::vector<std::uint8_t> scripts = CountingBytes(300, 7);
  core.SetScriptArray(scripts.data(), 300);
  std::uint8_t saved[16];
  core.GetScriptsChecksum(saved);
  std::uint8_t expected[16];
  XQMD5::Digest(scripts.data(), scripts.size(), expected);
  EXPECT_EQ(std::memcmp(saved, expected, 16), 0);
  EXPECT_TRUE(core.CheckScriptsChecksum(saved));

  scripts[150] ^= 1;
  core.SetScriptArray(scripts.data(), 300);
  EXPECT_FALSE(core.CheckScriptsChecksum(saved));
  // A mismatch shows in the return value and a debug line, not in a fatal report, so the caller
  // can go on.
  EXPECT_EQ(static_cast<TestDebugOutput&>(headless.debugOutput()).text(), "scripts checksum check failed\n");
}

TEST_F(XQLogicCoreTest, ResetKeepsTheGlobalEventsAndTheCompulsoryProcesses) {
  LoadThreeObjects();
  CountingEvent event;
  core.GetScriptEventManager()->AddEvent(&event);
  core.PushForcedFunctionParameter("kept");
  XQStateVariables* oldVars = core.GetStateVariables();
  core.Reset();
  EXPECT_EQ(core.GetNumGameProcesses(), 0u);
  EXPECT_FALSE(core.IsReady());
  EXPECT_FALSE(core.GetStateVariables()->ScopeExists("object_list"));
  (void)oldVars;
  EXPECT_EQ(core.GetNumCompulsoryProcesses(), 1u);
  EXPECT_EQ(core.GetNumForcedParameters(), 1u);
  EXPECT_EQ(core.GetScriptEventManager()->GetEvent(0), &event);
  // The kept event has to work as well: a trigger after the reset reaches it at the next update.
  event.Trigger();
  core.UpdateScriptEvents();
  EXPECT_EQ(event.done, 1);
}

TEST_F(XQLogicCoreTest, TextsInTheCommandBufferAreSavedByTheirText) {
  core.SetScriptArray(reinterpret_cast<const unsigned char*>("abc\0"), 4);
  XQNamedDataStore store;
  // A native call that waits, then the text "hi" the script refers to.
  const std::string text = BlockText("command", CodeBlockText({0x01, 0x10, 0x00, 0x00, 'h', 'i', 0, 0}));
  // One result of 0 makes the call wait, so the executive keeps the buffer that the text lies in.
  static_cast<RecordingLogicObject&>(*core.GetLogicObjectById(0)).results = {0};
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store.TextRead(stream);
  core.ReceiveCommandScript(store, "command", 100);
  core.RunPendingCommandScript();
  XQProcess* executive = core.GetProcessById(0);
  // The call takes the first four bytes, so the text starts at offset 4.
  const char* inBuffer = reinterpret_cast<const char*>(executive->GetCodeBase() + 4);
  ASSERT_STREQ(inBuffer, "hi");
  executive->PushValue(XQExprCell::String(inBuffer), TY_STRING);
  XQSaveGameChunkWriter writer("PROCESS_", 0);
  // The command buffer lies outside the script array, so an offset into that array cannot lead
  // back to the text. The save has to carry the characters themselves in the chunk's string table.
  executive->Save(writer);
  const XQStreamGrowableMemory& strings = writer.GetStringTable();
  const std::string table(reinterpret_cast<const char*>(strings.GetBuffer()), strings.GetSize());
  EXPECT_NE(table.find("hi"), std::string::npos);
}
