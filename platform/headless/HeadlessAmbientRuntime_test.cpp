/*
 * Drives the scripted runtime through the AmbientRuntime interface and reads its records back
 * through the concrete type, which works because both accessors of HeadlessPlatform return the
 * same object. A second test covers the runtime that reports itself as not installed.
 */
#include "platform/headless/HeadlessAmbientRuntime.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

namespace platform {
namespace {

TEST(HeadlessAmbientRuntimeTest, AnswersNotInstalledUntilScriptedAndRecordsEverything) {
  HeadlessPlatform headless;
  AmbientRuntime& runtime = headless.ambientRuntime();
  EXPECT_EQ(&runtime, &headless.scriptedAmbientRuntime());
  EXPECT_EQ(runtime.Start(), AmbientStart::NotInstalled);
  EXPECT_FALSE(headless.scriptedAmbientRuntime().running());

  // Scripting takes effect on the next call, so the same object now answers Ready; both starts
  // appear in the record below.
  headless.scriptedAmbientRuntime().ScriptReady();
  EXPECT_EQ(runtime.Start(), AmbientStart::Ready);
  std::uint32_t version = 0;
  const AmbientEntry entry = runtime.Enter(7, &version);
  EXPECT_TRUE(entry.called);
  EXPECT_EQ(entry.result, 1000u);
  EXPECT_EQ(version, 7u);
  AmbientObject client = 0;
  EXPECT_EQ(runtime.CreateClient(entry.engine, &client, "name", "1", 5), 1000u);
  // The length of 3 cuts "<a>bc" to "<a>". The client, number 2, serves as the connection, since
  // the fake accepts any number.
  EXPECT_EQ(runtime.Send(client, "<a>bc", 3, 5), 1000u);
  runtime.Release(client);
  const auto& fake = headless.scriptedAmbientRuntime();
  EXPECT_EQ(fake.documents(), std::vector<std::string>{"<a>"});
  // The engine took number 1 and was not released, so it alone remains.
  EXPECT_EQ(fake.liveObjects(), std::set<AmbientObject>{entry.engine});
  EXPECT_EQ(fake.calls(), (std::vector<std::string>{"Start", "Start", "Enter 7", "CreateClient 1 name 1 5",
                                                    "Send 2 3 5", "Release 2"}));
}

TEST(HeadlessAmbientRuntimeTest, AMachineWithoutTheRuntimeStartsNothing) {
  AmbientRuntime& none = NotInstalledAmbientRuntime();
  EXPECT_EQ(none.Start(), AmbientStart::NotInstalled);
  EXPECT_FALSE(none.Enter(1, nullptr).called);
  // Starts at a nonzero value so that the final check proves the failed creation wrote 0.
  AmbientObject object = 9;
  EXPECT_NE(none.CreateConnection(1, &object, 1), 1000u);
  EXPECT_EQ(object, 0u);
}

}  // namespace
}  // namespace platform
