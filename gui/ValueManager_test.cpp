/*
 * Checks the registry together with real outputs and inputs: lookup by owner and name, the link
 * between an output and its inputs, and the list of text keys. The tests end the life of one side
 * in an inner scope or with reset and then look at what the other side still holds.
 */
#include "gui/ValueManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui/GuiString.h"
#include "gui/LocalStringConversion.h"
#include "gui/ValueIn.h"
#include "gui/ValueLinker.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

TEST(ValueManagerTest, FindsTheFirstOfDuplicateNamesAndForgetsRemovedValues) {
  Gui::ValueManager manager;
  Gui::ValueOut<std::int32_t> a(&manager, "Owner", "Value");
  Gui::ValueOut<std::int32_t> b(&manager, "Owner", "Value");
  EXPECT_EQ(manager.FindOutput("Owner", "Value"), &a);
  EXPECT_EQ(manager.FindOutput("Other", "Value"), nullptr);
  {
    // The inner scope destroys the input before the manager, so the lookup after it shows that the
    // destructor unregistered it.
    Gui::ValueIn<std::int32_t> input(&manager, "Owner", "In", 0);
    EXPECT_EQ(manager.FindInput("Owner", "In"), &input);
  }
  EXPECT_EQ(manager.FindInput("Owner", "In"), nullptr);
}

TEST(ValueOutTest, ADestroyedOutputLeavesItsInputsTheirLastValue) {
  Gui::ValueManager manager;
  Gui::ValueIn<std::int32_t> one(&manager, "A", "v", 0);
  Gui::ValueIn<std::int32_t> two(&manager, "B", "v", 0);
  {
    Gui::ValueOut<std::int32_t> output(&manager, "Game", "Score");
    output.Set(5);
    // The value was set before the link existed, so reading 5 shows that a new connection brings
    // the output's current value along.
    manager.ConnectInput(&one, "Game", "Score");
    EXPECT_EQ(one.Get(), 5);
    output.Set(6);
    manager.ConnectInput(&two, "Game", "Score");
    // Setting 6 marked this input, which was already connected. The mark lasts until Get reads the
    // value, hence the opposite expectation three lines below.
    EXPECT_TRUE(one.IsChanged());
    EXPECT_EQ(one.Get(), 6);
    EXPECT_EQ(two.Get(), 6);
    EXPECT_FALSE(one.IsChanged());
  }
  EXPECT_EQ(one.GetSource(), nullptr);
  EXPECT_EQ(one.Get(), 6);
  EXPECT_EQ(two.Get(), 6);
}

TEST(ValueInTest, ADestroyedInputLeavesItsSourceAndItsLocalString) {
  Gui::ValueManager manager;
  Gui::ValueOut<Gui::GString<char16_t>> output(&manager, "Game", "Title");
  auto input = std::make_unique<Gui::ValueIn<Gui::GString<char16_t>>>(&manager, "Menu", "Text",
                                                                      Gui::GString<char16_t>());
  auto other = std::make_unique<Gui::ValueIn<Gui::GString<char16_t>>>(&manager, "Menu", "Other",
                                                                      Gui::GString<char16_t>());
  manager.AddLocalString(input.get(), "S_A");
  manager.AddLocalString(other.get(), "S_B");
  manager.ConnectInput(input.get(), "Game", "Title");
  input.reset();
  // Two keys were added, and destroying the first input took its entry along, leaving one.
  EXPECT_EQ(manager.GetLocalStringCount(), 1u);
  EXPECT_STREQ(manager.FindLocalString(other.get()), "S_B");
  output.Set(Gui::GString<char16_t>(u"x"));  // reaches no destroyed input
  manager.ApplyLiterals();
  // No text conversion was set on this manager, and the key itself is expected as the text.
  Gui::GString<char> narrow;
  Gui::ToNarrow(other->Get().c_str(), narrow);
  EXPECT_STREQ(narrow.c_str(), "S_B");
  // A disconnected input keeps its value and leaves the output's list.
  Gui::ValueIn<Gui::GString<char16_t>> linked(&manager, "Menu", "Linked", Gui::GString<char16_t>());
  manager.ConnectInput(&linked, "Game", "Title");
  EXPECT_EQ(linked.Get().Length(), 1u);
  linked.Disconnect();
  EXPECT_EQ(linked.GetSource(), nullptr);
  // The output held "x" when the input was linked. Had the link survived, the length would now be
  // 2.
  output.Set(Gui::GString<char16_t>(u"yy"));
  EXPECT_EQ(linked.Get().Length(), 1u);
}

}  // namespace
