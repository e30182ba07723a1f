// The inventory and speech-menu script functions that wait for the player,
// and the requests and the enabled flag of the inventory.

#include <gtest/gtest.h>

#include <vector>

#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQProcess.h"

namespace {

enum Row : std::int32_t {
  kOpenAndWait = 16,
  kSpeechMenuRun = 18,
  kRequestOpen = 156,
  kSetEnabled = 161,
  kRequestClose = 164,
  kSpeechMenuClose = 324,
};

}  // namespace

class ZORInventoryFunctionsTest : public ::testing::Test {
 protected:
  ZORInventoryFunctionsTest() {
    ZORInventoryManager& manager = *w.Logic().GetInventoryManager();
    manager.CreateInventory("hollis");
    manager.SetCurrentInventory("hollis");
  }
  // A new call of the row (its call state zeroed, as the script machine
  // does); 1 done, 0 pending.
  int Call(std::int32_t row, const std::vector<std::pair<XQExprCell, std::int32_t>>& params = {}) {
    XQProcess& process = *Ctrl().GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), true);
    for (std::int32_t& word : Ctrl().m_reentrantCallState) word = 0;
    return Ctrl().CallScriptFunction();
  }
  int Again() { return Ctrl().CallScriptFunction(); }
  ZORLogicObject& Ctrl() { return w.Object(10); }
  ZORInventory& Inventory() { return *w.Logic().GetCurrentInventory(); }
  ZORSpeechMenu& Menu() { return *w.Logic().GetSpeechMenu(); }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{"", {{"ctrl", 0}}};
};

TEST_F(ZORInventoryFunctionsTest, OpeningWaitsUntilTheInventoryCloses) {
  EXPECT_EQ(Call(kSetEnabled, {{XQExprCell::Int(2), TY_INT}}), 1);
  EXPECT_TRUE(Inventory().GetEnabled());
  EXPECT_EQ(Call(kOpenAndWait), 0);
  EXPECT_TRUE(Inventory().IsOpen());
  EXPECT_EQ(Again(), 0);
  Inventory().Close();
  EXPECT_EQ(Again(), 1);
  EXPECT_EQ(Ctrl().m_reentrantCallState[0], 1) << "left at 1";

  // A disabled inventory does not open: reported, and the call waits.
  EXPECT_EQ(Call(kSetEnabled, {{XQExprCell::Int(0), TY_INT}}), 1);
  EXPECT_EQ(QyFatalTextOf([&] { Call(kOpenAndWait); }), "Failed to open Inventory");
  const ScopedReturningReporter returning;
  EXPECT_EQ(Call(kOpenAndWait), 0);
  EXPECT_EQ(Ctrl().m_reentrantCallState[0], 0);
  Ctrl().m_reentrantCallState[0] = 7;
  EXPECT_EQ(Again(), 1);
  EXPECT_EQ(ScopedReturningReporter::Messages().back(), "Assert failure: (false)");
}

TEST_F(ZORInventoryFunctionsTest, TheSpeechMenuWaitsForTheInventoryAndRunsUntilClosed) {
  Inventory().SetEnabled(true);
  ASSERT_TRUE(Inventory().TryOpen());
  EXPECT_EQ(Call(kSpeechMenuRun), 0);
  EXPECT_FALSE(Menu().IsOpen()) << "not while the inventory is open";
  EXPECT_EQ(Again(), 0);
  Inventory().Close();
  EXPECT_EQ(Again(), 0);
  EXPECT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Again(), 0);
  EXPECT_EQ(Call(kSpeechMenuClose), 1);
  EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(ZORInventoryFunctionsTest, RequestsGoToTheLogic) {
  EXPECT_EQ(Call(kRequestOpen), 1);
  Inventory().SetEnabled(true);
  ASSERT_TRUE(Inventory().TryOpen());
  EXPECT_EQ(Call(kRequestClose), 1);
  EXPECT_EQ(Call(kSetEnabled, {{XQExprCell::Int(0), TY_INT}}), 1);
  EXPECT_FALSE(Inventory().GetEnabled());
}
