/*
 * Checks that an action stores its ids or, for an id outside the table, keeps its old ones, and
 * that the table's ranks hold the properties the button map's ordering relies on.
 */
#include "game/interface/ZORButtonMapAction.h"

#include <gtest/gtest.h>

#include <string>

#include "game/interface/ZORButtonMapActionInfo.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(ZORButtonMapActionTest, SetStoresTheIdsAndMinusOneTakesTheActionAsImage) {
  struct Case {
    std::int32_t action, image, wantAction, wantImage;
  };
  // 0 and 25 are the ends of the valid range; {1, 99} shows that the image id is not
  // range-checked.
  const Case cases[] = {{12, -1, 12, 12}, {2, 7, 2, 7}, {0, -1, 0, 0}, {25, 3, 25, 3}, {1, 99, 1, 99}};
  for (const Case& c : cases) {
    ZORButtonMapAction action;
    EXPECT_EQ(action, ZORButtonMapAction{}) << "a new action is {0, 0}";
    action.Set(c.action, c.image);
    EXPECT_EQ(action.m_actionID, c.wantAction) << c.action << ", " << c.image;
    EXPECT_EQ(action.m_imageID, c.wantImage) << c.action << ", " << c.image;
  }
}

TEST(ZORButtonMapActionTest, AnIdOutsideTheTableIsRefusedAndNothingIsStored) {
  // 26 is the first id past the table; -1 means "use the action's icon" only as an image id, never
  // as an action id.
  for (const std::int32_t id : {26, -3, -1, 1000}) {
    EXPECT_EQ(QyFatalTextOf([&] {
                ZORButtonMapAction action;
                action.Set(id, 4);
              }),
              "Assert failure: (actionID < ZOR_BM_ACTION_NUMBER_OF)")
        << id;
    // When the reporter returns, the action keeps what it held.
    ScopedReturningReporter reporter;
    ZORButtonMapAction action;
    // 5 and 6 differ from each other and from the defaults, so storing either id of the refused
    // call would show.
    action.Set(5, 6);
    action.Set(id, -1);
    EXPECT_EQ(action.m_actionID, 5) << id;
    EXPECT_EQ(action.m_imageID, 6) << id;
    // One message in all: the valid call before it reports nothing.
    EXPECT_EQ(ScopedReturningReporter::Messages().size(), 1u);
  }
}

TEST(ZORButtonMapActionTest, TheTableRanksTheActions) {
  EXPECT_EQ(g_ZORButtonMapActionInfo[ZOR_BM_ACTION_NONE].m_preferredPosition, 99);
  EXPECT_EQ(g_ZORButtonMapActionInfo[ZOR_BM_ACTION_EXAMINE].m_preferredPosition, 3);
  EXPECT_EQ(g_ZORButtonMapActionInfo[ZOR_BM_ACTION_TALK].m_priority, 81);
  EXPECT_EQ(g_ZORButtonMapActionInfo[ZOR_BM_ACTION_SHIMMY].m_priority, 35);
  // Only grabbing is held; only the two ledge moves share a priority.
  for (std::int32_t a = 0; a < ZOR_BM_ACTION_NUMBER_OF; ++a) {
    EXPECT_EQ(ZORButtonMapActionInfo::Of(a).m_held, a == ZOR_BM_ACTION_GRAB ? 1 : 0) << a;
    // Starting at a + 1 compares each pair once, with the smaller id as a, so the tie can only
    // appear as 6 and 7, both 180.
    for (std::int32_t b = a + 1; b < ZOR_BM_ACTION_NUMBER_OF; ++b) {
      const bool same = ZORButtonMapActionInfo::Of(a).m_priority == ZORButtonMapActionInfo::Of(b).m_priority;
      EXPECT_EQ(same, a == ZOR_BM_ACTION_GRAB_CLIMB && b == ZOR_BM_ACTION_HANG_DROP) << a << " " << b;
    }
  }
}

}  // namespace
