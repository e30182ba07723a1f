/*
 * Tests a scene manager that stores script code, runs it in up to eight entries and books objects
 * into the running scenes. The shared fixture builds a core with nine objects and three stored
 * scenes. A test then starts a scene, adds bookings, begins it and moves objects in or out,
 * reading the outcome from entries, processes and each object's scene_status. Fatal errors are
 * captured as text and compared word for word. The last tests save the entries to a fixed-size
 * record, load it back and feed in damaged ones.
 */
#include "xq/logic/XQSceneManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/MemoryLogic.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SceneRecordBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// Nine names, one more than the eight bookings an entry takes, so BookingRefusals has an object
// left over. Process ids follow this order from 10, which makes "a" 10 and "i" 18.
const char* const kSceneObjects[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};

// An object that can be told to refuse interruptions.
class StubbornObject : public XQLogicForChaptersObject {
 public:
  using XQLogicForChaptersObject::XQLogicForChaptersObject;
  std::int32_t IsInterruptible() override { return interruptible; }
  std::int32_t interruptible = 1;
};

// Builds logic objects as StubbornObject, which is what lets a test cast the result of
// GetLogicObjectByName to that type and flip its answer.
class StubbornCore : public MemoryChapterCore {
 public:
  using MemoryChapterCore::MemoryChapterCore;
  XQLogicObject* CreateNewLogicObject(XQProcess* owner, std::int32_t type, const char* name) override {
    auto object = std::make_unique<StubbornObject>(owner, name);
    object->CreateTypedObject(type);
    return object.release();
  }
};

class StubbornLogic : public XQLogicForChapters {
 public:
  StubbornLogic() {
    m_ptrCore = new StubbornCore(this);
    Init();
  }
  StubbornCore& Core() { return *static_cast<StubbornCore*>(m_ptrCore); }
};

// Three stored scenes; "Intro" is two bytes that push a number and end.
class XQSceneManagerTest : public ::testing::Test {
 protected:
  XQSceneManagerTest() {
    core.SetSectionName("paris");
    std::string objects;
    std::string statuses;
    for (const char* name : kSceneObjects) {
      objects += ObjectBlockText(name, 0);
      statuses += BlockText(name, "\tI:\tscene_status = 0\r\n");
    }
    core.files["paris/object_list.txt"] = objects;
    core.LoadObjectList();
    // AddBooking refuses an object whose process is not running, so ids 10 to 18 are set running
    // by hand.
    for (std::uint32_t id = 10; id < 10 + std::size(kSceneObjects); ++id)
      core.GetProcessById(id)->SetStatus(RS_RUNNING);
    // Gives each object its own scene_status of 0, the variable that Status reads and TryBegin
    // changes. AddDataStore is called between OpenScope and CloseScope so that the store lands in
    // the "paris" scope.
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(statuses.data(), static_cast<std::uint32_t>(statuses.size()));
    store->TextRead(stream);
    core.GetStateVariables()->OpenScope("paris", "paris");
    core.GetStateVariables()->AddDataStore(store.release());
    core.GetStateVariables()->CloseScope();

    // Three slots and 64 code bytes. The scenes below use 2 + 4 + 6 = 12 of them, at offsets 0, 2
    // and 6; later tests rely on their indices 0, 1 and 2.
    manager.AllocateStoredScenes(3, 64);
    AddScene("Intro", {1, 0});
    AddScene("Chase", {2, 0, 3, 0});
    AddScene("Finale", {4, 0, 5, 0, 6, 0});
  }

  // Stores a scene in two steps: AddStoredScene takes the name and returns where the code goes,
  // and SetStoredSceneLength, called after the copy, fixes the size and makes the scene count.
  // ASSERT_NE returns only from this helper, so a failure here does not end the calling test.
  void AddScene(const char* name, const std::vector<unsigned char>& code) {
    unsigned char* at = manager.AddStoredScene(name);
    ASSERT_NE(at, nullptr);
    std::memcpy(at, code.data(), code.size());
    manager.SetStoredSceneLength(static_cast<std::uint32_t>(code.size()));
  }

  // 0 is free, 1 is booked by a scene that has begun, 2 is in the scene.
  std::int32_t Status(const char* name) { return core.GetStateVariables()->GetInteger(name, "scene_status"); }
  XQSceneEntry& Entry(std::uint32_t i) { return manager.GetSceneEntry(i); }
  XQProcess& SceneProcess(std::uint32_t i) { return *core.GetProcessById(PROC_FIRST_SCENE_MANAGER + i); }

  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  StubbornLogic logic;
  StubbornCore& core = logic.Core();
  XQSceneManager& manager = *core.GetSceneManager();
};

// Bookings and their statuses belong to the entries.
using XQSceneEntryTest = XQSceneManagerTest;

// Chase covers offsets 2 to 5 of the code array and Finale 6 to 11. Offsets 5 and 6 check both
// sides of that border, and 12 is the first byte past the last scene, although the array itself is
// larger.
TEST_F(XQSceneManagerTest, StoredScenesLieBackToBack) {
  ASSERT_EQ(manager.GetNumStoredScenes(), 3u);
  const XQStoredSceneHeader* chase = manager.GetStoredScene(1);
  EXPECT_STREQ(chase->sceneName, "Chase");
  EXPECT_EQ(chase->codeLength, 4u);
  EXPECT_EQ(chase->code, manager.GetSceneArray() + 2);
  EXPECT_EQ(manager.GetStoredSceneIndex(chase), 1);
  // Index -1 stands for no scene in both directions and is no error, whereas an index equal to the
  // count, 3, is fatal.
  EXPECT_EQ(manager.GetStoredScene(-1), nullptr);
  EXPECT_EQ(manager.GetStoredSceneIndex(nullptr), -1);
  EXPECT_EQ(QyFatalTextOf([&] { manager.GetStoredScene(3); }), "Assert failure: (idx < m_numStoredScenes)");
  EXPECT_EQ(manager.FindStoredSceneOfCode(manager.GetSceneArray() + 5), 1);
  EXPECT_EQ(manager.FindStoredSceneOfCode(manager.GetSceneArray() + 6), 2);
  EXPECT_EQ(manager.FindStoredSceneOfCode(manager.GetSceneArray() + 12), -1);
}

TEST_F(XQSceneManagerTest, StoredSceneAreasAreBoundedBeforeTheyAreWritten) {
  XQSceneManager& m = manager;
  // A new allocation discards the fixture's scenes and leaves one slot and four code bytes. A
  // refused call below changes nothing, which is why the next valid one still succeeds.
  m.AllocateStoredScenes(1, 4);
  // A name longer than the whole name area is refused before it is copied.
  const std::string longName(XQ_SCENE_NAME_AREA_PER_SCENE, 'x');
  EXPECT_EQ(QyFatalTextOf([&] { m.AddStoredScene(longName.c_str()); }),
            "Assert failure: (m_sceneNamesNextWritePos <= m_sizeSceneNames)");
  ASSERT_NE(m.AddStoredScene("Short"), nullptr);
  // Five bytes do not fit in four, and the scene stays uncounted until a length is accepted; 4
  // fills the area exactly and is allowed.
  EXPECT_EQ(QyFatalTextOf([&] { m.SetStoredSceneLength(5); }),
            "Assert failure: (m_sceneArrayNextWritePos <= m_sizeSceneArray)");
  EXPECT_EQ(m.GetNumStoredScenes(), 0u);
  m.SetStoredSceneLength(4);
  EXPECT_EQ(m.GetNumStoredScenes(), 1u);
  // The only slot is taken by now, yet null and empty names still report their own message, so the
  // name checks come before the slot check.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{nullptr, "Assert failure: (sceneName)"},
               {"", "Assert failure: (strlen( sceneName ) > 0)"},
               {"More", "Assert failure: (m_numStoredScenes < m_numStoredSceneSlots)"}};
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf([&] { m.AddStoredScene(c.name); }), c.message);
}

TEST_F(XQSceneManagerTest, EntriesAreBoundOnceToSceneProcesses) {
  // Setting up the core has already bound all eight entries, so one more is refused. A null object
  // is checked before the count and keeps its own message.
  EXPECT_EQ(manager.GetNumSceneEntriesInitialised(), MAX_CONCURRENT_SCENES);
  XQLogicObject* scene = core.GetLogicObjectById(PROC_FIRST_SCENE_MANAGER);
  EXPECT_EQ(QyFatalTextOf([&] { manager.InitSceneEntry(scene); }),
            "Assert failure: (m_numSceneEntriesInitialised < MAX_CONCURRENT_SCENES)");
  EXPECT_EQ(QyFatalTextOf([&] { manager.InitSceneEntry(nullptr); }), "Assert failure: (ptrLOB)");
}

TEST_F(XQSceneManagerTest, StartingAScenePutsItsCodeInTheFirstFreeEntry) {
  XQLogicObject* lob = Entry(0).GetSceneProcessLob();
  // Plants leftover call state, so that the zeros found below prove StartScene clears it.
  lob->m_reentrantCallState[2] = 7;
  lob->m_interruptibleCallState[0] = 1;
  EXPECT_EQ(manager.StartScene("chase"), 1);
  const XQStoredSceneHeader* chase = manager.GetStoredScene(1);
  EXPECT_EQ(Entry(0).GetSceneHeader(), chase);
  EXPECT_EQ(Entry(0).IsActive(), 1);
  EXPECT_EQ(SceneProcess(0).GetCodeBase(), chase->code);
  EXPECT_EQ(SceneProcess(0).GetScriptLength(), 4);
  EXPECT_EQ(SceneProcess(0).GetStatus(), RS_RUNNING);
  EXPECT_EQ(lob->m_reentrantCallState[2], 0);
  EXPECT_EQ(lob->m_interruptibleCallState[0], 0);

  // Running already, under any case: nothing more starts.
  EXPECT_EQ(manager.StartScene("CHASE"), 0);
  EXPECT_FALSE(Entry(1).IsRunning());
  EXPECT_EQ(manager.StartScene("Intro"), 1);
  EXPECT_EQ(manager.FindSceneEntryByName("intro"), 1);
  EXPECT_EQ(manager.FindSceneEntryByName("Finale"), -1);

  // Once it has ended and been finished, the first free entry runs it again.
  SceneProcess(0).SetCode(nullptr, 0);
  manager.Update();
  EXPECT_EQ(Entry(0).GetSceneHeader(), nullptr);
  EXPECT_EQ(Entry(0).IsActive(), 0);
  EXPECT_EQ(manager.StartScene("Finale"), 1);
  EXPECT_EQ(manager.FindSceneEntryByName("Finale"), 0);
}

TEST_F(XQSceneManagerTest, StartFailures) {
  EXPECT_EQ(QyFatalTextOf([&] { manager.StartScene("Nope"); }),
            "XQSceneManager::StartScene: Didn't find scene \"Nope\".");
  // Nine scenes of two bytes fill the 18 bytes exactly. Eight of them occupy the entries, so the
  // ninth, s8, is found by name but has nowhere to run.
  manager.AllocateStoredScenes(9, 18);
  const char* names[] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"};
  for (const char* name : names) AddScene(name, {1, 0});
  for (std::uint32_t i = 0; i < MAX_CONCURRENT_SCENES; ++i) ASSERT_EQ(manager.StartScene(names[i]), 1);
  EXPECT_EQ(QyFatalTextOf([&] { manager.StartScene("s8"); }),
            "XQSceneManager::StartScene() no spare slots to run Scene 's8'");
}

TEST_F(XQSceneManagerTest, ASceneThatRunsOffItsCodeIsFinishedByTheUpdate) {
  ASSERT_EQ(manager.StartScene("Intro"), 1);
  Entry(0).AddBooking("a", 0);
  ASSERT_TRUE(Entry(0).TryBegin());
  EXPECT_EQ(Status("a"), 1);
  // This one call runs the script to its end and also finishes the scene: the booking goes and the
  // status set by TryBegin falls back from 1 to 0.
  core.RunSceneProcesses();
  EXPECT_FALSE(SceneProcess(0).HasCode());
  EXPECT_EQ(Status("a"), 0);
  EXPECT_EQ(Entry(0).GetNumBookings(), 0u);
  EXPECT_EQ(Entry(0).IsActive(), 0);
}

// The entry is filled to eight first, so the three cases show that the existence, running and
// duplicate checks win over the limit. Only a name that passes them, "i" once it runs again,
// reaches the maximum message. "B" collides with "b" since names compare without case.
TEST_F(XQSceneEntryTest, BookingRefusals) {
  ASSERT_EQ(manager.StartScene("Chase"), 1);
  XQSceneEntry& entry = Entry(0);
  core.GetProcessById(18)->SetStatus(RS_STOPPED);  // "i" is parked
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) entry.AddBooking(name, 0);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"nobody", "XQSceneEntry::AddBooking() : object 'nobody' does not exist booking for Scene 'Chase'"},
      {"i",
       "XQSceneEntry::AddBooking() : object 'i' not running booking for Scene 'Chase' - might not be in "
       "current "
       "run-list"},
      {"B", "XQSceneEntry::AddBooking() : attempt made to add object 'B' to Scene 'Chase' more than once"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QyFatalTextOf([&] { entry.AddBooking(c.name, 1); }), c.message) << c.name;
  core.GetProcessById(18)->SetStatus(RS_RUNNING);
  EXPECT_EQ(QyFatalTextOf([&] { entry.AddBooking("i", 1); }),
            "XQSceneEntry::AddBooking() cannot book 'i' for Scene 'Chase' because already have maximum of 8");
  EXPECT_EQ(entry.GetNumBookings(), 8u);
}

TEST_F(XQSceneEntryTest, BookingKeepsItsOwnCopyOfTheName) {
  ASSERT_EQ(manager.StartScene("Chase"), 1);
  char buffer[8] = "a";
  Entry(0).AddBooking(buffer, 0);
  std::strcpy(buffer, "zz");
  EXPECT_STREQ(Entry(0).GetBooking(0).objectName, "a");
  // Compares addresses, not text: the booking holds the pooled string, not a pointer into the
  // caller's buffer.
  EXPECT_EQ(Entry(0).GetBooking(0).objectName, core.PoolString("a"));
}

// TryBegin checks the bookings before it changes one. "a" is free, but "b" is taken by Intro, so
// neither the status nor the booking state of "a" moves from 0.
TEST_F(XQSceneEntryTest, TryBeginChangesAllOrNothing) {
  ASSERT_EQ(manager.StartScene("Chase"), 1);
  ASSERT_EQ(manager.StartScene("Intro"), 1);
  XQSceneEntry& chase = Entry(0);
  chase.AddBooking("a", 0);
  chase.AddBooking("b", 5);
  // "b" is booked by the other running scene.
  Entry(1).AddBooking("b", 0);
  ASSERT_TRUE(Entry(1).TryBegin());
  EXPECT_FALSE(chase.TryBegin());
  EXPECT_EQ(Status("a"), 0);
  EXPECT_EQ(Status("b"), 1);
  EXPECT_EQ(chase.GetBooking(0).state, 0);

  Entry(1).ReleaseObjectFromScene("b", true);
  // An object that may not be interrupted holds the scene back too.
  static_cast<StubbornObject*>(core.GetLogicObjectByName("a"))->interruptible = 0;
  EXPECT_FALSE(chase.TryBegin());
  static_cast<StubbornObject*>(core.GetLogicObjectByName("a"))->interruptible = 1;

  // The booking value decides where an object starts: "a" with 0 is merely booked, state 1, while
  // "b" with 5 is brought in at once, state 2. The object's scene_status matches the booking
  // state.
  ASSERT_TRUE(chase.TryBegin());
  EXPECT_EQ(Status("a"), 1);
  EXPECT_EQ(Status("b"), 2);
  EXPECT_EQ(chase.GetBooking(0).state, 1);
  EXPECT_EQ(chase.GetBooking(1).state, 2);
}

TEST_F(XQSceneEntryTest, ObjectsComeInAndAreReleased) {
  ASSERT_EQ(manager.StartScene("Chase"), 1);
  XQSceneEntry& entry = Entry(0);
  entry.AddBooking("a", 0);
  entry.AddBooking("b", 0);
  ASSERT_TRUE(entry.TryBegin());
  entry.DoBookings("A");
  EXPECT_EQ(Status("a"), 2);
  EXPECT_EQ(entry.GetBooking(0).state, 2);
  EXPECT_EQ(
      QyFatalTextOf([&] { entry.DoBookings("c"); }),
      "XQSceneEntry::DoBookings() could not bring 'c' into Scene 'Chase' because object was not booked");
  // With false the object only leaves the scene, 2 to 1, and its booking stays; with true the
  // booking is dropped as well and the status returns to 0.
  entry.ReleaseObjectFromScene("a", false);
  EXPECT_EQ(Status("a"), 1);
  entry.ReleaseObjectFromScene("b", true);
  EXPECT_EQ(Status("b"), 0);
  EXPECT_FALSE(entry.HasBookedObject("b"));
  EXPECT_TRUE(entry.HasBookedObject("A"));
  EXPECT_EQ(QyFatalTextOf([&] { entry.ReleaseObjectFromScene("c", true); }),
            "XQSceneEntry::ReleaseObjectFromScene() found object 'c' listed 0 times releasing it from Scene "
            "'Chase', which is an error");
}

// An object counts as in a scene only when its booking has begun and the scene's process still has
// code, so the lookup is null before TryBegin and again once the script has ended, even before an
// update finishes the entry.
TEST_F(XQSceneManagerTest, SceneOfAnObjectIgnoresUnbegunBookingsAndEndedScenes) {
  ASSERT_EQ(manager.StartScene("Chase"), 1);
  Entry(0).AddBooking("a", 0);
  EXPECT_EQ(manager.FindSceneOfObject("a"), nullptr);
  ASSERT_TRUE(Entry(0).TryBegin());
  EXPECT_STREQ(manager.FindSceneOfObject("A"), "Chase");
  SceneProcess(0).SetCode(nullptr, 0);  // the script ended; not yet finished
  EXPECT_EQ(manager.FindSceneOfObject("a"), nullptr);
}

TEST_F(XQSceneManagerTest, StopFinishesWhileClearingTheStoredScenesLeavesStatuses) {
  ASSERT_EQ(manager.StartScene("Chase"), 1);
  ASSERT_EQ(manager.StartScene("Intro"), 1);
  // Each stored scene's code runs on the translation made when it was stored,
  // which goes with the stored scenes.
  const std::shared_ptr<XQScriptTranslation> intro = SceneProcess(1).GetTranslation();
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(intro->Describes(SceneProcess(1).GetCodeBase(), SceneProcess(1).GetScriptLength()));
  Entry(0).AddBooking("a", 1);
  Entry(1).AddBooking("b", 1);
  ASSERT_TRUE(Entry(0).TryBegin());
  ASSERT_TRUE(Entry(1).TryBegin());
  manager.StopScene("chase");
  EXPECT_EQ(Status("a"), 0);
  EXPECT_FALSE(SceneProcess(0).HasCode());
  EXPECT_EQ(SceneProcess(0).GetStatus(), RS_RUNNABLE);
  // Clearing empties the entry and takes the process's code but does not release the objects, so
  // "b" keeps status 2 with no booking left behind it.
  manager.ClearStoredScenes();
  EXPECT_TRUE(intro->IsDropped());
  EXPECT_EQ(SceneProcess(1).GetTranslation(), nullptr);
  EXPECT_EQ(Status("b"), 2);
  EXPECT_FALSE(SceneProcess(1).HasCode());
  EXPECT_EQ(Entry(1).GetNumBookings(), 0u);
  EXPECT_EQ(manager.GetNumStoredScenes(), 0u);
}

// Saves entries 0 and 2 running, entry 1 free.
std::vector<std::uint8_t> SaveTwoScenes(XQSceneManagerTest& test, XQSceneManager& manager,
                                        std::vector<std::uint8_t>& strings) {
  // Chase, Intro and Finale take entries 0, 1 and 2 in turn; stopping Intro only afterwards leaves
  // the gap in the middle.
  EXPECT_EQ(manager.StartScene("Chase"), 1);
  EXPECT_EQ(manager.StartScene("Intro"), 1);
  EXPECT_EQ(manager.StartScene("Finale"), 1);
  manager.StopScene("Intro");
  manager.GetSceneEntry(0).AddBooking("a", 3);
  manager.GetSceneEntry(0).AddBooking("b", 0);
  EXPECT_TRUE(manager.GetSceneEntry(0).TryBegin());
  manager.GetSceneEntry(2).AddBooking("c", 0);
  (void)test;
  XQSaveGameChunkWriter writer("LOGICCOR", 0);
  std::vector<std::uint8_t> record(XQSceneManager::kRecordSize);
  // Names go into the writer's string table and the record keeps only their ids, so the table has
  // to travel with the record.
  manager.SaveSceneEntries(record.data(), writer);
  const auto& table = writer.GetStringTable();
  strings.assign(table.GetBuffer(), table.GetBuffer() + table.GetSize());
  return record;
}

TEST_F(XQSceneManagerTest, RecordLayout) {
  std::vector<std::uint8_t> strings;
  const std::vector<std::uint8_t> record = SaveTwoScenes(*this, manager, strings);
  // Eight entries of 120 bytes and a closing entry count: 8 * 120 + 4 = 964. Within an entry,
  // scene index and process id come first, then eight bookings of 12 bytes (name id, value, state)
  // from offset 8 to 103, the booking count at 104, active at 112 and had code at 116. Entry 1
  // therefore starts at 120 and its had code field is at 120 + 116 = 236.
  ASSERT_EQ(record.size(), 964u);
  auto u32 = [&](std::size_t at) { return SaveImageBuilder::GetU32(record, at); };
  EXPECT_EQ(u32(0), 1u);             // "Chase"
  EXPECT_EQ(u32(4), 2u);             // process id
  EXPECT_EQ(u32(12), 3u);            // first booking's value
  EXPECT_EQ(u32(16), 2u);            // in the scene
  EXPECT_EQ(u32(28), 1u);            // second booking's state
  EXPECT_EQ(u32(104), 2u);           // two bookings
  EXPECT_EQ(u32(112), 1u);           // active
  EXPECT_EQ(u32(116), 1u);           // had code
  EXPECT_EQ(u32(120), 0xFFFFFFFFu);  // entry 1 runs nothing
  EXPECT_EQ(u32(124), 3u);
  EXPECT_EQ(u32(236), 0u);
  EXPECT_EQ(u32(240), 2u);  // "Finale"
  EXPECT_EQ(u32(960), 8u);
  EXPECT_STREQ(reinterpret_cast<const char*>(strings.data() + u32(8)), "a");
}

TEST_F(XQSceneManagerTest, RecordRoundTrip) {
  std::vector<std::uint8_t> strings;
  const std::vector<std::uint8_t> record = SaveTwoScenes(*this, manager, strings);
  // Empties the entries, so that what is found in them after the load came from the record.
  manager.StopAllScenes();
  EXPECT_EQ(Status("a"), 0);

  const std::vector<std::uint8_t> image = SceneRecordBuilder::ImageOf(record, strings);
  XQSaveGameImage saveImage(image.data(), static_cast<std::uint32_t>(image.size()));
  const XQSaveGameChunkHeader* chunk = SceneRecordBuilder::FindChunk(saveImage);
  ASSERT_NE(chunk, nullptr);
  ASSERT_TRUE(manager.LoadSceneEntries(chunk->GetData(), chunk->GetDataSize(), *chunk));

  EXPECT_EQ(Entry(0).GetSceneHeader(), manager.GetStoredScene(1));
  ASSERT_EQ(Entry(0).GetNumBookings(), 2u);
  EXPECT_EQ(Entry(0).GetBooking(0).objectName, core.PoolString("a"));
  EXPECT_EQ(Entry(0).GetBooking(0).bookingValue, 3);
  EXPECT_EQ(Entry(0).GetBooking(0).state, 2);
  EXPECT_EQ(Entry(0).GetBooking(1).state, 1);
  EXPECT_EQ(Entry(0).IsActive(), 1);
  // The process gets the scene's code back, so its own record is checked against it.
  EXPECT_EQ(SceneProcess(0).GetCodeBase(), manager.GetStoredScene(1)->code);
  EXPECT_EQ(SceneProcess(0).GetScriptLength(), 4);
  EXPECT_EQ(Entry(1).GetSceneHeader(), nullptr);
  EXPECT_FALSE(Entry(1).IsRunning());
  EXPECT_EQ(Entry(2).GetSceneHeader(), manager.GetStoredScene(2));
  EXPECT_EQ(Entry(2).GetBooking(0).state, 0);
  auto* part =
      dynamic_cast<XQLogicForChaptersObjectSceneManager*>(Entry(2).GetSceneProcessLob()->GetTypedObject());
  EXPECT_EQ(part->GetSceneEntry(), &Entry(2));

  // Saved again, the record is the same.
  XQSaveGameChunkWriter writer("LOGICCOR", 0);
  std::vector<std::uint8_t> again(XQSceneManager::kRecordSize);
  manager.SaveSceneEntries(again.data(), writer);
  EXPECT_EQ(again, record);
}

TEST_F(XQSceneManagerTest, MalformedRecordsAreRefused) {
  // A good entry 0 (Chase on process 2 with "a" in it), and a changed entry 1.
  auto good = [] {
    SceneRecordBuilder b;
    SceneRecordBuilder::Entry e;
    e.sceneIndex = 1;
    e.processId = 2;
    e.bookings = {{"a", 1, 2}};
    e.active = 1;
    e.hadCode = 1;
    b.entries = {e, SceneRecordBuilder::Entry{}};
    b.entries[1].processId = 3;
    return b;
  };
  struct Case {
    const char* what;
    void (*damage)(SceneRecordBuilder&);
  };
  // Accepted counts stop at 8, booking states run from 0 to 2, and scene indices from -1, which
  // marks a free entry, to 2. Processes 0, 1 and 10 exist but are of another type than the scene
  // processes.
  const Case cases[] = {
      {"entry count above 8",
       [](SceneRecordBuilder& b) {
         b.rawNumEntries = true;
         b.numEntries = 9;
       }},
      {"negative entry count",
       [](SceneRecordBuilder& b) {
         b.rawNumEntries = true;
         b.numEntries = 0xFFFFFFFF;
       }},
      {"booking count above 8",
       [](SceneRecordBuilder& b) {
         b.entries[1].rawNumBookings = true;
         b.entries[1].numBookings = 9;
       }},
      {"state 3",
       [](SceneRecordBuilder& b) {
         b.entries[1].bookings = {{"b", 0, 3}};
       }},
      {"state -1",
       [](SceneRecordBuilder& b) {
         b.entries[1].bookings = {{"b", 0, -1}};
       }},
      {"name id -1",
       [](SceneRecordBuilder& b) {
         b.entries[1].bookings = {{"b", 0, 1, true, 0xFFFFFFFF}};
       }},
      {"name id past the table",
       [](SceneRecordBuilder& b) {
         b.entries[1].bookings = {{"b", 0, 1, true, 100}};
       }},
      {"scene index 3 of 3", [](SceneRecordBuilder& b) { b.entries[1].sceneIndex = 3; }},
      {"scene index -2", [](SceneRecordBuilder& b) { b.entries[1].sceneIndex = -2; }},
      {"process id past every process", [](SceneRecordBuilder& b) { b.entries[1].processId = 500; }},
      {"process id -1", [](SceneRecordBuilder& b) { b.entries[1].processId = -1; }},
      {"executive (type 0)", [](SceneRecordBuilder& b) { b.entries[1].processId = 0; }},
      {"event manager (type 2)", [](SceneRecordBuilder& b) { b.entries[1].processId = 1; }},
      {"game object (type 0)", [](SceneRecordBuilder& b) { b.entries[1].processId = 10; }},
      {"code without a scene", [](SceneRecordBuilder& b) { b.entries[1].hadCode = 1; }},
  };
  for (const Case& c : cases) {
    // A refusal does not undo the entries loaded before it, so entry 0 may still be running from
    // the previous case and would spoil the check on it.
    manager.StopAllScenes();
    SceneRecordBuilder b = good();
    c.damage(b);
    const std::vector<std::uint8_t> image = b.Image();
    XQSaveGameImage saveImage(image.data(), static_cast<std::uint32_t>(image.size()));
    const XQSaveGameChunkHeader* chunk = SceneRecordBuilder::FindChunk(saveImage);
    ASSERT_NE(chunk, nullptr) << c.what;
    EXPECT_FALSE(manager.LoadSceneEntries(chunk->GetData(), chunk->GetDataSize(), *chunk)) << c.what;
    // Entry 1 is left as it was; the entry before it was loaded (unless the
    // count refused the whole record).
    EXPECT_EQ(Entry(1).GetNumBookings(), 0u) << c.what;
    EXPECT_FALSE(Entry(1).IsRunning()) << c.what;
    // The expectation hangs on the case's label: only labels containing "entry count" expect entry
    // 0 to stay empty, so renaming a case can change what is checked.
    const bool countRefused = std::string(c.what).find("entry count") != std::string::npos;
    EXPECT_EQ(Entry(0).IsRunning(), !countRefused) << c.what;
  }
  // A record cut short is refused.
  const std::vector<std::uint8_t> image = good().Image();
  XQSaveGameImage saveImage(image.data(), static_cast<std::uint32_t>(image.size()));
  const XQSaveGameChunkHeader* chunk = SceneRecordBuilder::FindChunk(saveImage);
  // 963 is one byte short of the 964 a record needs. The full size then loads, which shows that
  // the undamaged record is good.
  EXPECT_FALSE(manager.LoadSceneEntries(chunk->GetData(), 963, *chunk));
  EXPECT_TRUE(manager.LoadSceneEntries(chunk->GetData(), chunk->GetDataSize(), *chunk));
}

}  // namespace
