/*
 * Follows one application through its life: none exists, one is made, a second is refused, and a
 * new one is accepted after the first is destroyed. Assertion texts are compared in full, so
 * rewording an asserted condition breaks these checks.
 */
#include "xq/application/XQApplicationForChaptersForSets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Supplies the two settings the base leaves abstract and opens the protected camera manager
// pointer to the test.
class GameApplication : public XQApplicationForChaptersForSets {
 public:
  using XQApplicationForChaptersForSets::XQApplicationForChaptersForSets;
  bool IsSfxOn() override { return true; }
  bool IsMusicOn() override { return false; }
  void SetCameraManager(XQCameraManagerForSets* manager) { m_ptrCameraManager = manager; }
};

std::string FatalOf(const std::function<void()>& action) {
  return QyFatalTextOf(action, "");
}

TEST(XQApplicationForChaptersForSetsTest, OneApplicationReachedThroughAssertingAccessors) {
  FakeXQPlatform platform;
  EXPECT_EQ(FatalOf([] { XQApplicationForChaptersForSets::GetApplication(); }),
            "Assert failure: (ms_application)");
  {
    // The inner scope ends this application's life before the final checks.
    GameApplication application(&platform);
    EXPECT_EQ(application.GetPlatform(), &platform);
    EXPECT_EQ(XQApplicationForChaptersForSets::GetApplication(), &application);
    EXPECT_EQ(FatalOf([&] { GameApplication second(&platform); }),
              "Assert failure: (!ms_alreadyConstructed)");
    // The refused constructor must stop at its assertion, before registering itself; otherwise the
    // first application would no longer be the one returned.
    EXPECT_EQ(XQApplicationForChaptersForSets::GetApplication(), &application);

    EXPECT_EQ(FatalOf([&] { application.GetCameraManager(); }), "Assert failure: (m_ptrCameraManager)");
    int stand_in = 0;
    auto* manager = reinterpret_cast<XQCameraManagerForSets*>(&stand_in);  // only compared, never used
    application.SetCameraManager(manager);
    EXPECT_EQ(application.GetCameraManager(), manager);
  }
  EXPECT_EQ(FatalOf([] { XQApplicationForChaptersForSets::GetApplication(); }),
            "Assert failure: (ms_application)");
  GameApplication again(&platform);  // the start-up can run again once the first application is gone
  EXPECT_EQ(XQApplicationForChaptersForSets::GetApplication(), &again);
}

}  // namespace
