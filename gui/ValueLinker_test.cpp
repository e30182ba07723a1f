/*
 * Feeds link texts to ValueLinker with a real value manager and real inputs, then reads the inputs
 * back with Get. A log recorder is set up first in each test, which tells texts that are ignored
 * silently from failures that are reported. The manager is declared before the inputs and outputs,
 * because an input unregisters from it when destroyed and so must go first. Translation is played
 * by a table that a test can swap to change the language.
 */
#include "gui/ValueLinker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gui/GuiColour.h"
#include "gui/GuiString.h"
#include "gui/LocalStringConversion.h"
#include "gui/ValueIn.h"
#include "gui/ValueManager.h"
#include "gui/Vector2.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

using Gui::GString;

GString<char> Text(const char* text) {
  return GString<char>(text);
}

std::string NarrowOf(const GString<char16_t>& text) {
  GString<char> narrow;
  Gui::ToNarrow(text.c_str(), narrow);
  return narrow.c_str();
}

// Translates from a table of the current language.
class TableConversion : public Gui::LocalStringConversion {
 public:
  // A missing key is still written out as the text, so the input shows the key while the false
  // result makes the linker log it.
  bool Translate(const char* key, GString<char16_t>& text) override {
    const auto found = table.find(key);
    if (found == table.end()) {
      Gui::ToWide(key, text);
      return false;
    }
    Gui::ToWide(found->second.c_str(), text);
    return true;
  }
  std::map<std::string, std::string> table;
};

TEST(ValueLinkerTest, LiteralsSetInputsOfTheirType) {
  GuiLogRecorder log;
  Gui::ValueManager manager;
  Gui::ValueIn<std::int32_t> integer(&manager, "c", "i", -1);
  Gui::ValueIn<bool> flag(&manager, "c", "b", false);
  Gui::ValueIn<float> real(&manager, "c", "f", -1.0f);
  Gui::ValueIn<double> precise(&manager, "c", "d", -1.0);
  Gui::ValueIn<Gui::GuiColour> colour(&manager, "c", "colour", Gui::GuiColour{});
  Gui::ValueIn<Gui::Vector2> vector(&manager, "c", "v", Gui::Vector2{});
  Gui::ValueIn<GString<char>> narrow(&manager, "c", "sc", GString<char>());
  // The cases share one input and run in order, so a text that is ignored expects the value before
  // it: "zz" leaves -3, and the last three leave 2147483647. A leading 0 reads as octal (012 is
  // 10), 0x as hexadecimal, and a number too large for 32 bits stops at the largest.
  struct IntCase {
    const char* link;
    std::int32_t value;
  } ints[] = {{"\"I(12)\"", 12},        {"\"I(012)\"", 10},      {"\"I(0x1F)\"", 31},
              {"\"I(-3)\"", -3},        {"\"I(zz)\"", -3},       {"\"I(99999999999)\"", 2147483647},
              {"\"J(5)\"", 2147483647}, {"\"I5)\"", 2147483647}, {"\"", 2147483647}};
  for (const IntCase& c : ints) {
    Gui::ValueLinker::LinkInput(manager, &integer, Text(c.link));
    EXPECT_EQ(integer.Get(), c.value) << c.link;
  }
  Gui::ValueLinker::LinkInput(manager, &flag, Text("\"B(True)\""));
  EXPECT_TRUE(flag.Get());
  Gui::ValueLinker::LinkInput(manager, &flag, Text("\"B(no)\""));
  EXPECT_FALSE(flag.Get());
  Gui::ValueLinker::LinkInput(manager, &flag, Text("\"B(t)\""));
  // The empty literal must not reset the flag, so the true set by "t" just before is still there.
  Gui::ValueLinker::LinkInput(manager, &flag, Text("\"B()\""));
  EXPECT_TRUE(flag.Get());
  Gui::ValueLinker::LinkInput(manager, &real, Text("\"F(2.5)\""));
  EXPECT_EQ(real.Get(), 2.5f);
  Gui::ValueLinker::LinkInput(manager, &precise, Text("\"D(0.1)\""));
  EXPECT_EQ(precise.Get(), 0.1);
  Gui::ValueLinker::LinkInput(manager, &colour, Text("\"C(255,128,0,255)\""));
  EXPECT_EQ(colour.Get(), (Gui::GuiColour{255, 128, 0, 255}));
  // Three numbers are too few, and a space before a comma breaks the list; either way none of the
  // parts is stored.
  Gui::ValueLinker::LinkInput(manager, &colour, Text("\"C(1,2,3)\""));
  Gui::ValueLinker::LinkInput(manager, &colour, Text("\"C(1 ,2,3,4)\""));
  EXPECT_EQ(colour.Get(), (Gui::GuiColour{255, 128, 0, 255}));
  // Space and line breaks before a number are skipped. The parts are cut to eight bits: 257 gives
  // 1, -1 gives 255, 0x10 is 16 and octal 010 is 8.
  Gui::ValueLinker::LinkInput(manager, &colour, Text("\"C(257,-1, 0x10,\n010)\""));
  EXPECT_EQ(colour.Get(), (Gui::GuiColour{1, 255, 16, 8}));
  Gui::ValueLinker::LinkInput(manager, &vector, Text("\"V(3,4)\""));
  EXPECT_EQ(vector.Get(), (Gui::Vector2{3.0f, 4.0f}));
  Gui::ValueLinker::LinkInput(manager, &vector, Text("\"VF(0.5,-1.5)\""));
  EXPECT_EQ(vector.Get(), (Gui::Vector2{0.5f, -1.5f}));
  Gui::ValueLinker::LinkInput(manager, &narrow, Text("\"SC(a (b) c)\""));
  EXPECT_STREQ(narrow.Get().c_str(), "a (b) c");
  // Covers the malformed texts above as well: they are dropped without a log line.
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ValueLinkerTest, TypeMismatchesAreLoggedAndChangeNothing) {
  GuiLogRecorder log;
  Gui::ValueManager manager;
  Gui::ValueIn<float> real(&manager, "Box", "Alpha", 0.5f);
  Gui::ValueIn<std::int32_t> integer(&manager, "Box", "Count", 7);
  // A whole number is not converted for a float input; the types must match. Each kind of literal
  // has its own ending in the log: the number, the text, or "other value". The input's name comes
  // before its owner.
  Gui::ValueLinker::LinkInput(manager, &real, Text("\"I(12)\""));
  Gui::ValueLinker::LinkInput(manager, &integer, Text("\"S(KEY)\""));
  Gui::ValueLinker::LinkInput(manager, &integer, Text("\"C(1,2,3,4)\""));
  EXPECT_EQ(real.Get(), 0.5f);
  EXPECT_EQ(integer.Get(), 7);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "Gui::ValueManager; Incompatible Types, Tring to connect Alpha.Box to 12",
                "Gui::ValueManager; Incompatible Types, Tring to connect Count.Box to KEY",
                "Gui::ValueManager; Incompatible Types, Tring to connect Count.Box to other value",
            }));
}

TEST(ValueLinkerTest, LinksConnectInputsToOutputsAndLiteralsLeaveLinkedInputsAlone) {
  GuiLogRecorder log;
  Gui::ValueManager manager;
  Gui::ValueOut<std::int32_t> progress(&manager, "Game", "Progress");
  Gui::ValueOut<float> other(&manager, "Game", "Ratio");
  Gui::ValueIn<std::int32_t> bar(&manager, "Bar", "Value", 0);
  progress.Set(40);
  Gui::ValueLinker::LinkInput(manager, &bar, Text("Game.Progress"));
  EXPECT_EQ(bar.Get(), 40);
  // The bar already has a source, so the literal is dropped and the bar goes on following the
  // output, as the 41 below shows.
  Gui::ValueLinker::LinkInput(manager, &bar, Text("\"I(3)\""));
  EXPECT_EQ(bar.Get(), 40);
  progress.Set(41);
  EXPECT_EQ(bar.Get(), 41);
  // In turn: no owner, no name, no full stop, and nothing at all. None of them logs or cuts the
  // bar's present source.
  for (const char* ignored : {".Progress", "Game.", "GameProgress", ""}) {
    Gui::ValueLinker::LinkInput(manager, &bar, Text(ignored));
  }
  EXPECT_TRUE(log.Lines().empty());
  Gui::ValueLinker::LinkInput(manager, &bar, Text("Game.Missing"));
  // The float output is refused before the old source is let go, so a failed link leaves the bar
  // connected to Progress.
  Gui::ValueLinker::LinkInput(manager, &bar, Text("Game.Ratio"));
  EXPECT_EQ(bar.GetSource(), &progress);
  Gui::ValueLinker::LinkOutput(manager, &progress, Text("Bar.Nothing"));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Gui::ValueManager; Failed to find output Missing, in group Game",
                             "Gui::ValueManager; Incompatible Event Types, Tring to connect Ratio to Value",
                             "Gui::ValueManager; Failed to find input Nothing, in group Bar",
                         }));
  // An output linked to an input: the input follows it; a later one too.
  Gui::ValueIn<std::int32_t> late(&manager, "Late", "Value", 0);
  // The 41 was set before this link was made; it still arrives, because the input counts as
  // changed on connecting and its next Get asks the source.
  Gui::ValueLinker::LinkOutput(manager, &progress, Text("Late.Value"));
  EXPECT_EQ(late.Get(), 41);
}

TEST(ValueLinkerTest, LocalisedTextsFollowTheLanguage) {
  GuiLogRecorder log;
  Gui::ValueManager manager;
  Gui::ValueIn<GString<char16_t>> title(&manager, "Menu", "Text", GString<char16_t>());
  Gui::ValueLinker::LinkInput(manager, &title, Text("\"S(S_TITLE)\""));
  EXPECT_EQ(NarrowOf(title.Get()), "S_TITLE");
  // Without a conversion the key was used as plain text, so there is nothing to translate again
  // later.
  EXPECT_EQ(manager.GetLocalStringCount(), 0u);

  TableConversion conversion;
  conversion.table = {{"S_TITLE", "Title"}, {"S_OTHER", "Other"}};
  manager.SetLocalStringConversion(&conversion);
  Gui::ValueLinker::LinkInput(manager, &title, Text("\"S(S_TITLE)\""));
  EXPECT_EQ(NarrowOf(title.Get()), "Title");
  // The second link changes the text, but the manager keeps one entry for the input, still with
  // the first key.
  Gui::ValueLinker::LinkInput(manager, &title, Text("\"S(S_OTHER)\""));
  EXPECT_EQ(NarrowOf(title.Get()), "Other");
  EXPECT_EQ(manager.GetLocalStringCount(), 1u);
  EXPECT_STREQ(manager.FindLocalString(&title), "S_TITLE");

  conversion.table = {{"S_TITLE", "Titel"}};
  // The new table has no S_OTHER, so "Titel" can only come from the remembered first key, and
  // nothing is logged as missing.
  manager.ApplyLiterals();
  EXPECT_EQ(NarrowOf(title.Get()), "Titel");
  EXPECT_TRUE(log.Lines().empty());

  Gui::ValueIn<GString<char16_t>> missing(&manager, "Menu", "Missing", GString<char16_t>());
  Gui::ValueLinker::LinkInput(manager, &missing, Text("\"S(S_NONE)\""));
  EXPECT_EQ(NarrowOf(missing.Get()), "S_NONE");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "Gui::ValueLinker could not translate S_NONE to local string, check it exists"});
  // The untranslated key is remembered too, next to the title's.
  EXPECT_EQ(manager.GetLocalStringCount(), 2u);
}

TEST(ValueLinkerTest, AControlsLinksFindItsFirstMemberOfEachName) {
  GuiLogRecorder log;
  Gui::ValueManager manager;
  auto* first = new Gui::ValueIn<std::int32_t>(&manager, "c", "n", 0);
  auto* second = new Gui::ValueIn<std::int32_t>(&manager, "c", "n", 0);
  // Puts both inputs, which share the name "n", into one chain with `first` at its head.
  first->Append(second);
  Gui::GuiArray<Gui::ValueInOutNameVal*> links;
  Gui::ValueInOutNameVal link{Text("n"), Text("\"I(5)\"")};
  // No member of the chain is called "x", so this link must have no effect and leave no log line.
  Gui::ValueInOutNameVal unknown{Text("x"), Text("\"I(6)\"")};
  links.Append(&link);
  links.Append(&unknown);
  Gui::ValueLinker::ConnectInputLinks(manager, first, links);
  EXPECT_EQ(first->Get(), 5);
  // Only the first "n" takes the 5; the second keeps its starting value.
  EXPECT_EQ(second->Get(), 0);
  delete first;
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
