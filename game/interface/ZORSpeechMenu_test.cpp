/*
 * Drives the speech menu and its view with hand-made GUI messages and hand-counted logic steps.
 * Messages enter through the slots of the owner "TALK", reach the menu through the view, and show
 * their effect as menu state, as the view's text and as item messages collected by a recording
 * slot. The fixture builds the world, hands it the GUI, and only then connects the recorders.
 * Items are added while the menu is closed; opening it sends them to the view.
 */
#include "game/interface/ZORSpeechMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/interface/MessageLinear.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechUI.h"
#include "game/logic/ZORLogic.h"
#include "gui/EventManager.h"
#include "gui/Layer.h"
#include "gui/Signal.h"
#include "gui/Slot.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQStateVariables.h"

namespace {

using Strings = std::vector<std::string>;

// Records each linear-menu message of "TALK" as "kind text".
class TalkItems final : public Gui::Slot<Gui::MessageLinear> {
 public:
  explicit TalkItems(Gui::EventManager* events) : m_events(events) { Register(events, "Test", "talkItems"); }
  // Kept apart from the constructor because the fixture's members exist before its constructor
  // body gives the GUI to the logic, and the connection is made after that.
  bool Listen() { return m_events->ConnectSignal("TALK", "ItemsMessage", "Test", "talkItems"); }
  void Invoke(Gui::MessageLinear& message) override {
    // An empty text leaves the space behind: the clearing message, kind 1, is recorded as "1 ".
    messages.push_back(std::to_string(message.kind) + " " + message.text.c_str());
  }
  Strings messages;

 private:
  Gui::EventManager* m_events;
};

class ZORSpeechMenuTest : public ::testing::Test {
 protected:
  ZORSpeechMenuTest() {
    w.Platform().SetLoader(std::make_unique<IconTextureLoader>());
    w.Logic().SetInterfaceGui(&gui.Root());
    ZORPlayerScriptEvent::Instance().Reset(0);
    EXPECT_TRUE(items.Listen());
    EXPECT_TRUE(selected.Listen("TALK", "SetSelected"));
  }
  // Members go in reverse order, so the GUI is destroyed before the world; the logic has to let go
  // of it first.
  ~ZORSpeechMenuTest() override { w.Logic().SetInterfaceGui(nullptr); }

  ZORSpeechMenu& Menu() { return *w.Logic().GetSpeechMenu(); }
  ZORSpeechUI& View() { return *w.Logic().GetSpeechUI(); }
  static std::string Names(const ZORLinearMenu& menu) {
    std::string names;
    for (std::int32_t i = 0; i < menu.GetIcons().GetCount(); ++i)
      names += (names.empty() ? "" : " ") + std::string(menu.GetIcons().GetRecord(i)->GetNameCopy());
    return names;
  }
  bool Flag() { return w.Logic().GetStateVariables()->GetBoolean("global", "speech_menu_event_flag"); }
  // Connects a short-lived signal to one of the view's input slots and fires it once. It returns
  // void because ASSERT_TRUE leaves the function with a plain return.
  void Send(const char* slot, std::int32_t value) {
    Gui::EventManager& events = gui.Root().GetEventManager();
    Gui::Signal<Gui::MessageInt> signal(&events, "Test", "click");
    ASSERT_TRUE(events.ConnectSignal("Test", "click", "TALK", slot));
    Gui::MessageInt message(value);
    signal.Send(message);
  }
  // Adds "exit_menu" first, so each later item has to push it back to the end: the indices come
  // out as 0 ask, 1 who, 2 what, 3 exit_menu.
  void AddTopics() {
    for (const char* topic : {"exit_menu", "ask", "who", "what"}) Menu().AddSpeechItem(topic, -1, 0);
  }

  ScopedThrowingFatalReporter reporter;
  // The flag starts TRUE, so a FALSE seen later was written by a choice. Each item name leads to a
  // text number and that to a line of the texts below: "who" gives 3, and 3 gives "Who".
  GameLogicWorld w{
      GameObjectBlock("global", "\tB:\tspeech_menu_event_flag = TRUE\r\n") +
          GameObjectBlock("icon_text",
                          "\tI:\texit_menu = 1\r\n\tI:\task = 2\r\n\tI:\twho = 3\r\n\tI:\twhat = 4\r\n"),
      {}};
  InterfaceTexts texts{w.Core(), u"1 Goodbye\r\n2 Ask\r\n3 Who\r\n4 What\r\n"};
  InterfaceGui gui{{"SPEECHL_Root_Layer", "INV_Root_Layer", "TALK_Root_Layer"}};
  TalkItems items{&gui.Root().GetEventManager()};
  RecordingSlot<Gui::MessageInt> selected{&gui.Root().GetEventManager(), "selected"};
};

// Position -1 appends. Adding "who" makes "ask exit_menu who" for a moment; "exit_menu" stands at
// index 1, which is the result, and then moves behind "who".
TEST_F(ZORSpeechMenuTest, ExitStaysTheLastItemAfterEachAddition) {
  const struct {
    const char* item;
    std::int32_t result;
    const char* order;
  } cases[] = {{"exit_menu", 0, "exit_menu"},
               {"ask", 0, "ask exit_menu"},
               {"who", 1, "ask who exit_menu"},
               {"what", 2, "ask who what exit_menu"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Menu().AddSpeechItem(c.item, -1, 7), c.result) << c.item;
    EXPECT_EQ(Names(Menu()), c.order);
  }
  // Without an "exit_menu" the result is -1, and position 0 puts "who" ahead of "ask".
  ZORSpeechMenu plain;
  EXPECT_EQ(plain.AddSpeechItem("ask", -1, 0), -1);
  EXPECT_EQ(plain.AddSpeechItem("who", 0, 0), -1);
  EXPECT_EQ(Names(plain), "who ask");
}

TEST_F(ZORSpeechMenuTest, TheMenuOpensOnlyWhenTheLineAndTheInventoryAreDone) {
  AddTopics();
  ZORSpeechLine& line = *w.Logic().GetSpeechLine();
  ASSERT_TRUE(line.Say("sfx_subtitle", u"a bell", 1, 1.0f));
  EXPECT_FALSE(Menu().TryOpen());
  // With the flag true the line only begins to end, and it still blocks the menu; the next update
  // finishes it.
  line.Update(0.0f, true);
  EXPECT_FALSE(Menu().TryOpen());  // ending
  line.Update(0.0f, false);
  w.Logic().GetInventoryManager()->CreateInventory("bag");
  w.Logic().GetInventoryManager()->SetCurrentInventory("bag")->TryOpen();
  EXPECT_FALSE(Menu().TryOpen());
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_TRUE(items.messages.empty());
  w.Logic().GetCurrentInventory()->Close();
  ASSERT_TRUE(Menu().TryOpen());
  EXPECT_EQ(Menu().GetMenuState(), ZORSpeechMenu::kOpen);
  EXPECT_EQ(items.messages, (Strings{"1 ", "0 ask", "0 who", "0 what", "0 exit_menu"}));
  EXPECT_EQ(gui.Layer("TALK_Root_Layer")->GetTargetAlpha(), 255.0f);
}

TEST_F(ZORSpeechMenuTest, AChoiceIsRecordedAndClosesTheMenuTwoStepsLater) {
  AddTopics();  // ask who what exit_menu
  EXPECT_FALSE(Menu().IsChosen("ask"));
  ASSERT_TRUE(Menu().TryOpen());
  Send("Highlight", 1);
  EXPECT_EQ(std::u16string(View().GetText().c_str()), u"Who");
  Menu().Update(2, 0.1f);  // the talk action
  EXPECT_EQ(Menu().GetMenuState(), ZORSpeechMenu::kChosen);
  EXPECT_FALSE(Flag());
  EXPECT_TRUE(Menu().IsChosen("WHO"));
  EXPECT_FALSE(Menu().IsChosen("ask"));
  Menu().Update(0, 0.1f);
  EXPECT_TRUE(Menu().IsOpen());
  Menu().Update(0, 0.1f);
  EXPECT_FALSE(Menu().IsOpen());
  // Closing keeps the choice, so it can still be asked about until the menu opens again.
  EXPECT_TRUE(Menu().IsChosen("who"));
  EXPECT_EQ(gui.Layer("TALK_Root_Layer")->GetTargetAlpha(), 0.0f);
  EXPECT_EQ(std::u16string(View().GetText().c_str()), u"");
  // Opened again: nothing is chosen until the next choice, though the index stays.
  ASSERT_TRUE(Menu().TryOpen());
  EXPECT_FALSE(Menu().IsChosen("who"));
  EXPECT_EQ(Menu().GetChosenIndex(), 1);
  // A left click chooses in the next step.
  Send("LeftSelect", 3);
  // Index 3 is "exit_menu"; the click waits for ProcessPendingClick, and the update after it makes
  // the choice.
  Menu().ProcessPendingClick();
  Menu().Update(0, 0.1f);
  EXPECT_TRUE(Menu().IsChosen("exit_menu"));
  EXPECT_EQ(selected.count, 0);  // the view sends no selection
}

TEST_F(ZORSpeechMenuTest, TalkingWithNothingHighlightedChoosesNothing) {
  AddTopics();
  ASSERT_TRUE(Menu().TryOpen());
  Send("Highlight", -1);
  Menu().Update(2, 0.1f);
  EXPECT_EQ(Menu().GetMenuState(), ZORSpeechMenu::kOpen);
  // A click and the mouse leaving the strip in one frame.
  Send("LeftSelect", 2);
  Send("Highlight", -1);
  // The highlight is gone before the click is processed, so the click finds no item to choose.
  Menu().ProcessPendingClick();
  Menu().Update(0, 0.1f);
  Send("RightSelect", 9);  // not an item of the strip
  Menu().Update(2, 0.1f);
  EXPECT_EQ(Menu().GetMenuState(), ZORSpeechMenu::kOpen);
  EXPECT_FALSE(Menu().HasChosen());
  EXPECT_TRUE(Flag());
  // Request 1 closes in the next step.
  Menu().Update(1, 0.1f);
  Menu().Update(0, 0.1f);
  EXPECT_FALSE(Menu().IsOpen());
  Menu().RemoveItem("who");
  EXPECT_EQ(items.messages.back(), "0 exit_menu");
}

}  // namespace
