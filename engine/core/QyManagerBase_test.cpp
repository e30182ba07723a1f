#include "engine/core/QyManagerBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "tests/support/RecordingManager.h"
#include "tests/support/RecordingThreadManager.h"

namespace {

std::vector<std::string> ListOrder() {
  std::vector<std::string> names;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
    names.push_back(static_cast<RecordingManager*>(m)->Label());
  }
  return names;
}

TEST(QyManagerBaseTest, NewManagerHeadsTheListWithTheDefaultPriority) {
  QyManagerBase first;
  QyManagerBase second;
  EXPECT_EQ(QyApp::GetFirstManager(), &second);
  EXPECT_EQ(second.GetNextManager(), &first);
  EXPECT_EQ(first.GetPriority(), -600);
  EXPECT_EQ(first.GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER, 0u);
  EXPECT_EQ(first.GetClasses().GetCapacity(), 16u);
  EXPECT_EQ(first.CreateNew(), nullptr);
}

TEST(QyManagerBaseTest, DestroyedManagerLeavesTheList) {
  auto kept = std::make_unique<QyManagerBase>();
  { QyManagerBase gone; }
  EXPECT_EQ(QyApp::GetFirstManager(), kept.get());
  EXPECT_EQ(kept->GetNextManager(), nullptr);
  kept.reset();
  EXPECT_EQ(QyApp::GetFirstManager(), nullptr);
}

TEST(QyManagerBaseTest, SortPlacesEqualPrioritiesInReverseConstructionOrder) {
  struct Case {
    std::vector<std::pair<const char*, std::int32_t>> constructed;
    std::vector<std::string> sorted;
  } cases[] = {
      {{{"first", -600}, {"second", -990}, {"third", -600}}, {"second", "third", "first"}},
      // the input manager is made before the clock manager: the clock comes first
      {{{"input", -990}, {"clock", -990}, {"file", -999}}, {"file", "clock", "input"}},
      {{{"threads", 0xFFFFFF}, {"overlay", 10000}, {"a", -600}, {"b", -600}, {"c", -600}},
       {"c", "b", "a", "overlay", "threads"}},
      {{{"low", INT32_MIN}, {"high", INT32_MAX}, {"zero", 0}}, {"low", "zero", "high"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingManager>> managers;
    for (auto [label, priority] : c.constructed) {
      managers.push_back(std::make_unique<RecordingManager>(label, priority, &log));
    }
    QyApp::SortManagers();
    EXPECT_EQ(ListOrder(), c.sorted);
  }
}

TEST(QyManagerBaseTest, InitRunsInSortedOrderAndAPriorityChangedInInitKeepsItsPlace) {
  std::vector<std::string> log;
  QyApp app;
  RecordingManager first("first", -600, &log);
  RecordingManager second("second", -990, &log);
  RecordingManager third("third", -600, &log);
  second.SetPriorityInInit(5000);
  EXPECT_EQ(app.InitManagers(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"second.Init", "third.Init", "first.Init", "second.PostInit",
                                           "third.PostInit", "first.PostInit"}));
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"second", "third", "first"}));
}

TEST(QyManagerBaseTest, FailedInitStopsTheStartUnlessTheApplicationAcceptsIt) {
  std::vector<std::string> log;
  QyApp app;
  RecordingManager a("a", -700, &log);
  RecordingManager b("b", -600, &log);
  RecordingManager c("c", -500, &log);
  b.SetInitResult(0);
  EXPECT_EQ(app.InitManagers(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Init", "b.Init"}));  // no PostInit, c gets no Init
}

TEST(QyManagerBaseTest, FramePassesReachOnlyEnabledManagers) {
  std::vector<std::string> log;
  RecordingManager running("running", -700, &log);
  RecordingManager noUpdate("noUpdate", -600, &log);
  RecordingManager disabled("disabled", -500, &log);
  RecordingManager debug("debug", -400, &log);
  noUpdate.SetBaseFlags(noUpdate.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEUPDATE));
  disabled.SetBaseFlags(disabled.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  debug.SetBaseFlags(QY_BASEFLAG_ACTIVEDEBUGRENDER);  // debug drawing only
  QyApp::SortManagers();
  QyApp::UpdateManagers();
  QyApp::PostUpdateManagers();
  QyApp::DebugRenderManagers();
  EXPECT_EQ(log, (std::vector<std::string>{"running.Update", "running.PostUpdate", "debug.DebugRender"}));
}

TEST(QyManagerBaseTest, FindManagerByNameIsExactAndUnnamedManagersAreNoName) {
  std::vector<std::string> log;
  RecordingManager named("named", -600, &log);
  RecordingManager unnamed("unnamed", -600, &log);
  named.SetName("QyClockManager");
  EXPECT_EQ(QyApp::FindManagerByName("QyClockManager"), &named);
  EXPECT_EQ(QyApp::FindManagerByName("qyclockmanager"), nullptr);
  EXPECT_EQ(QyApp::FindManagerByName("NoName"), &unnamed);
  EXPECT_EQ(QyApp::FindManagerByName("noname"), nullptr);
  EXPECT_EQ(QyApp::FindManagerByName(nullptr), nullptr);
}

TEST(QyManagerBaseTest, DebugDrawingSwitches) {
  std::vector<std::string> log;
  RecordingManager manager("m", -600, &log);
  manager.SetName("QyLightManager");
  auto debugOn = [&] { return (manager.GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) != 0; };

  EXPECT_EQ(QyToggleManagerDebugRender("QyLightManager", 1, 1), &manager);
  EXPECT_TRUE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0x30u);
  QyToggleManagerDebugRender("QyLightManager", 1, 1);
  EXPECT_FALSE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0u);

  QyToggleManagerDebugRenderNodes("QyLightManager", 3);
  EXPECT_TRUE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0x10u);

  QySetManagerDebugRender("QyLightManager", 1, 0);
  EXPECT_TRUE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0x20u);

  QyClearManagerDebugRender("QyLightManager");
  EXPECT_FALSE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0u);
  EXPECT_EQ(QyClearManagerDebugRender("QyAbsentManager"), nullptr);
}

TEST(QyManagerBaseTest, ShutdownTakesTheThreadManagerFirstAndSkipsManagersWithoutFlags) {
  std::vector<std::string> log;
  QyApp app;
  RecordingThreadManager threads(&log);
  RecordingManager a("a", -700, &log);
  RecordingManager b("b", -600, &log);
  RecordingManager cleared("cleared", -500, &log);
  ASSERT_EQ(app.InitManagers(), 1);
  cleared.SetBaseFlags(0);
  log.clear();
  EXPECT_EQ(app.ShutdownManagers(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Thread.Shutdown", "Thread.PreShutdown", "b.PreShutdown",
                                           "a.PreShutdown", "b.Shutdown", "a.Shutdown"}));
  EXPECT_EQ(a.GetName(), nullptr);
  EXPECT_EQ(threads.GetName(), nullptr);
  EXPECT_EQ(threads.GetSingleProcessorMode(), 1u);
}

}  // namespace
