/*
 * Checks what text Gui::Log produces and where it goes: to the debug output, which GuiLogRecorder
 * captures, or to a console, whose writes a fake platform records as strings. The first test
 * covers length and line ending, the second switches the console route on and off again.
 */
#include "gui/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakeXQPlatform.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

// A framework platform whose console records each write with its colours.
class ConsolePlatform final : public FakeXQPlatform {
 public:
  bool WriteConsole(std::uint8_t foreground, std::uint8_t background, const char* text,
                    std::uint32_t length) override {
    // A null text is recorded as "-", so a write that only sets the colours reads "7/0 -" and
    // stays distinct from one with an empty text.
    writes.push_back(std::to_string(foreground) + "/" + std::to_string(background) + " " +
                     (text ? std::string(text, length) : std::string("-")));
    return true;
  }
  std::vector<std::string> writes;
};

// A newline is added only where the cut text lacks one, so "two\n\n" keeps both of its own. At
// most 1022 characters stand before an added newline: 1021 with their newline pass whole, while
// the newline after 5000 characters is cut off and a new one takes its place.
TEST(GuiLogTest, CutsAtItsLengthAndEndsWithOneNewline) {
  GuiLogRecorder log;
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "plain\n"},
      {"ends\n", "ends\n"},
      {"two\n\n", "two\n\n"},
      {"", "\n"},
      {std::string(1022, 'a'), std::string(1022, 'a') + "\n"},
      {std::string(1023, 'b'), std::string(1022, 'b') + "\n"},
      {std::string(5000, 'c') + "\n", std::string(1022, 'c') + "\n"},
      {std::string(1021, 'd') + "\n", std::string(1021, 'd') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    log.Clear();
    Gui::Log("%s", c.text.c_str());
    EXPECT_EQ(log.Text(), c.expected);
  }
  log.Clear();
  Gui::Log("Name: %s,could %d", "x", 7);
  EXPECT_EQ(log.Text(), "Name: x,could 7\n");
}

TEST(GuiLogTest, ATerminalGetsBrightRedOnWhiteThenItsColoursBack) {
  GuiLogRecorder log;  // the debug output stays empty
  ConsolePlatform framework;
  Gui::SetLogToConsole(true);
  Gui::Log("Gui::EventManager; %s", "missing");
  EXPECT_EQ(framework.writes, (std::vector<std::string>{"9/15 Gui::EventManager; missing\n", "7/0 -"}));
  EXPECT_EQ(log.Text(), "");
  // Without a terminal the line goes to the debug output.
  Gui::SetLogToConsole(false);
  Gui::Log("elsewhere");
  EXPECT_EQ(framework.writes.size(), 2u);
  EXPECT_EQ(log.Text(), "elsewhere\n");
}

}  // namespace
