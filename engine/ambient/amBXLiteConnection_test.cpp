/*
 * Checks how the ambient layer starts, shares and tears down its runtime connection by comparing
 * the exact calls that a scripted fake runtime recorded. A test first scripts the fake's answers,
 * then connects, disconnects, initialises or shuts down the layer, and last looks at the call log,
 * the reference count and the objects still alive. The layer's state is global, so the fixture
 * resets it around every test to keep references and handles from leaking into the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ambient/amBXLite.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Calls = std::vector<std::string>;

// The member order matters: m_platform is built before m_current and outlives it. The destructor
// body runs before the members go, so the final reset still happens with the test platform in
// place.
class amBXLConnectionTest : public ::testing::Test {
 protected:
  amBXLConnectionTest() { amBXL_ResetForTests(); }
  ~amBXLConnectionTest() override { amBXL_ResetForTests(); }

  TestAmbientRuntime& runtime() { return m_platform.scriptedAmbientRuntime(); }
  static std::uint32_t RefCount() { return amBXL_GlobalState().refCount; }

  ScopedThrowingFatalReporter m_reporter;
  TestPlatform m_platform;
  platform::CurrentPlatformScope m_current{m_platform};
};

TEST_F(amBXLConnectionTest, ConnectWithoutAnEngineOutTakesNoLockAndStartsNothing) {
  runtime().ScriptReady();
  std::uint32_t version = 7;
  EXPECT_EQ(amBXL_Connect(nullptr, &version), AMBXL_NO_OUT_ARGUMENT);
  // The null engine test returns before the version is cleared, so the 7 survives.
  EXPECT_EQ(version, 7u);
  EXPECT_TRUE(runtime().calls().empty());
}

TEST_F(amBXLConnectionTest, StartFailuresMapToResultCodesAndLeaveNothingStarted) {
  struct Case {
    platform::AmbientStart answer;
    std::uint32_t code;
  };
  const Case cases[] = {{platform::AmbientStart::NotInstalled, AMBXL_NOT_INSTALLED},
                        {platform::AmbientStart::OutOfMemory, AMBXL_NO_RESOURCES},
                        {platform::AmbientStart::Failed, AMBXL_OTHER_FAILURE}};
  for (const Case& c : cases) {
    runtime().SetStartAnswer(c.answer);
    runtime().ClearRecords();
    // Starts at 9 to show that amBXL_Connect zeroes the out argument even when the start fails.
    platform::AmbientObject engine = 9;
    EXPECT_EQ(amBXL_Connect(&engine, nullptr), c.code);
    EXPECT_EQ(engine, 0u);
    // No Enter follows a failed start, and no Stop either, because runtimeStarted was never set.
    EXPECT_EQ(runtime().calls(), Calls{"Start"});
    EXPECT_FALSE(runtime().running());
    EXPECT_EQ(RefCount(), 0u);
  }
}

TEST_F(amBXLConnectionTest, TheRuntimeRunsWhileAnyConnectionRemains) {
  runtime().ScriptReady();
  platform::AmbientObject first = 0;
  platform::AmbientObject second = 0;
  std::uint32_t version = 0;
  EXPECT_EQ(amBXL_Connect(&first, &version), AMBXL_OK);
  EXPECT_EQ(version, AMBXL_ENTRY_VERSION);
  EXPECT_EQ(amBXL_Connect(&second, nullptr), AMBXL_OK);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(runtime().startsReady(), 1);  // the second connection starts nothing
  EXPECT_EQ(RefCount(), 2u);
  // 16777984 is AMBXL_ENTRY_VERSION, 0x1000300, in decimal. Each connection enters, but only the
  // first one starts the runtime.
  EXPECT_EQ(runtime().calls(), (Calls{"Start", "Enter 16777984", "Enter 16777984"}));
  amBXL_Disconnect();
  EXPECT_TRUE(runtime().running());
  amBXL_Disconnect();
  EXPECT_FALSE(runtime().running());
  EXPECT_EQ(runtime().calls(), (Calls{"Start", "Enter 16777984", "Enter 16777984", "Unload", "Stop"}));
  amBXL_Disconnect();  // at 0: nothing
  EXPECT_EQ(RefCount(), 0u);
  EXPECT_EQ(runtime().calls().size(), 5u);
}

TEST_F(amBXLConnectionTest, AFailingEntryStopsTheRuntimeAgainButHandsOverTheEngine) {
  runtime().ScriptReady();
  // The entry is called but answers 1005. That code comes back unchanged, no reference is taken,
  // and the runtime that was just started is stopped.
  runtime().SetEntryAnswer(true, 1005, true, false);
  platform::AmbientObject engine = 0;
  EXPECT_EQ(amBXL_Connect(&engine, nullptr), 1005u);
  EXPECT_NE(engine, 0u);  // given whatever the result
  EXPECT_EQ(RefCount(), 0u);
  EXPECT_FALSE(runtime().running());
  // Now the entry is not called at all, so the default AMBXL_ENTRY_FAILED remains and the engine
  // left from the first attempt is zeroed.
  runtime().SetEntryAnswer(false, 0, false, false);
  EXPECT_EQ(amBXL_Connect(&engine, nullptr), AMBXL_ENTRY_FAILED);
  EXPECT_EQ(engine, 0u);
  EXPECT_FALSE(runtime().running());
}

TEST_F(amBXLConnectionTest, InitConnectsAndShutdownReleasesInOrder) {
  runtime().ScriptReady();
  // Odd camera values, so the checks below prove that amBXL_Init overwrote them.
  amBXL_SetCamera(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(amBXL_Init(), 1u);
  EXPECT_EQ(runtime().calls(), (Calls{"Start", "Enter 16777984", "CreateClient 1 amBXLite_JOV 1.0.1 10000",
                                      "CreateConnection 2 10000"}));
  EXPECT_EQ(amBXL_GlobalState().cameraForward.z, 1.0f);
  EXPECT_EQ(amBXL_GlobalState().cameraUp.y, 1.0f);
  EXPECT_EQ(amBXL_GlobalState().cameraPosition.x, 0.0f);
  EXPECT_EQ(amBXL_GlobalState().categories.size(), 2u);
  amBXL_Document* kept = amBXL_CreateDocument();
  runtime().ClearRecords();
  EXPECT_EQ(amBXL_Shutdown(), 1u);
  // The fake numbered the engine 1, the client 2 and the connection 3, so this is the reverse of
  // their creation.
  EXPECT_EQ(runtime().calls(), (Calls{"Release 3", "Release 2", "Release 1", "Unload", "Stop"}));
  EXPECT_TRUE(runtime().liveObjects().empty());
  EXPECT_TRUE(amBXL_GlobalState().categories.empty());
  EXPECT_EQ(amBXL_GlobalState().documents.size(), 1u);  // documents untouched
  amBXL_ReleaseDocument(kept);
}

// Fails amBXL_Init one step later in each group of cases. The "given" variants hand over an object
// along with the error code, and that object has to be released as well.
TEST_F(amBXLConnectionTest, EveryInitFailureReleasesWhatItObtainedInReverse) {
  struct Case {
    const char* name;
    void (*script)(TestAmbientRuntime&);
    Calls calls;
  };
  // With a refused entry, Stop comes before Release 1: amBXL_Connect stops the runtime itself, and
  // only then does amBXL_Init release the engine. No reference was taken, so the amBXL_Disconnect
  // that follows adds neither Unload nor a second Stop.
  const Case cases[] = {
      {"not installed", [](TestAmbientRuntime&) {}, {"Start"}},
      {"entry refused with an engine",
       [](TestAmbientRuntime& r) {
         r.ScriptReady();
         r.SetEntryAnswer(true, 2000, true, true);
       },
       {"Start", "Enter 16777984", "Stop", "Release 1"}},
      {"client refused but given",
       [](TestAmbientRuntime& r) {
         r.ScriptReady();
         r.SetClientAnswer(2000, true);
       },
       {"Start", "Enter 16777984", "CreateClient 1 amBXLite_JOV 1.0.1 10000", "Release 2", "Release 1",
        "Unload", "Stop"}},
      {"client refused, none given",
       [](TestAmbientRuntime& r) {
         r.ScriptReady();
         r.SetClientAnswer(2000, false);
       },
       {"Start", "Enter 16777984", "CreateClient 1 amBXLite_JOV 1.0.1 10000", "Release 1", "Unload", "Stop"}},
      {"connection refused but given",
       [](TestAmbientRuntime& r) {
         r.ScriptReady();
         r.SetConnectionAnswer(2000, true);
       },
       {"Start", "Enter 16777984", "CreateClient 1 amBXLite_JOV 1.0.1 10000", "CreateConnection 2 10000",
        "Release 3", "Release 2", "Release 1", "Unload", "Stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a reset layer and its own platform, so object numbers begin at 1 again and
    // the log holds this case alone.
    amBXL_ResetForTests();
    TestPlatform platform;
    platform::CurrentPlatformScope current(platform);
    TestAmbientRuntime& fake = platform.scriptedAmbientRuntime();
    c.script(fake);
    EXPECT_EQ(amBXL_Init(), 0u);
    EXPECT_EQ(fake.calls(), c.calls);
    EXPECT_TRUE(fake.liveObjects().empty());
    EXPECT_FALSE(fake.running());
    EXPECT_EQ(RefCount(), 0u);
    const amBXL_State& state = amBXL_GlobalState();
    EXPECT_EQ(state.engine + state.client + state.connection, 0u);
  }
}

TEST_F(amBXLConnectionTest, WithoutAPlatformTheRuntimeIsNotInstalled) {
  platform::CurrentPlatformScope none(m_platform);
  // With no current platform, amBXL_Runtime falls back to the runtime that is not installed, and
  // amBXL_Init fails in its connect step.
  platform::SetCurrentPlatform(nullptr);
  platform::AmbientObject engine = 0;
  EXPECT_EQ(amBXL_Connect(&engine, nullptr), AMBXL_NOT_INSTALLED);
  EXPECT_EQ(amBXL_Init(), 0u);
}

}  // namespace
