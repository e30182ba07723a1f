/*
 * Checks registration, lookup and connection by name, using the exact log lines to tell one
 * failure from another. Signals and slots register when they are built and leave when they are
 * destroyed, so each test declares the manager before them and it outlives them all.
 */
#include "gui/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/MessageSlot.h"
#include "gui/Signal.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

// Each method notes its own name, so the list shows which slots ran and in what order.
struct EventReceiver {
  void First() { calls.push_back("first"); }
  void Second() { calls.push_back("second"); }
  void Flag(Gui::MessageBool& /*message*/) { calls.push_back("flag"); }
  std::vector<std::string> calls;
};

using EventEmptySlot = Gui::MessageSlot<EventReceiver, Gui::MessageEmpty>;

TEST(EventManagerTest, ADuplicateNameIsNotRegisteredAndNamesReachTheFirst) {
  GuiLogRecorder log;
  Gui::EventManager events;
  EventReceiver receiver;
  EventEmptySlot first(&events, "Owner", "Click", &receiver, &EventReceiver::First);
  // The two slots differ only in the method they call, which lets the receiver's list prove which
  // one a connection by name reached.
  EventEmptySlot second(&events, "Owner", "Click", &receiver, &EventReceiver::Second);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Gui::EventManager; Object with name Click ,in group Owner, "
                                      "already exists, not adding to event manager"}));
  EXPECT_EQ(events.FindSlot("Owner", "Click"), &first);
  Gui::Signal<Gui::MessageEmpty> signal(&events, "Button", "Pressed");
  EXPECT_TRUE(events.ConnectSignal("Button", "Pressed", "Owner", "Click"));
  signal.EmitEmpty();
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"first"}));
  // The unregistered one can still be connected directly.
  EXPECT_TRUE(signal.Connect(&second));
}

TEST(EventManagerTest, FailedConnectionsLogTheirLines) {
  GuiLogRecorder log;
  Gui::EventManager events;
  EventReceiver receiver;
  Gui::Signal<Gui::MessageEmpty> empty(&events, "Button", "Pressed");
  Gui::Signal<Gui::MessageBool> toggled(&events, "Box", "Toggled");
  // This slot fits the MessageBool signal but not the MessageEmpty one, giving the table both a
  // type mismatch and a success.
  Gui::MessageSlot<EventReceiver, Gui::MessageBool> boolSlot(&events, "Owner", "SetFlag", &receiver,
                                                             &EventReceiver::Flag);
  // A case with no expected lines is one that must connect.
  struct Case {
    const char* signalOwner;
    const char* signalName;
    const char* slotOwner;
    const char* slotName;
    std::vector<std::string> lines;
  } cases[] = {
      {"Nobody",
       "Pressed",
       "Owner",
       "SetFlag",
       {"Gui::EventManager; Could not find object Pressed in group Nobody",
        "Gui::EventManager; Signal, Owner: Nobody Name: Pressed,could not be found for connecting"}},
      {"Button",
       "Missing",
       "Owner",
       "SetFlag",
       {"Gui::EventManager; Signal, Owner: Button Name: Missing,could not be found for connecting"}},
      {"Button",
       "Pressed",
       "Owner",
       "",
       {"Gui::EventManager; Slot, Owner: Owner Name: ,could not be found for connecting"}},
      {"Button",
       "Pressed",
       "",
       "SetFlag",
       {"Gui::EventManager; Could not find object SetFlag in group ",
        "Gui::EventManager; Slot, Owner:  Name: SetFlag,could not be found for connecting"}},
      {"Button",
       "Pressed",
       "Owner",
       "SetFlag",
       {"Gui::EventManager; Incompatible Event Types, Tring to connect Pressed to SetFlag"}},
      {"Box", "Toggled", "Owner", "SetFlag", {}},
  };
  // An unknown owner gives two lines, one from the lookup and one from the connection. A known
  // owner with an unknown name gives only the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signalOwner) + "." + c.signalName + " -> " + c.slotOwner + "." + c.slotName);
    // The recorder gathers lines across calls, so each case starts from an empty log.
    log.Clear();
    EXPECT_EQ(events.ConnectSignal(c.signalOwner, c.signalName, c.slotOwner, c.slotName), c.lines.empty());
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

TEST(EventManagerTest, NamesWithHighBytesAndGroupsThatOutliveTheirMembers) {
  GuiLogRecorder log;
  Gui::EventManager events;
  EventReceiver receiver;
  // Bytes from 0x80 up enter the name hash as signed values; registration and lookup must treat
  // them alike to find the same group.
  const std::string owner = "\xC3\xA9quipe\xFF";
  {
    // The slot lives only in this inner block, and its destruction takes it out of the group.
    EventEmptySlot slot(&events, owner.c_str(), "\x80\x81", &receiver, &EventReceiver::First);
    EXPECT_EQ(events.FindSlot(owner.c_str(), "\x80\x81"), &slot);
  }
  // The group stays, empty: a miss is silent.
  log.Clear();
  // Had the group gone with its last member, this lookup would log that it could not find the
  // object.
  EXPECT_EQ(events.FindSlot(owner.c_str(), "\x80\x81"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  // Null names are empty names.
  EXPECT_EQ(events.FindSignal(nullptr, nullptr), nullptr);
  // The empty owner has no group, so the lookup logs once with both names blank. FindSignal is
  // called directly, so no connection line follows.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Gui::EventManager; Could not find object  in group "}));
}

}  // namespace
