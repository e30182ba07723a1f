#include "xq/lights/XQLightManagerForSets.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

int Skip(XQCollisionTriangle* /*triangle*/, XQCollisionReport* /*report*/) {
  return 1;
}

TEST(XQLightManagerForSetsTest, KeepsItsCallbackAndRefusesNone) {
  ScopedThrowingFatalReporter reporter;
  XQLightManagerForSets manager;
  manager.SetLightCallback(&Skip);
  EXPECT_EQ(manager.GetLightCallback(), &Skip);
  EXPECT_EQ(QyFatalTextOf([&] { manager.SetLightCallback(nullptr); }), "Assert failure: (aCallback)");
  manager.BeginFrame(0.05f);
  EXPECT_EQ(manager.GetNewlyAdmittedCount(), 0u);
}

}  // namespace
