#include "game/logic/ZORLogicObjectWithPosition.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

// "max_lights" of a positioned object: absent or a single integer passes, a
// float or an array stops the graphics object's creation.
TEST(ZORLogicObjectWithPositionTest, TheLightSettingMustBeASingleInteger) {
  ScopedThrowingFatalReporter reporter;
  const struct {
    const char* what;
    std::string variables;
    const char* message;
  } cases[] = {
      {"none", "", ""},
      {"integer", "\tI:\tmax_lights = 3\r\n", ""},
      {"float", "\tF:\tmax_lights = 3.0\r\n", "Assert failure: (dataType == XQ_NDT_INTEGER)"},
      {"array", "\tI[2]:\tmax_lights\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n",
       "Assert failure: (numElements == XQNDS_NOT_AN_ARRAY)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] {
                GameLogicWorld world{GameObjectBlock("lamp", c.variables), {{"lamp", 0x21000C}}};
              }),
              c.message)
        << c.what;
  }
}
