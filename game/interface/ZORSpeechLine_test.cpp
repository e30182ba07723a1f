/*
 * Tests the speech line through the logic that owns it, on a GUI built with the layers it needs
 * and a section of three speakers. Each test calls Say, steps Update by hand and reads back the
 * state, time, published values and layer. Fatal reports throw by default; a test that needs to
 * see what happens after a report puts a returning reporter in scope.
 */
#include "game/interface/ZORSpeechLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/logic/ZORLogic.h"
#include "gui/Layer.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A null c_str() counts as empty text, since a std::u16string cannot be built from null.
std::u16string Text(const Gui::GString<char16_t>& text) {
  return text.c_str() ? std::u16string(text.c_str()) : std::u16string();
}

std::string Colour(const Gui::GuiColour& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
         std::to_string(c.alpha);
}

// Speakers "nina" (subtitle colour 200, 10, 10, 255), "boris" (elements
// above 255) and "mute" (no colour) in the section; the logic's speech line
// on a GUI with its layer.
class ZORSpeechLineTest : public ::testing::Test {
 protected:
  ZORSpeechLineTest() { w.Logic().SetInterfaceGui(&gui.Root()); }
  // Members are destroyed in reverse order, so the GUI goes before the world. Detaching here keeps
  // the logic from holding a root that no longer exists.
  ~ZORSpeechLineTest() override { w.Logic().SetInterfaceGui(nullptr); }

  ZORSpeechLine& Line() { return *w.Logic().GetSpeechLine(); }
  Gui::Layer& Layer() { return *gui.Layer("SPEECHL_Root_Layer"); }
  // Steps of `dt` until the line is idle; how many it took.
  int StepsUntilIdle(float dt) {
    int steps = 0;
    // The limit makes a line that never idles fail its test with a count of 1000 instead of
    // hanging it.
    while (!Line().IsIdle() && steps < 1000) {
      Line().Update(dt, false);
      ++steps;
    }
    return steps;
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("nina",
                                   "\tI[4]:\tsubtitle_colour\r\n\t\t[0] = 200\r\n\t\t[1] = 10\r\n"
                                   "\t\t[2] = 10\r\n\t\t[3] = 255\r\n") +
                       GameObjectBlock("boris",
                                       "\tI[4]:\tsubtitle_colour\r\n\t\t[0] = 256\r\n\t\t[1] = 511\r\n"
                                       "\t\t[2] = -1\r\n\t\t[3] = 4660\r\n") +
                       GameObjectBlock("mute", "\tI:\tsomething = 1\r\n"),
                   {{"nina", 0}, {"boris", 0}, {"mute", 0}}};
  // SetInterfaceGui looks for more than the speech line's layer: the last test gets three reports
  // from a GUI without them. With the throwing reporter, a missing layer would stop the fixture's
  // constructor.
  InterfaceGui gui{{"SPEECHL_Root_Layer", "INV_Root_Layer", "TALK_Root_Layer"}};
};

TEST_F(ZORSpeechLineTest, TheLineShowsForItsTimeOrOneWorkedOutFromItsBlanks) {
  const struct {
    float time;
    float shown;
  } cases[] = {{0.0f, 1.1f}, {2.0f, 2.25f}, {0.005f, 1.1f}, {-0.005f, 1.1f}, {-1.0f, -0.75f}};
  // The text has two blanks, hence 0.6 + 0.5 = 1.1 for a time of 0. Both 0.005 and -0.005 lie
  // inside the 0.01 limit and give the same, while -1 is taken as a real time and becomes -0.75.
  for (const auto& c : cases) {
    ASSERT_TRUE(Line().Say("nina", u"a b c", 1, c.time));
    EXPECT_FLOAT_EQ(Line().GetTimeLeft(), c.shown) << c.time;
    Line().Update(0.0f, true);  // skipped: ends, then idles
    Line().Update(0.0f, false);
    EXPECT_TRUE(Line().IsIdle());
  }
  // Tabs and line breaks count as blanks too.
  ASSERT_TRUE(Line().Say("nina", u"a\tb\nc\rd", 1, 0.0f));
  // Tab, line feed and carriage return make three blanks: 0.6 + 0.75 = 1.35.
  EXPECT_FLOAT_EQ(Line().GetTimeLeft(), 1.35f);
}

TEST_F(ZORSpeechLineTest, TheLineEndsInTheStepItsTimeRunsOutAndIdlesInTheNext) {
  ASSERT_TRUE(Line().Say("nina", u"one", 1, 0.75f));  // 1.0 s
  EXPECT_TRUE(Layer().IsVisible());
  EXPECT_EQ(Layer().GetTargetAlpha(), 255.0f);
  Line().Update(0.5f, false);
  EXPECT_EQ(Line().GetState(), ZORSpeechLine::kShowing);
  // 1.0 and 0.5 are exact in binary, so the time reaches exactly 0 here and checks that zero
  // itself ends the line.
  Line().Update(0.5f, false);
  EXPECT_EQ(Line().GetState(), ZORSpeechLine::kEnding);
  EXPECT_EQ(Layer().GetTargetAlpha(), 255.0f);  // still shown in this step
  Line().Update(0.5f, false);
  EXPECT_EQ(Line().GetState(), ZORSpeechLine::kIdle);
  EXPECT_EQ(Layer().GetTargetAlpha(), 0.0f);
  EXPECT_EQ(std::u16string(Line().GetTextBuffer()), u"");
  EXPECT_EQ(Text(Line().GetShownText()), u"one");  // kept while the layer fades
  // A new line replaces the shown one at once.
  ASSERT_TRUE(Line().Say("nina", u"first", 1, 5.0f));
  ASSERT_TRUE(Line().Say("nina", u"second", 2, 1.0f));
  EXPECT_EQ(Text(Line().GetShownText()), u"second");
  // The second line has 1.25 s, which falls to 0.75, 0.25 and -0.25; the third step ends it and
  // the fourth idles. Had the first line's 5.25 s survived, it would take 12 steps.
  EXPECT_EQ(StepsUntilIdle(0.5f), 4);
}

TEST_F(ZORSpeechLineTest, SpeakersGiveTheColourAndTheLineNumberModeThePrefix) {
  ASSERT_TRUE(Line().Say("nina", u"hello", 12, 0.0f));
  EXPECT_EQ(Colour(Line().GetColour()), "200,10,10,255");
  EXPECT_EQ(Text(Line().GetShownText()), u"hello");
  EXPECT_EQ(Text(Line().GetShownPrefix()), u"");
  ASSERT_TRUE(Line().Say("boris", u"hello", 12, 0.0f));
  // 256 gives 0, 511 and -1 both give 255, and 4660 is 0x1234, whose low byte 0x34 is 52.
  EXPECT_EQ(Colour(Line().GetColour()), "0,255,255,52");  // the low 8 bits
  // A caption of a sound is grey and wrapped.
  w.Logic().SetSubtitleLineNumbersShown(true);
  ASSERT_TRUE(Line().Say("sfx_subtitle", u"door creaks", 7, 0.0f));
  EXPECT_EQ(Colour(Line().GetColour()), "108,108,108,255");
  EXPECT_EQ(Text(Line().GetShownText()), u"<<door creaks>");
  // A caption's prefix holds the number alone, without the speaker's name that an object's line
  // gets.
  EXPECT_EQ(Text(Line().GetShownPrefix()), u"(7)");
  ASSERT_TRUE(Line().Say("nina", u"hello", 12, 0.0f));
  EXPECT_EQ(Text(Line().GetShownPrefix()), u"(12) nina");
}

TEST_F(ZORSpeechLineTest, ASpeakerOutsideTheSectionOrWithoutColourShowsNothing) {
  // A long line is put up first so that the refused calls have something to disturb; its text,
  // state and time are checked after each one.
  ASSERT_TRUE(Line().Say("nina", u"shown", 1, 10.0f));
  const struct {
    const char* speaker;
    const char* fault;
  } cases[] = {
      {"paul", "Cannot display subtitle 'gone' for object 'paul' because object is not in the Section"},
      {"mute", "Failed to get subtitle colour for object 'mute' saying 'gone'"},
      {"", "No object specified to say line 'gone' (line number 3)"},
  };
  for (const auto& c : cases) {
    // Each case runs twice: once with the throwing reporter to compare the message, then with a
    // returning one to see the false result. The second reporter lives for one pass of the loop,
    // so the next case throws again.
    EXPECT_EQ(QyFatalTextOf([&] { Line().Say(c.speaker, u"gone", 3, 0.0f); }), c.fault);
    ScopedReturningReporter returning;
    EXPECT_FALSE(Line().Say(c.speaker, u"gone", 3, 0.0f)) << c.speaker;
    EXPECT_EQ(Line().GetState(), ZORSpeechLine::kShowing);
    EXPECT_EQ(Text(Line().GetShownText()), u"shown");
    // Still the full 10 + 0.25, as no Update has run and the refused call did not restart the
    // time.
    EXPECT_FLOAT_EQ(Line().GetTimeLeft(), 10.25f);
  }
}

TEST_F(ZORSpeechLineTest, AnOverlongLineIsReportedAndCut) {
  const std::u16string longLine(2000, u'x');
  // Only the first 48 characters are compared, the fixed part of the message; the 2000 letters
  // follow it.
  EXPECT_EQ(QyFatalTextOf([&] { Line().Say("nina", longLine.c_str(), 1, 1.0f); }).substr(0, 48),
            "Ran over internal buffer formatting speech line ");
  ScopedReturningReporter returning;
  ASSERT_TRUE(Line().Say("nina", longLine.c_str(), 1, 1.0f));
  // One place of the buffer is taken by the terminator, which leaves 1023 characters.
  EXPECT_EQ(Text(Line().GetShownText()), std::u16string(1023, u'x'));
  const std::u16string caption(1022, u'y');  // with "<<" and ">" one over
  ASSERT_TRUE(Line().Say("sfx_subtitle", caption.c_str(), 1, 1.0f));
  EXPECT_EQ(Text(Line().GetShownText()).size(), 1023u);
  // Wrapped, the caption has 2 + 1022 + 1 = 1025 characters. The first 1023 stay, so the closing
  // mark and the last letter are lost and the text ends in letters.
  EXPECT_EQ(Text(Line().GetShownText()).substr(1020), u"yyy");
}

TEST_F(ZORSpeechLineTest, OneSpeechLineAtATimeOnItsHiddenLayer) {
  EXPECT_FALSE(Layer().IsVisible());
  // The report throws out of the constructor, so the second line's destructor never runs and the
  // first line keeps its logic for the checks below.
  EXPECT_EQ(QyFatalTextOf([&] { ZORSpeechLine second(&w.Logic(), nullptr); }),
            "Assert failure: (!ms_ptrLogicModule)");
  Line().SetHidden(true);
  EXPECT_FALSE(Layer().IsEnabled());
  Line().SetHidden(false);
  EXPECT_TRUE(Layer().IsEnabled());
  // A screen without the layer: reported, and the line works unseen.
  Gui::Gui bare;
  {
    ScopedReturningReporter returning;
    w.Logic().SetInterfaceGui(&bare);
    // No "!ms_ptrLogicModule" report is among these, so the old line was gone before the new one
    // was made.
    EXPECT_EQ(ScopedReturningReporter::Messages(),
              (std::vector<std::string>{"Assert failure: (m_pLayer)", "Assert failure: (m_pInventoryLayer)",
                                        "Assert failure: (m_pSpeechLayer)"}));
  }
  EXPECT_EQ(Line().GetLayer(), nullptr);
  // The speaker is still found, because the section belongs to the logic and not to the GUI.
  EXPECT_TRUE(Line().Say("nina", u"unseen", 1, 0.0f));
  w.Logic().SetInterfaceGui(nullptr);  // before the bare root goes
}

}  // namespace
