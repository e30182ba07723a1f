/*
 * Checks which slots a signal accepts, the order it calls them in, and that signal and slot drop
 * their pointers to each other whichever goes first. Receiver and Meddler write each handler call
 * into a list of strings, so one comparison covers both order and count. Receiver's handlers leave
 * the connections alone, while some of Meddler's change or delete the signal that is calling them,
 * which exercises the snapshot and the frame marking in Send.
 */
#include "gui/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/EventManager.h"
#include "gui/Log.h"
#include "gui/MessageSlot.h"
#include "gui/ParameterSlot.h"

namespace {

// Records what its handlers were called with.
struct Receiver {
  void OnInt(Gui::MessageInt& message) { calls.push_back("int " + std::to_string(message.value)); }
  void OnParameter(int parameter) { calls.push_back("parameter " + std::to_string(parameter)); }
  void OnPlain() { calls.push_back("plain"); }
  void OnBool(Gui::MessageBool& message) { calls.push_back(message.value ? "bool true" : "bool false"); }
  void Answer(Gui::MessageInt& message) { message.value = 42; }
  std::vector<std::string> calls;
};

using IntSlot = Gui::MessageSlot<Receiver, Gui::MessageInt>;
using EmptySlot = Gui::MessageSlot<Receiver, Gui::MessageEmpty>;
using BoolSlot = Gui::MessageSlot<Receiver, Gui::MessageBool>;
using IntParameterSlot = Gui::ParameterSlot<Receiver, int>;

class SignalTest : public ::testing::Test {
 protected:
  SignalTest() { Gui::SetLogToConsole(false); }
  ~SignalTest() override { Gui::SetLogToConsole(std::nullopt); }
  // Declared in the fixture so that it outlives the signals local to a test, whose destructors
  // take them out of it.
  Gui::EventManager events;
  Receiver receiver;
};

TEST_F(SignalTest, TypeRecordsFormTheirTree) {
  EXPECT_TRUE(Gui::MessageInt::StaticRTTInfo().IsKindOf(Gui::MessageBase::StaticRTTInfo()));
  EXPECT_FALSE(Gui::MessageInt::StaticRTTInfo().IsKindOf(Gui::MessageBool::StaticRTTInfo()));
  EXPECT_EQ(Gui::MessageEmpty::StaticRTTInfo().GetId(), Gui::MessageEmpty().GetRTTInfo().GetId());
  EXPECT_EQ(IntSlot::StaticRTTInfo().GetParent(), &Gui::Slot<Gui::MessageInt>::StaticRTTInfo());
  // A parameter slot descends from the empty-message slot whatever its parameter's type. That is
  // why a signal of integers files it among the empty slots and calls it without passing the
  // integer.
  EXPECT_EQ(IntParameterSlot::StaticRTTInfo().GetParent(), &Gui::Slot<Gui::MessageEmpty>::StaticRTTInfo());
  EXPECT_EQ(Gui::Slot<Gui::MessageInt>::StaticRTTInfo().GetParent(), &Gui::SlotBase::StaticRTTInfo());
  IntParameterSlot parameter(nullptr, "o", "p", &receiver, &Receiver::OnParameter, 3);
  EXPECT_EQ(Gui::AsSlot<Gui::MessageEmpty>(&parameter), &parameter);
  EXPECT_EQ(Gui::AsSlot<Gui::MessageInt>(&parameter), nullptr);
  // Null gives null, so Connect refuses a null slot by the same path as a wrong type.
  EXPECT_EQ(Gui::AsSlot<Gui::MessageInt>(nullptr), nullptr);
}

TEST_F(SignalTest, IntSignalCallsItsTypedSlotsThenTheEmptyOnes) {
  Gui::Signal<Gui::MessageInt> signal(&events, "owner", "Changed");
  IntParameterSlot parameter(&events, "r", "parameter", &receiver, &Receiver::OnParameter, 9);
  IntSlot typed(&events, "r", "typed", &receiver, &Receiver::OnInt);
  EXPECT_TRUE(signal.Connect(&parameter));  // connected first, called second
  EXPECT_TRUE(signal.Connect(&typed));
  Gui::MessageInt five(5);
  signal.Send(five);
  // The two lists are walked one after the other, so the type decides before the connection order
  // does.
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"int 5", "parameter 9"}));
  // A slot may answer in the caller's message.
  IntSlot answer(&events, "r", "answer", &receiver, &Receiver::Answer);
  signal.Connect(&answer);
  Gui::MessageInt query(0);
  signal.Send(query);
  // The message travels by reference, so the 42 written by the handler is seen here.
  EXPECT_EQ(query.value, 42);
}

TEST_F(SignalTest, EmptyToBoolIsRefusedAndBoolToEmptyAccepted) {
  Gui::Signal<Gui::MessageEmpty> empty(&events, "owner", "Clicked");
  Gui::Signal<Gui::MessageBool> toggled(&events, "owner", "Toggled");
  BoolSlot boolSlot(&events, "r", "SetFlag", &receiver, &Receiver::OnBool);
  EmptySlot plain(&events, "r", "Poke", &receiver, &Receiver::OnPlain);
  // The slot for booleans is neither of the signal's own type nor an empty-message slot, so both
  // casts in Connect fail and nothing is added.
  EXPECT_FALSE(events.ConnectSignal("owner", "Clicked", "r", "SetFlag"));
  EXPECT_TRUE(events.ConnectSignal("owner", "Toggled", "r", "Poke"));
  Gui::MessageBool on(true);
  toggled.Send(on);
  empty.EmitEmpty();
  // The boolean reached the plain handler as an empty message. The empty signal, whose only
  // connection was refused, added no call.
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"plain"}));
  EXPECT_EQ(toggled.GetSlotCount(), 1u);
  EXPECT_EQ(empty.GetSlotCount(), 0u);
}

TEST_F(SignalTest, ADoubleConnectionIsCalledTwiceAndFreedClean) {
  auto signal = std::make_unique<Gui::Signal<Gui::MessageInt>>(&events, "owner", "Changed");
  auto slot = std::make_unique<IntSlot>(&events, "r", "typed", &receiver, &Receiver::OnInt);
  signal->Connect(slot.get());
  signal->Connect(slot.get());
  // Each Connect adds one entry on both sides, and duplicates are not merged.
  EXPECT_EQ(slot->GetSignals().GetCount(), 2u);
  Gui::MessageInt one(1);
  signal->Send(one);
  EXPECT_EQ(receiver.calls.size(), 2u);
  // Deleting the slot undoes both entries: the signal keeps no pointer to it.
  slot.reset();
  EXPECT_EQ(signal->GetSlotCount(), 0u);
  signal->Send(one);
  EXPECT_EQ(receiver.calls.size(), 2u);

  // And the other way round: a deleted signal leaves the slot's list.
  auto again = std::make_unique<IntSlot>(&events, "r", "again", &receiver, &Receiver::OnInt);
  signal->Connect(again.get());
  signal->Connect(again.get());
  signal.reset();
  // The signal's destructor calls RemoveSignal once for each connection, so both entries of the
  // slot go.
  EXPECT_EQ(again->GetSignals().GetCount(), 0u);
}

TEST_F(SignalTest, DisconnectTakesOneEntryAndDisconnectAllTheRest) {
  Gui::Signal<Gui::MessageInt> signal(&events, "owner", "Changed");
  IntSlot a(&events, "r", "a", &receiver, &Receiver::OnInt);
  IntParameterSlot b(&events, "r", "b", &receiver, &Receiver::OnParameter, 2);
  signal.Connect(&a);
  signal.Connect(&a);
  signal.Connect(&b);
  signal.Disconnect(&a);
  // Disconnect removes the first match only: of three connections, one to the first slot and one
  // to the second remain.
  EXPECT_EQ(signal.GetSlotCount(), 2u);
  EXPECT_EQ(a.GetSignals().GetCount(), 1u);
  signal.DisconnectAll();
  EXPECT_EQ(signal.GetSlotCount(), 0u);
  EXPECT_EQ(a.GetSignals().GetCount(), 0u);
  EXPECT_EQ(b.GetSignals().GetCount(), 0u);
}

// A handler that changes the signal it is called from.
struct Meddler {
  // The snapshot in Send still holds the deleted slot's address. Send compares that address with
  // the live list before using it, so the dead slot is not called. On a second sending the pointer
  // is already null and the reset does nothing.
  void DeleteOther(Gui::MessageEmpty&) {
    calls.push_back("deleter");
    victim.reset();
  }
  // The slot stays alive here, unlike in DeleteOther. On a second sending it is no longer in the
  // list, and Disconnect finds nothing to remove.
  void DisconnectOther(Gui::MessageEmpty&) {
    calls.push_back("disconnecter");
    signal->Disconnect(victim.get());
  }
  void ConnectNew(Gui::MessageEmpty&) {
    calls.push_back("connecter");
    // Connects just once, so the second sending shows one late call and not two.
    if (!late) {
      late = std::make_unique<Gui::MessageSlot<Meddler, Gui::MessageEmpty>>(events, "m", "late", this,
                                                                            &Meddler::Late);
      signal->Connect(late.get());
    }
  }
  void Victim(Gui::MessageEmpty&) { calls.push_back("victim"); }
  void Late(Gui::MessageEmpty&) { calls.push_back("late"); }
  // Destroys the signal while its Send is still on the stack. The destructor marks the sending's
  // frame, which lives on the stack and not in the signal, so Send can read the mark and return
  // without touching a member.
  void DeleteSignal(Gui::MessageEmpty&) {
    calls.push_back("signal deleter");
    ownedSignal.reset();
  }

  Gui::EventManager* events = nullptr;
  Gui::Signal<Gui::MessageEmpty>* signal = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> ownedSignal;
  std::unique_ptr<Gui::MessageSlot<Meddler, Gui::MessageEmpty>> victim;
  std::unique_ptr<Gui::MessageSlot<Meddler, Gui::MessageEmpty>> late;
  std::vector<std::string> calls;
};

using MeddlerSlot = Gui::MessageSlot<Meddler, Gui::MessageEmpty>;

TEST_F(SignalTest, HandlersMayChangeTheSlotsOfTheSignalTheyRunIn) {
  struct Case {
    const char* name;
    void (Meddler::*handler)(Gui::MessageEmpty&);
    // The calls expected from the first sending and, after the list is cleared, from the second. A
    // slot connected during the first is absent from its snapshot and so appears only in the
    // second.
    std::vector<std::string> first;
    std::vector<std::string> second;
  } cases[] = {
      {"delete", &Meddler::DeleteOther, {"deleter"}, {"deleter"}},
      {"disconnect", &Meddler::DisconnectOther, {"disconnecter"}, {"disconnecter"}},
      {"connect", &Meddler::ConnectNew, {"connecter", "victim"}, {"connecter", "victim", "late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::Signal<Gui::MessageEmpty> signal(&events, "s", c.name);
    Meddler meddler;
    meddler.events = &events;
    meddler.signal = &signal;
    MeddlerSlot first(&events, "m", c.name, &meddler, c.handler);
    meddler.victim = std::make_unique<MeddlerSlot>(&events, "m", "victim", &meddler, &Meddler::Victim);
    // The meddling slot must be connected before the victim, so that the change happens while the
    // victim's turn is still to come.
    signal.Connect(&first);
    signal.Connect(meddler.victim.get());
    signal.EmitEmpty();
    EXPECT_EQ(meddler.calls, c.first);
    meddler.calls.clear();
    signal.EmitEmpty();
    EXPECT_EQ(meddler.calls, c.second);
  }
}

TEST_F(SignalTest, ASignalDeletedWhileItSendsStopsSending) {
  Meddler meddler;
  meddler.ownedSignal = std::make_unique<Gui::Signal<Gui::MessageEmpty>>(&events, "s", "gone");
  MeddlerSlot deleter(&events, "m", "deleter", &meddler, &Meddler::DeleteSignal);
  MeddlerSlot after(&events, "m", "after", &meddler, &Meddler::Victim);
  meddler.ownedSignal->Connect(&deleter);
  meddler.ownedSignal->Connect(&after);
  meddler.ownedSignal->EmitEmpty();
  // The second slot was in the snapshot too, but the loop tests the destroyed mark before each
  // call and ends.
  EXPECT_EQ(meddler.calls, (std::vector<std::string>{"signal deleter"}));
  EXPECT_EQ(deleter.GetSignals().GetCount(), 0u);
}

}  // namespace
